#include "Helpers/controls/TextDrag.h"

#include <array>
#include <cmath>

#include "Helpers/base/Formatters.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "toolkit/DragLoop.h"

VX_SOURCE_STAMP();

using namespace VXUI;

namespace {

constexpr float kThousand = 1000.0f;
constexpr float kDefaultIncrement = 0.01f;
constexpr int kPixelsPerStep = 3;
/// One step of a logarithmic drag, as a share of the range.
constexpr float kLogStep = 0.01f;

/// The whole number that lies `steps` tenths of an octave above `start`. Below 1 comes 0.
float StepTenthOctaves(float start, int steps) {
    constexpr double kStepsPerOctave = 10.0;
    constexpr double kRoundingSlack = 0.001;
    const double startStep =
        start > 0.0f ? std::trunc(kStepsPerOctave * std::log2(start) + kRoundingSlack) : -1.0;
    const double step = startStep + steps;
    return step < 0.0 ? 0.0f : static_cast<float>(Truncate(std::exp2(step / kStepsPerOctave)));
}

}  // namespace

CTextDrag::CTextDrag(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                     std::string_view text, CBitmap* bitmap, long displayStyle)
    : CTextEditExtended(viewSize, controlListener, controlTag, text, bitmap, displayStyle) {
    wheelInc = kDefaultIncrement;
}

void CTextDrag::FormatValue(float number, std::span<char> text, const char* format) {
    FormatText(text, format, number);
}

void CTextDrag::TextToValue(std::string_view text, float& number) {
    number = ParseValueWithK(text);
}

void CTextDrag::setValue(float newValue) {
    value = newValue;
    if (m_pszFormat == nullptr) {
        return;
    }
    const float shown = newValue * displayScale;
    std::array<char, kMaxTextLength + 1> text{};
    if (thousandsFormat != nullptr && shown >= kThousand) {
        FormatValue(shown / kThousand, text, thousandsFormat);
    } else {
        FormatValue(shown, text, m_pszFormat);
    }
    // Past the extended edit, which would read the rounded text back into the value.
    CTextEdit::setText(TextOf(text));  // NOLINT(bugprone-parent-virtual-call)
}

float CTextDrag::ValueOfText() const {
    float shown = 0.0f;
    TextToValue(getText(), shown);
    return shown / displayScale;
}

float CTextDrag::getValue() const {
    return Limit(ValueOfText(), vmin, vmax);
}

float CTextDrag::LogPosition(float shown) const {
    return std::log(shown / vmin) / std::log(vmax / vmin);
}

float CTextDrag::ValueAtLogPosition(float position) const {
    return Limit(vmin * std::pow(vmax / vmin, position), vmin, vmax);
}

float CTextDrag::ConvertParamToValue(float param) const {
    return m_type == ETextDragType::Logarithmic ? ValueAtLogPosition(param)
                                                : CTextEditExtended::ConvertParamToValue(param);
}

float CTextDrag::ConvertValueToParam(float shown) const {
    return m_type == ETextDragType::Logarithmic ? Limit(LogPosition(shown), 0.0f, 1.0f)
                                                : CTextEditExtended::ConvertValueToParam(shown);
}

void CTextDrag::mouse(CDrawContext* context, CPoint& where, long buttons) {
    if (!getMouseEnabled()) {
        return;
    }
    if (!isDoubleClick()) {
        captureMouse(context, where, clickButtons(context, buttons));
    } else if (isEditClick(context, buttons)) {
        beginTyping(context);
    }
}

void CTextDrag::captureMouse(CDrawContext* context, CPoint& where, long buttons) {
    if (listenerTakesClick(context, buttons) || checkDefaultValue(context, buttons) ||
        !hasLeftButton(buttons)) {
        return;
    }
    SetViewCursor(this, CursorKind::SizeNorthSouth);
    const float startValue = value;
    const EditBracket edit(*this);
    CPoint last = where;
    for (DragLoop drag(this, context); drag.next();) {
        if (std::exchange(last, drag.where()) != drag.where()) {
            setValue(DraggedValue(startValue, last.v - where.v, (drag.buttons() & kShift) != 0));
            bounceValue();
            notifyIfDirty();
        }
    }
    SetViewCursor(this, CursorKind::Default);
}

float CTextDrag::DraggedValue(float startValue, int pixelsDown, bool fine) const {
    int stepsUp = -pixelsDown / kPixelsPerStep;
    if (m_type == ETextDragType::TenthOctaves) {
        if (!fine) {
            return StepTenthOctaves(startValue, stepsUp);
        }
    } else if (fine) {
        stepsUp = Truncate(stepsUp * kFineFactor);
    }
    return m_type == ETextDragType::Logarithmic
               ? ValueAtLogPosition(LogPosition(startValue) + stepsUp * kLogStep)
               : startValue + wheelInc * stepsUp / displayScale;
}

bool CTextDrag::onWheel(CDrawContext* context, const CPoint& /*where*/, float distance) {
    if (!getMouseEnabled()) {
        return false;
    }
    setValue(value + wheelStep(context, distance) / displayScale);
    bounceValue();
    notifyIfDirty();
    return true;
}
