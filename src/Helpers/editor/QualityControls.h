#pragma once

#include <array>
#include <vector>

class CStaticText;
class VXEffect;

namespace VXUI {
class CControl;
class COptionMenu;
}  // namespace VXUI

/// The views that show and set an effect's quality modes. Whoever lays them out enters them here; any may be
/// null. The frame owns them.
struct QualityControls {
    /// The ratings that the quality menu offers, in its order: at most 19.
    static std::vector<int> OfferedRatings(const VXEffect& effect);

    /// Shows the effect's state, with the choices that are not engaged yet in grey. Without a quality menu it
    /// does nothing.
    void Update(VXEffect& effect) const;
    /// Hands a menu's choice to the effect, unless it is in force already. False for any other control.
    bool Choose(VXUI::CControl& control, VXEffect& effect) const;

    VXUI::COptionMenu* m_pQualityMenu = nullptr;
    VXUI::COptionMenu* m_pDitherMenu = nullptr;
    VXUI::COptionMenu* m_pBitDepthMenu = nullptr;
    VXUI::COptionMenu* m_pReportLatencyMenu = nullptr;
    VXUI::COptionMenu* m_pOfflineRenderMenu = nullptr;
    VXUI::COptionMenu* m_pWysiwygMenu = nullptr;
    CStaticText* m_pQualityStatus = nullptr;
    /// FFT size, kernel size, filter latency, shortest block, net latency: all five or none.
    std::array<CStaticText*, 5> m_pQualityInfo{};
};
