#pragma once

#include "toolkit/TextEdit.h"

/// A text edit whose value follows its text, set or typed: "2.5k" is 2500, as far as the range allows.
class CTextEditExtended : public VXUI::CTextEdit {
public:
    CTextEditExtended(const CRect& viewSize, VXUI::CControlListener* controlListener, long controlTag,
                      std::string_view text = {}, VXUI::CBitmap* bitmap = nullptr, long displayStyle = 0);

    void setText(std::string_view text) override;

protected:
    /// The value that the text stands for, not yet limited.
    virtual float ValueOfText() const;
};
