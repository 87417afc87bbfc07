// The about and options pages, and the cursor that lays them out.

#include <string>

#include "Helpers/base/Product.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/TextButton.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/editor/Hotlink.h"

VX_SOURCE_STAMP();

using VXUI::CHoriTxtAlign;
using VXUI::EOGLFont;

namespace {

constexpr EOGLFont kFont = EOGLFont::Small;
constexpr CColor kDimColour{0, 0, 0, 128};
constexpr CColor kPanelColour{180, 180, 180, 230};
constexpr std::string_view kReturnText = "Click here to return to main interface";
/// The column is as wide as this.
constexpr std::string_view kColumnText = "Thank you for using this VEXMO Audio product";

constexpr int kSmallLayoutBelow = 420;
constexpr int kPanelWidth = 420;
constexpr int kPanelMargin = 20;
constexpr int kTextGap = 3;
constexpr int kTitleGap = 5;
constexpr int kGapAboveButton = 2;
constexpr int kGapBelowButton = 4;
constexpr int kButtonPadding = 3;
constexpr int kOptionGap = 2;
constexpr int kNoteGap = 6;
constexpr int kHotlinkWidth = 140;
constexpr int kHotlinkHeight = 15;

int CentreOf(const CRect& area) {
    return (area.left + area.right) / 2;
}

}  // namespace

/// Puts the views built so far out of reach, dims them and sets the cursor to the top of an empty panel.
void FlipEditor::CoverFrontView() {
    if (frame == nullptr) {
        return;
    }
    for (long i = 0; i < frame->getNbViews(); ++i) {
        frame->getView(i)->setMouseEnabled(false);
        frame->getView(i)->setWantsFocus(false);
    }

    const CRect whole = frame->getViewSize();
    m_bSmallLayout = whole.height() < kSmallLayoutBelow;
    if (m_bSmallLayout) {
        m_nBackTopMargin = 0;
    }
    const int side = (whole.width() - kPanelWidth) / 2;
    const int top = m_bSmallLayout ? 0 : kPanelMargin;
    AddStaticRect(whole, kDimColour);
    AddStaticRect({side, top, whole.width() - side, whole.height() - top}, kPanelColour);

    const int column = VXUI::glTextWidth(kColumnText, kFont);
    m_backLayout =
        CRect::At({(whole.width() - column) / 2, m_nBackTopMargin + kTextGap}, column, m_nBackLineAdvance);
}

void FlipEditor::AddBackViewTypeContent() {
    AddBackViewTitle();
    switch (m_backViewType) {
        case BACK_VIEW_TYPE::About: AddBackAbout(); break;
        case BACK_VIEW_TYPE::Custom: AddBackViewCustom(); break;
        case BACK_VIEW_TYPE::Options: AddBackOptions(); break;
    }
}

void FlipEditor::AddBackViewTitle() {
    const std::string title = std::string("VEXMO Audio ") + product::GetProductName();
    const auto logo = VXUI::MakeRef<VXUI::CBitmap>(frame.get(), product::GetTitleBitmapId());
    const int width = logo->getWidth() + kTitleGap + VXUI::glTextWidth(title, EOGLFont::Large);
    const int height = std::max(logo->getHeight(), VXUI::glFontHeight(EOGLFont::Large));
    const CPoint corner{(m_backLayout.left + m_backLayout.right - width) / 2, m_backLayout.top};

    AddStaticBitmap(corner, logo);
    const CRect area{corner.h + logo->getWidth() + kTitleGap, corner.v, m_backLayout.right,
                     corner.v + height};
    if (CStaticText* text = AddBackText(area, title, EOGLFont::Large, CHoriTxtAlign::Left)) {
        text->setFontColor(VXUI::kWhiteCColor);
    }
    MoveDown(kTitleGap);
}

void FlipEditor::AddBackAbout() {
    for (const char* line : {m_pszTitle, "Designed and built by Vexmo Audio",
                             "AudioSuite and RTAS technology by Digidesign Inc."}) {
        AddBackText(line, kFont, CHoriTxtAlign::Center);
        MoveDown();
    }
    AddBackHotlink();
    MoveDown();
    AddBackTextButton(kReturnText, &m_pReturnButton, kFont, kLinkColour);
    if (m_bOptionsButtonOnAbout) {
        AddBackTextButton("Options", &m_pOptionsButton, kFont, kLinkColour);
    }
}

