#include "Helpers/editor/PresetBrowser.h"

#include <array>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"
#include "toolkit/DragLoop.h"

VX_SOURCE_STAMP();

using VXUI::CHoriTxtAlign;

namespace {

constexpr CPoint kMargin{10, 10};
constexpr int kBottomMargin = 20;
constexpr int kNumberWidth = 20;
constexpr int kGap = 5;
constexpr int kNameWidth = 140;
constexpr int kColumnWidth = kNumberWidth + kGap + kNameWidth;
constexpr int kRowHeight = 15;
/// From the panel's bottom right corner.
constexpr CRect kCloseRect{-74, -28, -32, -12};

constexpr VXUI::EOGLFont kFont = VXUI::EOGLFont::Small;
constexpr CColor kPanelColour{64, 64, 64, 200};
constexpr CColor kHighlightColour{196, 188, 28, 200};
constexpr CColor kFactoryColour{200, 200, 255, 255};

}  // namespace

CPresetBrowser::CPresetBrowser(const CRect& viewSize, FlipEditor* editor)
    : CControl(viewSize, editor, kNoParamTag, nullptr),
      m_pEditor(editor),
      m_pEffect(editor != nullptr ? editor->GetVXEffect() : nullptr),
      rowsPerColumn(std::max((viewSize.height() - kMargin.v - kBottomMargin) / kRowHeight, 1)),
      closeRect(kCloseRect.movedBy({viewSize.right, viewSize.bottom})),
      factoryCount(m_pEffect != nullptr ? m_pEffect->GetFactoryPresetCount() : 0),
      entryCount(m_pEffect != nullptr ? factoryCount + m_pEffect->GetProgramCount() : 0) {
    if (editor != nullptr && editor->getFrame() != nullptr) {
        mouseableArea = editor->getFrame()->getViewSize();
    }
}

CRect CPresetBrowser::CellOf(int entry) const {
    const CPoint place{entry / rowsPerColumn * kColumnWidth, entry % rowsPerColumn * kRowHeight};
    return CRect::At(size.topLeft() + kMargin + place, kColumnWidth, kRowHeight);
}

int CPresetBrowser::EntryAt(CPoint where) const {
    // The margins left of the list and above it belong to the first column and row; what lies outside the
    // panel belongs to nothing.
    const CPoint inList = where - size.topLeft() - kMargin;
    const int row = inList.v / kRowHeight;
    const int entry = inList.h / kColumnWidth * rowsPerColumn + row;
    if (where.isInside(size) && row < rowsPerColumn && entry < entryCount) {
        return entry;
    }
    return closeRect.pointInside(where) ? kCloseButton : kNoEntry;
}

void CPresetBrowser::drawOGL() {
    VXUI::glFillRect(size, kPanelColour);
    if (m_pEffect == nullptr) {
        return;
    }
    if (hoveredEntry != kNoEntry) {
        VXUI::glFillRect(hoveredEntry == kCloseButton ? closeRect : CellOf(hoveredEntry), kHighlightColour);
    }
    for (int entry = 0; entry < entryCount; ++entry) {
        DrawEntry(entry);
    }
    VXUI::glDrawViewText(this, closeRect, "Close", VXUI::kWhiteCColor, CHoriTxtAlign::Center, kFont);
}

void CPresetBrowser::DrawEntry(int entry) const {
    const CRect cell = CellOf(entry);
    const CRect nameCell{cell.right - kNameWidth, cell.top, cell.right, cell.bottom};
    std::array<char, kMaxProgramNameLength + 1> text{};
    if (entry < factoryCount) {
        m_pEffect->GetFactoryPresetName(entry, text);
        VXUI::glDrawViewText(this, nameCell, TextOf(text), kFactoryColour, CHoriTxtAlign::Left, kFont);
        return;
    }
    const int program = entry - factoryCount;
    m_pEffect->getProgramNameIndexed(0, program, text);
    VXUI::glDrawViewText(this, nameCell, TextOf(text), VXUI::kWhiteCColor, CHoriTxtAlign::Left, kFont);
    VXUI::glDrawViewText(this, CRect::At(cell.topLeft(), kNumberWidth, kRowHeight),
                         FormatText(text, "%02i", program + 1), VXUI::kWhiteCColor, CHoriTxtAlign::Right,
                         kFont);
}

void CPresetBrowser::mouse(VXUI::CDrawContext* context, CPoint& where, long /*buttons*/) {
    if (!getMouseEnabled()) {
        return;
    }
    for (VXUI::DragLoop press(this, context); press.next();) {
    }
    if (!isAttached() || m_pEffect == nullptr) {
        return;
    }
    Hover(where);
    if (hoveredEntry >= 0) {
        Load(hoveredEntry);
    } else if (hoveredEntry == kCloseButton || m_pEditor->IsOverPresetBrowserButton(where)) {
        Close();  // the button that opened the panel cannot get the click itself
    }
    notifyListener();
}

void CPresetBrowser::Load(int entry) {
    if (entry < factoryCount) {
        m_pEffect->LoadFactoryPreset(entry);
    } else {
        m_pEffect->setProgram(entry - factoryCount);
    }
    m_pEffect->updateDisplay();
    if (m_bCloseAfterChoice) {
        Close();
    }
}

void CPresetBrowser::Close() {
    hoveredEntry = kNoEntry;
    m_pEditor->ControlNotify(ControlMessage::ClosePresetBrowser, this, 0.0f, 0.0f, 0.0f);
}

void CPresetBrowser::Hover(CPoint where) {
    hoveredEntry = EntryAt(where);
    MakeCurrentHook();
    setDirty(true);
}

void CPresetBrowser::mouseMove(VXUI::CDrawContext* /*context*/, CPoint& where, long /*buttons*/) {
    Hover(where);
}

void CPresetBrowser::MouseMovedAway(VXUI::CDrawContext* /*context*/) {
    hoveredEntry = kNoEntry;
    setDirty(true);
}
