#include "Helpers/displays/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/effect/VXEffect.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

using EBarStyle = CLevelMeter::EBarStyle;
using EVolScale = CLevelMeter::EVolScale;

constexpr float kSilence = 0.00001f;
constexpr float kLowestLevel = 1e-10f;
constexpr float kClipLevel = 0.999f;
constexpr float kHoldFallExponent = 0.005f;

struct Look {
    float kOffset;
    float red;
    float yellow;
    EBarStyle style;
};
constexpr Look kDigitalLook{0, -3, -9, EBarStyle::Smooth};
constexpr Look KSystemLook(float offset) {
    return {offset, 4, 0, EBarStyle::Sharp};
}

struct VolScale {
    std::string_view name;
    std::optional<Look> look;
    bool secondary;
    bool rmsPrimary;
    bool midSide;
};

// clang-format off
constexpr std::array<VolScale, 14> kVolScales{{
    // name              look             secondary  RMS primary  mid/side
    {"Digital FS + RMS", kDigitalLook,    true,      false,       false},
    {"Digital FS",       kDigitalLook,    false,     false,       false},
    {"RMS",              kDigitalLook,    false,     true,        false},
    {"K-12/RMS",         KSystemLook(12), false,     true,        false},
    {"K-14/RMS",         KSystemLook(14), false,     true,        false},
    {"K-20/RMS",         KSystemLook(20), false,     true,        false},
    {"Custom Dig",       std::nullopt,    false,     false,       false},
    {"Custom Dig+RMS",   std::nullopt,    true,      false,       false},
    {"Custom RMS",       std::nullopt,    false,     true,        false},
    {"Custom RMS+Dig",   std::nullopt,    true,      true,        false},
    {"MS Dig",           std::nullopt,    false,     false,       true},
    {"MS Dig+RMS",       std::nullopt,    true,      false,       true},
    {"MS RMS",           std::nullopt,    false,     true,        true},
    {"MS RMS+Dig",       std::nullopt,    true,      true,        true}}};
// clang-format on
constexpr std::array<std::string_view, 3> kBarStyleNames{"Solid", "Shrp", "Smth"};
constexpr std::array<std::string_view, 2> kBarDirNames{"Vertical", "Horizontal"};

/// An empty row for a value outside the table.
template <class Row, size_t kRows, class Enum>
Row RowOf(const std::array<Row, kRows>& table, Enum key) {
    const auto index = static_cast<size_t>(key);
    return index < kRows ? table[index] : Row{};
}

}  // namespace

CLevelMeter::CLevelMeter(const CRect& viewSize, int readoutHeight, FlipEditor* editor,
                         VXUI::CControlListener* controlListener)
    : CLayeredOwnerDrawControl(viewSize, editor, controlListener), m_nReadoutHeight(readoutHeight) {
    CLevelMeter::CalcScaleGeometry();
}

void CLevelMeter::StoreValues(const float* left, const float* right, int count) {
    if (!m_bFrozen && count > 0) {
        m_readings.Store(left, right, count);
    }
}

CLevelMeter::Needle& CLevelMeter::ExtractValue(int channel, Bar bar) {
    if (const VXEffect* effect = GetEffect(); effect != nullptr && effect->IsProcessingStopped()) {
        m_readings.ClearLevels(channel);
    }
    const bool rms = ShowsRms(bar);
    Needle& needle = rms ? m_channels.at(channel).rms : m_channels.at(channel).peak;
    if (m_bFrozen) {
        return needle;
    }
    const float reading = Limit(rms ? m_readings.Rms(channel) : m_readings.Peak(channel), 0.0f, 1.0f);
    const float riseWeight = rms ? m_fRmsRise : 0.0f;  // a peak shows at once
    const float fallWeight = rms ? m_fRmsFall : m_fPeakFall;
    needle.displayed =
        std::lerp(reading, needle.displayed, needle.displayed < reading ? riseWeight : fallWeight);
    return needle;
}

