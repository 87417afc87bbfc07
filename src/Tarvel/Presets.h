#pragma once

#include <array>
#include <span>

#include "Helpers/effect/ParamIds.h"

/// A program told by the settings that differ from the defaults. Unused places hold `kNoParam`.
struct Preset {
    static constexpr int kMaxValues = 15;

    const char* name;
    std::array<ParamValue, kMaxValues> values;
};

/// In program order.
std::span<const Preset> FactoryPresets();
