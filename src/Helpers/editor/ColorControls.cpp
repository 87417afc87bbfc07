#include "Helpers/editor/ColorControls.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/ColorDrawing.h"
#include "Helpers/editor/FlipEditor.h"

VX_SOURCE_STAMP();

namespace {

constexpr CPoint kPickerMargin{2, 2};
constexpr int kCloseButtonHeight = 15;

}  // namespace

CColorPicker::CColorPicker(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener,
                           long controlTag)
    : CLayeredOwnerDrawControl(viewSize, editor, controlListener) {
    tag = controlTag;
    CColorPicker::UpdateLayout();
}

void CColorPicker::SetCloseButton(bool hasButton) {
    m_bHasCloseButton = hasButton;
    UpdateLayout();
}

void CColorPicker::UpdateLayout() {
    const int buttonHeight = m_bHasCloseButton ? kCloseButtonHeight : 0;
    m_nCellWidth = std::max((m_drawRect.width() - 2 * kPickerMargin.h) / kShades, 1);
    m_nCellHeight = std::max((m_drawRect.height() - 2 * kPickerMargin.v - buttonHeight) / kHues, 1);
    const int bottom = m_drawRect.bottom - kPickerMargin.v;
    m_closeRect =
        m_bHasCloseButton ? CRect{m_drawRect.left, bottom - buttonHeight, m_drawRect.right, bottom} : kNoRect;
}

CRect CColorPicker::CellOf(int index) const {
    const CPoint place{index % kShades * m_nCellWidth, index / kShades * m_nCellHeight};
    return CRect::At(size.topLeft() + kPickerMargin + place, m_nCellWidth, m_nCellHeight);
}

void CColorPicker::drawOGL() {
    VXUI::glFillRect(size, VXUI::kBlackCColor);
    for (int index = 0; index < kLookupColors; ++index) {
        VXUI::glFillRect(CellOf(index).insetBy(1), GetLookupEntry(index));
    }
    VXUI::glSetColor(VXUI::kWhiteCColor);
    DrawRectOutline(CellOf(LookupIndex(value)));
    DrawRectOutline(size);
    if (m_bHasCloseButton) {
        DrawViewTextInRect(this, m_closeRect, "Close", VXUI::CHoriTxtAlign::Center, VXUI::EOGLFont::Small);
    }
}

void CColorPicker::mouse(VXUI::CDrawContext* /*context*/, CPoint& where, long /*buttons*/) {
    if (m_closeRect.pointInside(where)) {
        notifyListener();
        return;
    }
    // The side margins belong to the columns next to them.
    const CPoint inGrid = where - size.topLeft() - kPickerMargin;
    const int column = Limit(inGrid.h / m_nCellWidth, 0, kShades - 1);
    const int row = inGrid.v / m_nCellHeight;
    if (row >= 0 && row < kHues) {
        setValue(static_cast<float>(row * kShades + column) / kLookupColors);
        notifyListener();
    }
}

CPickableColor::CPickableColor(const CRect& viewSize, const CRect& pickerArea,
                               VXUI::CControlListener* controlListener, long controlTag)
    : CControl(viewSize, controlListener, controlTag, nullptr), m_pickerArea(pickerArea) {}

CPickableColor::CPickableColor(const CRect& viewSize, CColorPicker* picker,
                               VXUI::CControlListener* controlListener, long controlTag)
    : CControl(viewSize, controlListener, controlTag, nullptr), m_pPicker(picker) {}

void CPickableColor::drawOGL() {
    VXUI::glFillRect(size, GetLookupColor(value));
}

void CPickableColor::mouse(VXUI::CDrawContext* context, CPoint& /*where*/, long buttons) {
    auto* editor = dynamic_cast<FlipEditor*>(listener);
    if (editor == nullptr || !hasLeftButton(clickButtons(context, buttons))) {
        return;
    }
    if (const VXUI::Ref<CColorPicker> shared = m_pPicker.get()) {
        editor->ControlNotify(ControlMessage::ColorPickerOpening, this, 0.0f, 0.0f, 0.0f);
        editor->SetValuesFromTag(shared, tag);
        shared->setHidden(false);
        shared->setMouseEnabled(true);
    } else if (CColorPicker* made = editor->AddColorPicker(m_pickerArea, tag, true)) {
        made->SetCloseButton(m_bPickerCloseButton);
    }
}

CColorBoundaryPicker::CColorBoundaryPicker(const CColorBoundaryPickerInfo* info, const CRect& viewSize,
                                           FlipEditor* editor, VXUI::CControlListener* controlListener,
                                           long controlTag)
    : CLayeredOwnerDrawControl(viewSize, editor, controlListener),
      m_pInfo(info),
      m_nCount(static_cast<int>(info->palettes.size())),
      m_nRowHeight(std::max(viewSize.height() / std::max(m_nCount, 1), 1)) {
    tag = controlTag;
}

void CColorBoundaryPicker::drawOGL() {
    DoDrawBackground(nullptr);
    DoOwnerDrawInner(nullptr);
}

void CColorBoundaryPicker::DoDrawBackground(VXUI::CDrawContext* context) {
    ClearBackground(context, 0, 0, 0);
    CRect bar{size.left, size.top + 1, size.right, size.top + m_nRowHeight};
    for (const Palette palette : m_pInfo->palettes) {
        DrawSmoothColourBarHoriz(bar, palette, m_pInfo->minimum, m_pInfo->maximum);
        bar = bar.movedBy({0, m_nRowHeight});
    }
}

void CColorBoundaryPicker::mouse(VXUI::CDrawContext* /*context*/, CPoint& where, long /*buttons*/) {
    const int lastRow = m_nCount - 1;
    const int row = Limit((where.v - size.top) / m_nRowHeight, 0, lastRow);
    setValue(lastRow > 0 ? static_cast<float>(row) / static_cast<float>(lastRow) : 0.0f);
    notifyListener();
}