void FlipEditor::AddBackHotlink() {
    const int centre = m_pBackBackground != nullptr ? m_pBackBackground->getWidth() / 2 : 0;
    const CRect area = CRect::At({centre - kHotlinkWidth / 2, m_nHotlinkTop}, kHotlinkWidth, kHotlinkHeight);
    AddBackTextButton(area, kMakerDomain, &m_pHotlinkButton, kFont, kLinkColour);
}

void FlipEditor::AddBackOptions() {
    AddBackText("Options", kFont, CHoriTxtAlign::Center);
    MoveDown();
    AddBackOptionsInner();
    MoveDown();
    AddBackTextButton(kReturnText, &m_pReturnButton, kFont, kLinkColour);
}

void FlipEditor::AddBackOptionsInner() {
    AddOption("Cache Textures", product::GetFirstPersistentParamId(), true);
    AddOption("Profiling Info", product::GetFirstTransientParamId(), false);
}

void FlipEditor::AddOption(std::string_view label, int tag, bool requiresReopen) {
    MoveDown(m_nBackLineAdvance);
    const CRect line = m_backLayout;
    const int centre = CentreOf(line);
    AddBackText({line.left, line.top, centre - kOptionGap, line.bottom}, label, kFont, CHoriTxtAlign::Right);

    auto* button = AddView<CTextOnOffButton>(CPoint{centre + kOptionGap, line.top}, this, CHoriTxtAlign::Left,
                                             nullptr, kFont, true);
    if (button != nullptr) {
        button->setFontColor(m_backTextColour);
        button->setBackColor(kLinkColour);
        AddControl(button, tag, false);
        if (requiresReopen) {
            AddBackText({button->getViewSize().right + kNoteGap, line.top, line.right, line.bottom},
                        "(requires re-open)", kFont, CHoriTxtAlign::Left);
        }
    }
    m_backLayout = line;
}

void FlipEditor::MoveDown(int pixels) {
    m_backLayout = m_backLayout.movedBy({0, pixels != 0 ? pixels : m_nBackMoveDown});
}

CStaticText* FlipEditor::AddBackText(std::string_view text, EOGLFont font, CHoriTxtAlign align) {
    const CRect line = m_backLayout.movedBy({0, m_nBackLineAdvance});
    CStaticText* label = AddBackText(line, text, font, align);
    m_backLayout = line;
    return label;
}

CStaticText* FlipEditor::AddBackText(CRect area, std::string_view text, EOGLFont font, CHoriTxtAlign align) {
    m_backLayout = m_backLayout.movedBy({0, area.bottom + kTextGap - m_backLayout.top});
    auto* label = AddView<CStaticText>(area, text, font);
    if (label == nullptr) {
        return nullptr;
    }
    label->setHoriAlign(align);
    label->setFontColor(m_backTextColour);
    if (m_nBackTexts < kMaxBackTexts) {
        m_pBackTexts[m_nBackTexts++] = label;
    }
    return label;
}

CTextButton* FlipEditor::AddBackTextButton(std::string_view text, CTextButton** out, EOGLFont font,
                                           CColor colour) {
    MoveDown(m_nBackLineAdvance + kGapAboveButton);
    const int centre = CentreOf(m_backLayout);
    const int reach = VXUI::glTextWidth(text, font) / 2 + kButtonPadding;
    const CRect area{centre - reach, m_backLayout.top - 1, centre + reach, m_backLayout.bottom + 1};
    MoveDown(kGapBelowButton);
    return AddBackTextButton(area, text, out, font, colour);
}

CTextButton* FlipEditor::AddBackTextButton(const CRect& area, std::string_view text, CTextButton** out,
                                           EOGLFont font, CColor colour) {
    auto* button = AddView<CTextButton>(area, this, text, font, true);
    if (button != nullptr) {
        button->setFontColor(m_backTextColour);
        button->setBackColor(colour);
    }
    if (out != nullptr) {
        *out = button;
    }
    return button;
}
