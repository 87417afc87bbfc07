#include "Helpers/controls/StateButtons.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

using namespace VXUI;

namespace {

constexpr int kFewestStates = 2;

float ValueOfState(int state, int count) {
    return static_cast<float>(state) / static_cast<float>(count - 1);
}

}  // namespace

CFiniteStatesButton::CFiniteStatesButton(int stateCount, const CRect& viewSize,
                                         CControlListener* controlListener, long controlTag, CBitmap* bitmap)
    : CControl(viewSize, controlListener, controlTag, bitmap),
      numStates(std::max(stateCount, kFewestStates)) {}

void CFiniteStatesButton::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    if (hasLeftButton(clickButtons(context, buttons))) {
        const int state = GetStateIndex();
        showClickedValue(state < numStates - 1 ? ValueOfState(state + 1, numStates) : 0.0f);
        notifyListener();
    }
}

CRadioButton::CRadioButton(int buttonCount, int ownIndex, const CRect& viewSize,
                           CControlListener* controlListener, long controlTag, CBitmap* bitmap)
    : CControl(viewSize, controlListener, controlTag, bitmap),
      numButtons(std::max(buttonCount, kFewestStates)),
      buttonIndex(ownIndex) {}

void CRadioButton::drawOGL() {
    const int selected = ValueToIndex(value, numButtons);
    drawBackgroundHalf(selected == buttonIndex || selected == alsoLitIndex);
}

void CRadioButton::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    if (hasLeftButton(clickButtons(context, buttons))) {
        const bool togglesBack = toggleBackIndex >= 0 && toggleBackIndex < numButtons &&
                                 ValueToIndex(value, numButtons) == buttonIndex;
        showClickedValue(ValueOfState(togglesBack ? toggleBackIndex : buttonIndex, numButtons));
        notifyListener();
    }
}
