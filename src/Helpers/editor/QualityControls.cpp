#include "Helpers/editor/QualityControls.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/controls/StaticViews.h"
#include "Helpers/effect/VXEffect.h"
#include "toolkit/OptionMenu.h"

VX_SOURCE_STAMP();

namespace {

constexpr size_t kMaxRatings = 19;
constexpr double kMsPerSecond = 1000.0;

/// A menu whose entries are the steps of a parameter from 1 on.
struct StepMenu {
    VXUI::COptionMenu* menu;
    int index;
    bool pending;
    int paramId;
    int steps;
};

std::array<StepMenu, 5> StepMenus(const QualityControls& controls, const VXEffect& effect) {
    const QualityState& state = effect.GetQualityState();
    return {{
        {controls.m_pDitherMenu, state.ditherMode, false, effect.GetDitherModeParamId(), kDitherModeSteps},
        {controls.m_pBitDepthMenu, state.bitDepth, state.applyPending, effect.GetBitDepthParamId(),
         kBitDepthSteps},
        {controls.m_pReportLatencyMenu, state.reportLatency, state.reportLatencyPending,
         effect.GetReportLatencyParamId(), kQualitySwitchSteps},
        {controls.m_pOfflineRenderMenu, state.offlineRender, state.offlineRenderPending,
         effect.GetOfflineRenderParamId(), kQualitySwitchSteps},
        {controls.m_pWysiwygMenu, state.wysiwyg, false, effect.GetWysiwygParamId(), kQualitySwitchSteps},
    }};
}

CColor FontColour(bool pending) {
    return pending ? VXUI::kGreyCColor : VXUI::kWhiteCColor;
}

void ShowChoice(VXUI::COptionMenu* menu, ptrdiff_t index, bool pending) {
    if (menu != nullptr) {
        menu->setValue(static_cast<float>(index));
        menu->setFontColor(FontColour(pending));
    }
}

std::string_view StatusText(const VXEffect& effect) {
    const QualityState& state = effect.GetQualityState();
    if (state.qualityChanged || state.applyPending) {
        return effect.IsAudioPlaying() ? "stop play to engage setting" : "";
    }
    switch (state.status) {
        case LatencyStatus::WentDown: return "save and reload project to update latency";
        case LatencyStatus::IncreaseRefused: return "save and reload project to engage setting";
        case LatencyStatus::None: break;
    }
    return "";
}

void ShowInfo(const QualityControls& controls, const VXEffect& effect) {
    const QualityState& state = effect.GetQualityState();
    const auto [fft, kernel, filterLatency, block, netLatency] = controls.m_pQualityInfo;
    const int fftSize = state.fftSize;
    const int kernelSize = state.hop;
    fft->sprintf("FFT size = %i", fftSize);
    kernel->sprintf("Filter kernel size = %i", kernelSize);
    filterLatency->sprintf("Filter Latency = %i", fftSize - kernelSize / 2);

    const int blockSize = state.blockSize.RegisteredSize();
    const bool waiting = state.blockSizeChanged;
    block->setFontColor(FontColour(waiting));
    if (blockSize == 0) {
        block->SetText("Min Process Block = unknown");
        netLatency->SetText("Play audio to calculate net latency");
        return;
    }
    block->sprintf("Min Process Block = %i", blockSize);
    if (waiting) {
        netLatency->SetText("Stop audio to apply net latency");
    } else {
        const int latency = state.latestLatency;
        netLatency->sprintf("Net Latency = %i (%.1fms)", latency,
                            latency * kMsPerSecond / effect.getSampleRate());
    }
}

}  // namespace

std::vector<int> QualityControls::OfferedRatings(const VXEffect& effect) {
    std::vector<int> ratings;
    const int* allowed = effect.GetAllowedQualityRatings();
    for (; *allowed != kEndOfRatings && ratings.size() < kMaxRatings; ++allowed) {
        ratings.push_back(*allowed);
    }
    return ratings;
}

void QualityControls::Update(VXEffect& effect) const {
    if (m_pQualityMenu == nullptr) {
        return;
    }
    const QualityState& state = effect.GetQualityState();
    const std::vector<int> ratings = OfferedRatings(effect);
    const auto current = std::ranges::find(ratings, effect.GetNearestAllowableQualityRating());
    ShowChoice(m_pQualityMenu,
               current == ratings.end() ? VXUI::COptionMenu::kNoEntry : current - ratings.begin(),
               state.qualityChanged || state.status != LatencyStatus::None);

    for (const StepMenu& row : StepMenus(*this, effect)) {
        ShowChoice(row.menu, row.index, row.pending);
    }
    if (m_pQualityStatus != nullptr) {
        m_pQualityStatus->SetText(StatusText(effect));
    }
    if (std::ranges::find(m_pQualityInfo, nullptr) == m_pQualityInfo.end()) {
        ShowInfo(*this, effect);
    }
}

bool QualityControls::Choose(VXUI::CControl& control, VXEffect& effect) const {
    const int index = Truncate(control.getValue());
    if (&control == m_pQualityMenu) {
        const std::vector<int> ratings = OfferedRatings(effect);
        if (index >= 0 && index < std::ssize(ratings) && ratings[index] != effect.GetQualityState().rating) {
            effect.SetParamInt(effect.GetQualityRatingParamId(), ratings[index], kQualityRatingSteps);
            Update(effect);
        }
        return true;
    }
    for (const StepMenu& row : StepMenus(*this, effect)) {
        if (&control == row.menu) {
            if (index >= 0 && index < row.steps - 1 && index != row.index) {
                effect.SetParamInt(row.paramId, index + 1, row.steps);
                Update(effect);
            }
            return true;
        }
    }
    return false;
}
