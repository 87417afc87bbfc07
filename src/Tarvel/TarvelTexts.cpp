#include <algorithm>
#include <array>

#include "Helpers/base/Formatters.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Tarvel/Tarvel.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kNumberLength = 8;
constexpr float kLargestWidthPercent = 200;

using Text = std::array<char, 32>;

constexpr Text Joined(std::string_view front, std::string_view back) {
    Text text{};
    std::ranges::copy(back, std::ranges::copy(front, text.begin()).out);
    return text;
}

struct TwinTexts {
    Text key;
    Text name;
};

constexpr auto kTwins = [] {
    std::array<TwinTexts, kSettingCount> twins{};
    std::ranges::transform(kSettings, twins.begin(), [](const ParameterInfo& setting) {
        return TwinTexts{Joined("B_", setting.key), Joined(setting.name, " B")};
    });
    return twins;
}();

/// The row of a setting or of its twin; null for any other id.
const ParameterInfo* FindSetting(int id) {
    return id >= 0 && id < kProgramParameterCount ? &kSettings[id % kSettingCount] : nullptr;
}

const char* OptionName(int id) {
    using Options = std::span<const ParameterInfo>;
    for (const Options options : {Options(kPersistentOptions), Options(kTransientOptions)}) {
        for (const ParameterInfo& option : options) {
            if (Id(option.id) == id) {
                return option.name;
            }
        }
    }
    return "";
}

}  // namespace

const char* ATarvel::GetParameterKey(int index) {
    if (FindSetting(index) == nullptr) {
        return "OUT_OF_BOUNDS";
    }
    return index < kSettingCount ? kSettings[index].key : kTwins[index - kSettingCount].key.data();
}

const char* ATarvel::GetParameterDisplayName(int id) {
    if (FindSetting(id) == nullptr) {
        return OptionName(id);
    }
    return id < kSettingCount ? kSettings[id].name : kTwins[id - kSettingCount].name.data();
}

float ATarvel::GetDefaultValue(int id) {
    const ParameterInfo* setting = FindSetting(id);
    return setting != nullptr ? setting->defaultValue : -1;
}

void ATarvel::getParameterName(int id, std::span<char> text) const {
    CopyText(text, GetParameterDisplayName(id));
}

void ATarvel::getParameterLabel(int id, std::span<char> text) const {
    if (const ParameterInfo* setting = FindSetting(id)) {
        CopyText(text, setting->label);
    }
}

void ATarvel::getParameterDisplay(int id, std::span<char> text) const {
    const ParameterInfo* setting = FindSetting(id);
    if (setting == nullptr) {
        return;
    }
    const float value = ClampUnit(getParameter(id));
    switch (setting->display) {
        case DisplayRule::Number: FloatToText(value, text, kNumberLength); break;
        case DisplayRule::Doubled: FloatToText(2 * value, text, kNumberLength); break;
        case DisplayRule::Rate: FloatToText(ParamToRate(value), text, kNumberLength); break;
        case DisplayRule::OnOff: CopyText(text, GetParamBool(id) ? "On" : "Off"); break;
        case DisplayRule::Frequency: CopyText(text, FrequencyString(ParamToFrequency(value))); break;
        case DisplayRule::BandCount: FormatText(text, "%i", m_bands.ActiveCount()); break;
        case DisplayRule::Percent: FormatText(text, "%.0f/%%", value * kLargestWidthPercent); break;
        case DisplayRule::Shape: CopyText(text, kShapeNames[ValueToIndex(value, kShapeCount)]); break;
        case DisplayRule::Balance: CopyText(text, LRPanString(value)); break;
    }
}

bool ATarvel::getEffectName(std::span<char> text) const {
    CopyText(text, GetVendorAndProductName());
    return true;
}

bool ATarvel::getProductString(std::span<char> text) const {
    CopyText(text, "Vexmo Audio - Tarvelline3");
    return true;
}
