#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CEffectProcess;

enum class StemFormat { Mono, Stereo, Lcr, Quad, Lcrs, Surround50, Surround51, Surround60 };

constexpr int ChannelCount(StemFormat format) {
    constexpr std::array kCounts = {1, 2, 3, 4, 4, 5, 6, 6};
    return kCounts[static_cast<size_t>(format)];
}

/// One way in which a plug-in can be used: a channel format, offline or in real time. The plug-in describes
/// it through the setters, and the host reads the description.
class CEffectType {
public:
    using ProcessCreator = std::unique_ptr<CEffectProcess> (*)();

    struct Description {
        std::string name;
        StemFormat inputStem = StemFormat::Mono;
        StemFormat outputStem = StemFormat::Mono;
        int sideChainInputs = 0;
        std::map<int32_t, int32_t> attributes;  ///< by selector
        std::vector<int32_t> options;
        std::string pageTableName;
        ProcessCreator creator = nullptr;
    };

    void SetTypeName(std::string_view name) { m_description.name = name; }
    void SetTypeAttribute(int32_t value, int32_t selector) { m_description.attributes[selector] = value; }
    void AddOption(int32_t code) { m_description.options.push_back(code); }
    void SetStemFormats(StemFormat input, StemFormat output, int sideChainInputs) {
        m_description.inputStem = input;
        m_description.outputStem = output;
        m_description.sideChainInputs = sideChainInputs;
    }
    void SetProcessCreator(ProcessCreator creator) { m_description.creator = creator; }
    void SetPageTableName(std::string_view name) { m_description.pageTableName = name; }

    const Description& Describe() const { return m_description; }

    const int32_t typeId;
    const int32_t productId;
    const int32_t category;
    const bool isRealTime;  ///< its processes are CEffectProcessRTAS, not CEffectProcessAS

protected:
    CEffectType(int32_t type, int32_t product, int32_t categoryCode, bool realTime)
        : typeId(type), productId(product), category(categoryCode), isRealTime(realTime) {}

    Description m_description;
};

class CEffectTypeAS : public CEffectType {
public:
    CEffectTypeAS(int32_t type, int32_t product, int32_t categoryCode)
        : CEffectType(type, product, categoryCode, false) {}
};

class CEffectTypeRTAS : public CEffectType {
public:
    CEffectTypeRTAS(int32_t type, int32_t product, int32_t categoryCode)
        : CEffectType(type, product, categoryCode, true) {}

    /// Takes over the description; the ids stay.
    void CopyFromType(const CEffectType& other) { m_description = other.Describe(); }
};
