// The meters and the read-out.

#include <algorithm>

#include "Helpers/base/SourceStamp.h"
#include "Tarvel/Tarvel.h"
#include "Tarvel/editor/TarvelEditor.h"
#include "Tarvel/editor/TarvellineBalanceGraph.h"
#include "platform/Clock.h"
#include "toolkit/Knob.h"

VX_SOURCE_STAMP();

using readout::Strip;

namespace {

constexpr float kMeterFallPerBlock = 0.05f;
constexpr uint32_t kPeakHoldMs = 1000;

void FeedMeter(VXUI::CControl& meter, float level) {
    meter.setValue(std::max(meter.getValue() - kMeterFallPerBlock, level));
}

float StripValue(Strip strip, int frame) {
    return FrameValue(frame, readout::kStrips[static_cast<size_t>(strip)].frames);
}

/// Hides the strip when there is no value.
void Show(VXUI::CControl* strip, std::optional<float> value) {
    if (strip == nullptr) {
        return;
    }
    strip->setHidden(!value);
    if (value) {
        strip->setValue(*value);
    }
}

}  // namespace

void TarvelEditor::AddBalanceSample(float left, float right) {
    if (ViewsAreComplete() && m_pBalanceGraph != nullptr) {
        m_pBalanceGraph->AddSample(left, right);
    }
}

void TarvelEditor::UpdateLevelMeters(float inputLevel, float outputLevel) {
    if (!ViewsAreComplete() || m_pInputMeter == nullptr || m_pOutputMeter == nullptr) {
        return;
    }
    if (const long selector = m_nLastEditedParam; selector == readout::kInputLevel) {
        UpdatePeakReadout(inputLevel);
    } else if (selector == readout::kOutputLevel) {
        UpdatePeakReadout(outputLevel);
    }
    FeedMeter(*m_pInputMeter, inputLevel);
    FeedMeter(*m_pOutputMeter, outputLevel);
}

/// Leaves the showing to the next draw: only the window's thread can tell that no other strip is in the way.
void TarvelEditor::UpdatePeakReadout(float level) {
    const float decibels = (level - 1) * kMeterRangeDb;
    const uint32_t now = std::max(platform::TickCount(), uint32_t{1});
    const uint32_t heldSince = m_nPeakHoldTick;
    if (heldSince == 0 || decibels > m_fPeakHoldDb || now - heldSince > kPeakHoldMs) {
        m_fPeakHoldDb = decibels;
        m_nPeakHoldTick = now;
        m_bUiStale = true;
    }
}

void TarvelEditor::SelectPeakReadout(long level) {
    m_nLastEditedParam = level;
    m_nPeakHoldTick = 0;
    m_bUiStale = true;
}

void TarvelEditor::UpdateReadout() {
    Show(m_pInfoLabel, std::nullopt);
    for (VXUI::CControl* strip : m_pReadouts) {
        Show(strip, std::nullopt);
    }
    const auto* row = std::ranges::find(readout::kRows, m_nLastEditedParam.load(), &readout::Row::selector);
    if (row != readout::kRows.end()) {
        Show(m_pInfoLabel, FrameValue(static_cast<int>(row - readout::kRows.begin()), readout::kRows.size()));
        Show(m_pReadouts[static_cast<size_t>(row->strip)], ReadoutValue(*row));
    }
}

std::optional<float> TarvelEditor::ReadoutValue(const readout::Row& row) const {
    if (row.strip == Strip::Peak) {
        if (m_nPeakHoldTick == 0) {
            return std::nullopt;
        }
        return StripValue(Strip::Peak, readout::PeakFrame(m_fPeakHoldDb));
    }
    if (row.strip == Strip::Phase && m_pPhaseKnob != nullptr) {
        return m_pPhaseKnob->getValue();
    }
    const float value = ATarvel::ClampUnit(m_tarvel.GetParamById(static_cast<int>(row.selector)));
    if (row.strip == Strip::Frequency) {
        return StripValue(Strip::Frequency, readout::FrequencyFrame(ATarvel::ParamToFrequency(value)));
    }
    return value;
}
