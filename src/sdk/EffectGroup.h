#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/EffectType.h"

class CDSPProcessGroup {
public:
    virtual ~CDSPProcessGroup() = default;

    /// Runs once, before the host sees the group. False when the plug-in cannot work.
    virtual bool Initialize() { return true; }
};

/// A plug-in as its host first meets it: who made it, and its effect types.
class CEffectGroup : public CDSPProcessGroup {
public:
    struct Description {
        std::string manufacturerNames;  ///< a line for each length, longest first
        int32_t manufacturerId = 0;
        std::string productName;
        int32_t productVersion = 0;
        std::vector<int32_t> properties;
    };
    using Listener = std::function<void(CEffectProcess&)>;

    /// Runs once, after `Initialize`.
    virtual void CreateEffectTypes() = 0;

    const Description& Describe() const { return m_description; }
    const std::deque<CEffectType>& Types() const { return m_types; }

    /// A process of one of the group's types, ready for use, which must not outlive the group. Null when it
    /// cannot be made.
    std::unique_ptr<CEffectProcess> CreateProcess(const CEffectType& type, int sampleRate);

    /// The host's listener hears of every process that reports a change.
    void SetListener(Listener listener) { m_listener = std::move(listener); }
    void ProcessChanged(CEffectProcess& process) const;

protected:
    void SetManufacturer(std::string_view names, int32_t id);
    void SetProduct(std::string_view name, int32_t version);
    void AddProperty(int32_t property) { m_description.properties.push_back(property); }
    void AddEffectType(const CEffectType& type) { m_types.push_back(type); }

private:
    Description m_description;
    std::deque<CEffectType> m_types;
    Listener m_listener;
};
