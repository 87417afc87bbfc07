#pragma once

#include <optional>
#include <span>
#include <string>

#include "toolkit/Control.h"
#include "toolkit/Renderer.h"

namespace VXUI {

/// The base of the controls that bear a text: font, colours, alignment, and the converters between values and
/// texts. It has no drawing of its own.
class CParamDisplay : public CControl {
public:
    /// A style bit: the display does not start dirty.
    static constexpr long kStartsClean = 4096;

    using ValueToText = void (*)(float value, std::span<char> text);
    using ValueToTextWithData = void (*)(float value, std::span<char> text, void* userData);
    using TextToValueConverter = void (*)(std::string_view text, float& value);

    explicit CParamDisplay(const CRect& viewSize, CBitmap* bitmap = nullptr, long displayStyle = 0);

    virtual void setFont(EOGLFont font) { changeLook(fontID, font); }
    virtual void setFontColor(CColor colour) { changeLook(fontColor, colour); }
    virtual void setBackColor(CColor colour) { changeLook(backColor, colour); }
    virtual void setFrameColor(CColor colour) { changeLook(frameColor, colour); }
    virtual void setShadowColor(CColor colour) { changeLook(shadowColor, colour); }
    virtual void setHoriAlign(CHoriTxtAlign align) { changeLook(horiTxtAlign, align); }
    virtual void setStyle(long displayStyle) { changeLook(style, displayStyle); }
    virtual void setTextTransparency(bool transparent) { bTextTransparencyEnabled = transparent; }
    EOGLFont getFont() const { return fontID; }
    CColor getFontColor() const { return fontColor; }
    CColor getBackColor() const { return backColor; }
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }

    /// The converter with user data goes before the plain one.
    virtual void setStringConvert(ValueToTextWithData convert, void* data);
    virtual void setStringConvert(ValueToText convert) { stringConvert = convert; }
    virtual void setString2FloatConvert(TextToValueConverter convert) { m_pTextToValue = convert; }

    bool isTypeOf(std::string_view name) const override;

protected:
    /// Stores something that shows, and marks the display dirty when that changes it.
    template <class Field, class Value>
    void changeLook(Field& field, const Value& newValue) {
        if (field != newValue) {
            setDirty(true);
            field = newValue;
        }
    }
    bool hasStyle(long bit) const { return (style & bit) != 0; }
    /// In the view's rectangle, with its font, colour and alignment.
    void drawText(std::string_view text) const;
    /// False when there is no converter.
    bool convertValueToText(std::span<char> text) const;

    ValueToText stringConvert = nullptr;
    ValueToTextWithData m_pStringConvertWithData = nullptr;
    TextToValueConverter m_pTextToValue = nullptr;
    void* userData = nullptr;
    CHoriTxtAlign horiTxtAlign = CHoriTxtAlign::Center;
    long style;
    EOGLFont fontID = EOGLFont::Small;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kRedCColor;
    bool bTextTransparencyEnabled = true;
};

/// A display that keeps a text of any length, or none. It has no drawing of its own either.
class CTextLabel : public CParamDisplay {
public:
    explicit CTextLabel(const CRect& viewSize, const char* text = nullptr, CBitmap* bitmap = nullptr,
                        long displayStyle = 0);

    virtual void setText(const char* text);
    /// Null when it has none.
    virtual const char* getText() const { return m_text ? m_text->c_str() : nullptr; }

    bool isTypeOf(std::string_view name) const override;

private:
    std::optional<std::string> m_text;
};

}  // namespace VXUI