/// All in one go before anything is drawn: a peak that arrived between a reading and its reset would be lost.
void CLevelMeter::AdvanceNeedles() {
    const uint32_t now = m_bFrozen ? kFrozenTick : platform::TickCount();
    const auto advance = [&](int channel, Bar bar) {
        Needle& needle = ExtractValue(channel, bar);
        needle.hold.FollowLevel(needle.displayed, now, m_nHoldMs, kHoldFallExponent);
    };
    for (int channel = 0; channel < kChannels; ++channel) {
        advance(channel, Bar::Primary);
        if (m_bShowSecondary) {
            advance(channel, Bar::Secondary);
        }
        m_channels[channel].clipLit |= m_bClipIndicator && m_readings.Maximum(channel) >= kClipLevel;
    }
    ResetAccumulators();
}

const CLevelMeter::Needle& CLevelMeter::NeedleOf(int channel, Bar bar) const {
    return ShowsRms(bar) ? m_channels.at(channel).rms : m_channels.at(channel).peak;
}

float CLevelMeter::ToDb(float level) {
    return 20 * std::log10(Limit(level, kLowestLevel, 1.0f));
}

std::string CLevelMeter::ReadoutText(int channel, Bar bar) const {
    const float below = 0 - (ToDb(NeedleOf(channel, bar).hold.value) + m_fKOffset);  // never a negative zero
    if (below >= m_fReadoutFloor) {
        return "-";
    }
    std::array<char, 16> text;
    return std::string(FormatText(text, "%.*f", bar == Bar::Primary ? m_nReadoutDecimals : 1, below));
}

void CLevelMeter::Clear() {
    for (int channel = 0; channel < kChannels; ++channel) {
        m_readings.ClearLevels(channel);
        m_channels[channel].peak = {};
        m_channels[channel].rms = {};
    }
    m_readings.ClearMaxima();
}

bool CLevelMeter::IsSilent() const {
    return m_readings.Peak(0) <= kSilence && m_readings.Peak(1) <= kSilence;
}

void CLevelMeter::ResetClipIndicators() {
    m_readings.ClearMaxima();
    for (Channel& channel : m_channels) {
        channel.clipLit = false;
    }
}

void CLevelMeter::SetBackgroundColour(uint8_t red, uint8_t green, uint8_t blue) {
    CLayeredOwnerDrawControl::SetBackgroundColour(red, green, blue);
    for (Channel& channel : m_channels) {
        channel.clipLit = false;
    }
}

void CLevelMeter::SetVolScale(EVolScale scale) {
    const VolScale row = RowOf(kVolScales, scale);
    if (scale == m_volScale || row.name.empty()) {
        return;
    }
    m_volScale = scale;
    m_bShowSecondary = row.secondary;
    m_bRmsPrimary = row.rmsPrimary;
    m_readings.m_bMidSide = row.midSide;
    m_readings.ClearMaxima();
    m_bRedrawBackground = true;
    if (row.look) {
        m_fKOffset = row.look->kOffset;
        m_fRedThreshold = row.look->red;
        m_fYellowThreshold = row.look->yellow;
        m_barStyle = row.look->style;
        m_primaryColours = m_secondaryColours = {};
        m_holdColour = VXUI::kWhiteCColor;
    }
}

void CLevelMeter::SwitchToCustomScale() {
    if (m_bRmsPrimary) {
        SetVolScale(m_bShowSecondary ? EVolScale::CustomRmsAndDig : EVolScale::CustomRms);
    } else {
        SetVolScale(m_bShowSecondary ? EVolScale::CustomDigAndRms : EVolScale::CustomDig);
    }
    m_bRedrawBackground = true;
    setDirty(true);
}

void CLevelMeter::SetBarDir(EBarDir direction) {
    if (direction != m_barDir) {
        m_barDir = direction;
        m_bRedrawBackground = true;
        CalcScaleGeometry();
    }
}

std::string_view CLevelMeter::VolScaleName(EVolScale scale) {
    return RowOf(kVolScales, scale).name;
}

std::string_view CLevelMeter::BarStyleName(EBarStyle style) {
    return RowOf(kBarStyleNames, style);
}

std::string_view CLevelMeter::BarDirName(EBarDir direction) {
    return RowOf(kBarDirNames, direction);
}
