#pragma once

#include "toolkit/Control.h"

// Buttons for a value that has two or more evenly spaced states from 0 to 1. Their clicks open no edit.

/// Each click moves on to the next state, and from the last to the first. The background holds one picture
/// for each state.
class CFiniteStatesButton : public VXUI::CControl {
public:
    CFiniteStatesButton(int stateCount, const CRect& viewSize, VXUI::CControlListener* controlListener,
                        long controlTag, VXUI::CBitmap* bitmap);

    int GetStateIndex() const { return ValueToIndex(value, numStates); }

    void drawOGL() override { drawBackgroundBand(GetStateIndex(), numStates); }
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

    const int numStates;
};

/// Stands for one state of a value that it shares, by their common tag, with the others of its group. The
/// background holds the dark picture above the lit one.
class CRadioButton : public VXUI::CControl {
public:
    CRadioButton(int buttonCount, int ownIndex, const CRect& viewSize,
                 VXUI::CControlListener* controlListener, long controlTag, VXUI::CBitmap* bitmap);

    void drawOGL() override;
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

    const int numButtons;
    const int buttonIndex;
    int alsoLitIndex = -1;     ///< a further state in which it is lit
    int toggleBackIndex = -1;  ///< the state that a click selects when its own is selected already
};
