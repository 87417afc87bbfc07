#pragma once

#include "Helpers/base/ColorTables.h"
#include "Helpers/editor/OwnerDrawControl.h"

// Controls for parameters that choose a colour of the lookup table, or a palette.

/// The lookup table as a grid of 8 x 16 cells. A click on one sets the value that stands for its colour.
class CColorPicker : public CLayeredOwnerDrawControl, public CLookupColorUser {
public:
    CColorPicker(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener,
                 long controlTag);

    /// A click on "Close" reports the unchanged value; hiding the picker is up to the listener.
    void SetCloseButton(bool hasButton);
    /// Fits cells and button into the drawing rectangle.
    virtual void UpdateLayout();

    void drawOGL() override;
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

private:
    static constexpr CRect kNoRect{-1, -1, -1, -1};

    CRect CellOf(int index) const;

    bool m_bHasCloseButton = false;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    CRect m_closeRect = kNoRect;
};

/// A swatch of the parameter's colour. A click brings up a picker for it. Its listener is a `FlipEditor`.
class CPickableColor : public VXUI::CControl, public CLookupColorUser {
public:
    /// Each click has the editor make a picker in `pickerArea`.
    CPickableColor(const CRect& viewSize, const CRect& pickerArea, VXUI::CControlListener* controlListener,
                   long controlTag);
    /// A click turns `picker`, which other swatches may share, to this parameter and shows it.
    CPickableColor(const CRect& viewSize, CColorPicker* picker, VXUI::CControlListener* controlListener,
                   long controlTag);

    void drawOGL() override;
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

    bool m_bPickerCloseButton = false;  ///< for the pickers that it has made

private:
    CRect m_pickerArea;
    VXUI::Weak<CColorPicker> m_pPicker;
};

/// Palettes as bars, one below the other. The value runs from 0 for the first to 1 for the last.
class CColorBoundaryPicker : public CLayeredOwnerDrawControl {
public:
    /// `info` must outlive the control.
    CColorBoundaryPicker(const CColorBoundaryPickerInfo* info, const CRect& viewSize, FlipEditor* editor,
                         VXUI::CControlListener* controlListener, long controlTag);

    void drawOGL() override;
    virtual void DoDrawBackground(VXUI::CDrawContext* context);
    /// Nothing lies over the bars.
    virtual void DoOwnerDrawInner(VXUI::CDrawContext* /*context*/) {}
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;

private:
    const CColorBoundaryPickerInfo* m_pInfo;
    const int m_nCount;
    const int m_nRowHeight;
};
