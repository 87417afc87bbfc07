#pragma once

#include <string>
#include <vector>

#include "toolkit/OptionMenu.h"

/// An option menu for a parameter. It shows its current entry, on its bitmap or else on its background
/// colour.
class COptionMenuExtended : public VXUI::COptionMenu {
public:
    using COptionMenu::COptionMenu;

    /// Half an entry more, so that `setValue` picks the nearest one.
    float ConvertParamToValue(float param) const override;

    /// Keeps copies of one text for each entry, or of as many as come before a null.
    void CopyEntryTexts(const char* const* list);
    const std::vector<std::string>& GetCopiedTexts() const { return m_copiedTexts; }

    void drawOGL() override;
    /// Nothing is added to `drawOGL`.
    virtual void draw(VXUI::CDrawContext* /*context*/) {}

private:
    std::vector<std::string> m_copiedTexts;
};
