// The layout of the quality-mode controls.

#include <vector>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/OptionMenuExtended.h"
#include "Helpers/controls/StaticViews.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

using VXUI::CHoriTxtAlign;

namespace {

constexpr VXUI::EOGLFont kFont = VXUI::EOGLFont::Small;
constexpr std::array<const char*, 3> kBitDepths{"32", "64", nullptr};
constexpr std::array<const char*, 3> kNoOrYes{"No", "Yes", nullptr};

constexpr int kGapAbove = 25;
constexpr int kRowAdvance = 18;
constexpr int kLabelReach = 100;
constexpr int kLabelGap = 5;
constexpr int kMenuWidth = 80;
constexpr CPoint kLinkSwitchOffset{-15, 5};
constexpr int kLinkRowHeight = 23;

}  // namespace

void FlipEditor::DisplayQualityModeControls() {
    if (m_pEffect == nullptr) {
        return;
    }
    std::vector<const char*> names;
    for (const int rating : QualityControls::OfferedRatings(*m_pEffect)) {
        names.push_back(m_pEffect->GetQualityModeStringFromRating(rating));
    }
    names.push_back(nullptr);
    DisplayQualityModeControlsInner(names.data());
    UpdateQMControls();
}

void FlipEditor::DisplayQualityModeControlsInner(const char* const* qualityNames) {
    CRect row = m_backLayout.movedBy({0, kGapAbove});
    const int centre = (row.left + row.right) / 2;

    const auto addMenuRow = [&](std::string_view label, const char* const* items) {
        AddBackText({centre - kLabelReach, row.top, centre - kLabelGap, row.bottom}, label, kFont,
                    CHoriTxtAlign::Right);
        COptionMenuExtended* menu =
            AddOptionMenu({centre, row.top, centre + kMenuWidth, row.bottom}, items, kNoParamTag);
        if (menu != nullptr) {
            menu->setBackColor(m_menuBackColour);
            menu->setFontColor(VXUI::kWhiteCColor);
            menu->setFrameColor(VXUI::kWhiteCColor);
        }
        row = row.movedBy({0, kRowAdvance});
        return menu;
    };
    m_qualityControls.m_pQualityMenu = addMenuRow("Quality Setting", qualityNames);
    m_qualityControls.m_pBitDepthMenu = addMenuRow("Bit Depth", kBitDepths.data());
    m_qualityControls.m_pReportLatencyMenu = addMenuRow("Report Latency", kNoOrYes.data());

    if (m_pEffect != nullptr && m_pEffect->GetLinkedQualityBitmapId() != kNoBitmap) {
        AddOnOffButton(CPoint{centre, row.top} + kLinkSwitchOffset, m_pEffect->GetLinkedQualityBitmapId(),
                       m_pEffect->GetLinkedQualityParamId());
    }

    m_backLayout = row.movedBy({0, kLinkRowHeight});
    m_qualityControls.m_pQualityStatus = AddStaticText(m_backLayout, "", kFont, CHoriTxtAlign::Center);
    if (m_qualityControls.m_pQualityStatus != nullptr) {
        m_qualityControls.m_pQualityStatus->setFontColor(m_backTextColour);
    }
    if (m_bQualityHint) {
        AddBackText("For maximum CPU efficiency, we suggest using audio driver buffer", kFont,
                    CHoriTxtAlign::Center);
        AddBackText("sizes of 1024 samples or more when using higher quality settings", kFont,
                    CHoriTxtAlign::Center);
    }
}
