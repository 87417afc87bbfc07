#pragma once

#include <string>
#include <string_view>

#include "toolkit/ParamDisplay.h"

/// One line of text, with nothing behind it.
class CStaticText : public VXUI::CParamDisplay {
public:
    static constexpr size_t kMaxTextLength = 256;

    CStaticText(const CRect& viewSize, std::string_view text, VXUI::EOGLFont font,
                VXUI::CBitmap* bitmap = nullptr);

    virtual void SetText(std::string_view text) { ShowText(text); }
    /// A null format changes nothing.
    [[gnu::format(printf, 2, 3)]] virtual void sprintf(const char* format, ...);
    /// The text that is shown.
    const std::string& GetText() const { return m_text; }

    void drawOGL() override { drawText(m_text); }

protected:
    void ShowText(std::string_view text);

private:
    std::string m_text;
};

class CStaticRect : public VXUI::CControl {
public:
    CStaticRect(const CRect& viewSize, const CColor& colour);

    void drawOGL() override;

private:
    CColor m_colour;
};

class CStaticBitmap : public VXUI::CControl {
public:
    CStaticBitmap(const CRect& viewSize, VXUI::CBitmap* bitmap);

    void drawOGL() override { drawBackgroundBand(0, 1); }
};
