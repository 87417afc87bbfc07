// From settings to filters and delays. On the audio thread, between two blocks.

#include <algorithm>
#include <utility>

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/Tarvel.h"

VX_SOURCE_STAMP();

using enum ParamId;

namespace {

// The ITD cutoffs lie this far inside the bounds that are shown, except at the very ends of the scale.
constexpr float kItdHighInset = 0.25f;
constexpr float kItdLowInset = 0.2f;

constexpr float kShortestItdSeconds = 0.0002f;
constexpr float kItdSecondsSpan = 0.0073f;
constexpr float kShortestItdFrames = 10;
constexpr float kFillDelayFactor = 4;

}  // namespace

void ATarvel::UpdateFilters() {
    // The marks go before the settings are read, so a change that arrives meanwhile leaves a new one.
    if (!m_bFiltersDirty.exchange(false)) {
        return;
    }
    const bool stale = m_bBandsStale.exchange(false);
    const float rate = getSampleRate();
    const int bands = SnapResolution();
    if (std::exchange(m_nRequestedBands, bands) != bands || stale) {
        UpdateBands(rate);
    }
    UpdateTimeDifference(rate);
}

// The setting is read once, so that a value which another thread stores meanwhile is not replaced.
int ATarvel::SnapResolution() {
    const float stored = getParameter(Id(IidResolution));
    const int step = ValueToIndex(ClampUnit(stored), kMaxBands);
    ReplaceParamSilently(Id(IidResolution), stored, static_cast<float>(step) / (kMaxBands - 1));
    return step + 1;
}

void ATarvel::UpdateBands(float rate) {
    const auto range = [&](ParamId low, ParamId high) {
        return FrequencyRange{ParamToFrequency(Value(low)) / rate, ParamToFrequency(Value(high)) / rate};
    };
    m_bands.SetPlan(PlanBands(m_nRequestedBands, range(IidFocusLower, IidFocusUpper),
                              range(IidLowBound, IidHighBound), IsOn(IidInvert)));
}

void ATarvel::UpdateTimeDifference(float rate) {
    const float low = Value(ItdLowBound);
    const float high = Value(ItdHighBound);
    m_splitDelay.SetBand(ParamToFrequency(low > 0 ? ClampUnit(low + kItdLowInset) : low),
                         ParamToFrequency(high < 1 ? ClampUnit(high - kItdHighInset) : high), rate);

    const float seconds = kShortestItdSeconds + kItdSecondsSpan * Value(Acuity);
    m_fItdDelay = std::max(seconds * rate, kShortestItdFrames);
    m_splitDelay.SetTargetDelay(Truncate(m_fItdDelay));
    m_fill.SetDelay(kFillDelayFactor * m_fItdDelay);
}
