#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

/// A value that a process shows its host. Its name holds a line for each length, longest first.
struct CPluginControl {
    int32_t id = 0;
    std::string name;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    double defaultValue = 0;
    bool automatable = false;

    std::optional<double> value = std::nullopt;  ///< nothing until it is set
    bool highlighted = false;
    bool touched = false;  ///< the user is holding it
};

struct CPluginControl_OnOff : CPluginControl {
    CPluginControl_OnOff(int32_t controlId, std::string names, double off, double on, double start,
                         bool automated)
        : CPluginControl{controlId, std::move(names), off, on, on - off, start, automated} {}
};

struct CPluginControl_LinearGain : CPluginControl {
    CPluginControl_LinearGain(int32_t controlId, std::string names, double lowest, double highest,
                              double increment, double start)
        : CPluginControl{controlId, std::move(names), lowest, highest, increment, start, true} {}
};
