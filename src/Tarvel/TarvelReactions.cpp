// What happens when a parameter is set. Any thread may be here, the audio thread too.

#include <cmath>

#include "Helpers/base/FlagClaim.h"
#include "Helpers/base/SourceStamp.h"
#include "Tarvel/Tarvel.h"

VX_SOURCE_STAMP();

using enum ParamId;

namespace {

constexpr int kLongestPhaseShift = 1024;  // frames
constexpr float kDefaultBeatsPerSecond = 2;

struct Range {
    ParamId low;
    ParamId high;
};

constexpr std::array<Range, 3> kRanges{{
    {IidFocusLower, IidFocusUpper},
    {IidLowBound, IidHighBound},
    {ItdLowBound, ItdHighBound},
}};

/// Ends that were pushed apart may be this much too close. Pushing them again would change stored values.
constexpr float kRoundingError = 1e-6f;

/// Cuts the period down to a whole number of beats, at least one.
float SyncedRate(float rate, float beatsPerSecond) {
    const float beat = 1 / beatsPerSecond;
    const float beats = std::floor(1 / rate / beat);
    return beats >= 1 ? 1 / (beats * beat) : beatsPerSecond;
}

}  // namespace

void ATarvel::ParameterChanged(int id) {
    const auto changed = static_cast<ParamId>(id);
    switch (changed) {
        case PhaseInvert: m_bInvert = Value(PhaseInvert) > 0.5f; break;
        case PhaseShift: m_nPhaseShift = Truncate(Value(PhaseShift) * kLongestPhaseShift); break;
        case Link: CaptureLinkOffsets(); break;

        case Dynamics:
        case DynamicsSpeed:
        case DynamicsTempoSync: UpdateDynamicsRate(); break;

        case SoloLeft:
        case SoloRight: KeepSoloExclusive(changed); break;

        case IidResolution:
        case IidFocusLower:
        case IidFocusUpper:
        case IidLowBound:
        case IidHighBound:
        case IidInvert: MarkBandsStale(); break;

        // These are read where they are used.
        case IidWidth:
        case LinearWidth:
        case Bypass:
        case Mono:
        case IidEnabled:
        case ItdEnabled:
        case ItdWidth:
        case AutoTrim:
        case DynamicsDepth:
        case ItdFill:
        case Balance:
        case Analysis: break;

        default: m_bFiltersDirty = true; break;
    }
    KeepRangesApart(changed);
}

void ATarvel::setSampleRate(float rate) {
    if (std::isnormal(rate) && rate > 0 && rate != getSampleRate()) {
        VXEffect::setSampleRate(rate);
        MarkBandsStale();
    }
}

void ATarvel::MarkBandsStale() {
    // In this order, because the audio thread looks at the first mark only when it finds the second.
    m_bBandsStale = true;
    m_bFiltersDirty = true;
}

void ATarvel::UpdateDynamicsRate() {
    if (IsOn(Dynamics)) {
        const float rate = ParamToRate(Value(DynamicsSpeed));
        const float tempo = IsOn(DynamicsTempoSync) ? GetBeatsPerSecond() : 0;
        m_fDynamicsRate = std::isfinite(tempo) && tempo > 0 ? SyncedRate(rate, tempo) : rate;
    }
}

float ATarvel::GetBeatsPerSecond() {
    constexpr double kSecondsPerMinute = 60;
    const VstTimeInfo* time = getTimeInfo(VstTimeInfo::kTempoValid | VstTimeInfo::kTimeSignatureValid);
    if (time == nullptr || (time->flags & VstTimeInfo::kTempoValid) == 0) {
        return kDefaultBeatsPerSecond;
    }
    return static_cast<float>(time->tempo / kSecondsPerMinute);
}

void ATarvel::CaptureLinkOffsets() {
    if (IsOn(Link)) {
        m_fLinkWidth = Value(IidWidth) - Value(ItdWidth);
        m_fLinkHighBound = Value(IidHighBound) - Value(ItdHighBound);
        m_fLinkLowBound = Value(IidLowBound) - Value(ItdLowBound);
    }
}

void ATarvel::KeepSoloExclusive(ParamId changed) {
    if (IsOn(changed) && !m_bTakingAsTheyCome) {
        SetParamBool(changed == SoloLeft ? SoloRight : SoloLeft, false);
    }
}

void ATarvel::KeepRangesApart(ParamId changed) {
    if (m_bTakingAsTheyCome) {
        return;
    }
    for (const auto [low, high] : kRanges) {
        if (changed == low) {
            PushPartner(low, high, +1);
        } else if (changed == high) {
            PushPartner(high, low, -1);
        }
    }
}

void ATarvel::PushPartner(ParamId moved, ParamId partner, float direction) {
    const float value = Value(moved);
    const auto isTooClose = [&](float other) {
        return direction * (other - value) < kMinRangeSpacing - kRoundingError;
    };
    if (!isTooClose(Value(partner))) {
        return;
    }
    const FlagClaim spacing(m_bSpacingRanges);
    if (!spacing) {
        return;
    }
    const float pushed = ClampUnit(value + direction * kMinRangeSpacing);
    Set(partner, pushed);
    // The moved end gives way where the scale ends. It is always set last, so that the editor shows it.
    Set(moved, isTooClose(pushed) ? pushed - direction * kMinRangeSpacing : value);
}
