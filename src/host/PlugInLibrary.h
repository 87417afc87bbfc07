#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sdk/EffectGroup.h"

/// The plug-in's library, loaded and opened. Its processes must be gone before it is.
class PlugInLibrary {
public:
    explicit PlugInLibrary(const std::filesystem::path& path = BesideThisProgram());

    CEffectGroup& Group() const { return *m_pGroup; }

    /// The type with the stem name `format` or, when that is empty, the usual one for `channels` inputs.
    /// `inputName` is how a failure names the input.
    const CEffectType& FindType(const std::string& format, int channels, bool realTime,
                                const std::string& inputName) const;

private:
    static std::filesystem::path BesideThisProgram();

    std::unique_ptr<void, int (*)(void*)> m_pHandle;
    std::unique_ptr<CEffectGroup, void (*)(CEffectGroup*)> m_pGroup{nullptr, nullptr};
};
