#pragma once

#include <random>

#include "Tarvel/Parameters.h"

/// A value that a user might give setting `id`, of either half: a switch is off or on, anything else lies
/// anywhere in its range. Bypass stays off, so that what is played hears the effect at work.
inline float HeardSetting(int id, std::mt19937& random) {
    const ParameterInfo& setting = kSettings[id % kSettingCount];
    if (setting.id == ParamId::Bypass) {
        return 0;
    }
    if (setting.display == DisplayRule::OnOff) {
        return static_cast<float>(random() % 2);
    }
    return std::uniform_real_distribution(0.0f, 1.0f)(random);
}
