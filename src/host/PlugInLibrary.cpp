#include "host/PlugInLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>

#include "host/Failure.h"
#include "sdk/PlugInEntry.h"

namespace {

constexpr std::array kFormatByChannels = {"Mono to Stereo", "Stereo", "LCR", "Quad", "5.0", "5.1"};

Failure LoadFailure() {
    return Failure(std::string("cannot load the plug-in: ") + dlerror());
}

template <class Function>
Function* FindExport(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (!address) {
        throw LoadFailure();
    }
    return reinterpret_cast<Function*>(address);
}

std::string ChannelsText(int count) {
    return std::to_string(count) + (count == 1 ? " channel" : " channels");
}

std::string UsualFormat(int channels, const std::string& inputName) {
    if (channels > std::ssize(kFormatByChannels)) {
        throw Failure(inputName + " has " + ChannelsText(channels) + ", and no format takes more than " +
                      std::to_string(kFormatByChannels.size()));
    }
    return kFormatByChannels[channels - 1];
}

/// Only the offline types carry one, as in "Product (Stereo)".
std::string StemNameOf(const CEffectType& type) {
    const std::string& name = type.Describe().name;
    const size_t open = name.rfind('(');
    return open == std::string::npos ? "" : name.substr(open + 1, name.size() - open - 2);
}

const CEffectType::Description& FindFormat(const CEffectGroup& group, const std::string& format) {
    std::string known;
    for (const CEffectType& type : group.Types()) {
        const std::string stemName = StemNameOf(type);
        if (stemName == format) {
            return type.Describe();
        }
        if (!stemName.empty()) {
            known += (known.empty() ? "" : ", ") + stemName;
        }
    }
    throw Failure("unknown format \"" + format + "\"; there are " + known);
}

}  // namespace

PlugInLibrary::PlugInLibrary(const std::filesystem::path& path)
    : m_pHandle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
    if (!m_pHandle) {
        throw LoadFailure();
    }
    const auto newPlugIn = FindExport<decltype(NewPlugIn)>(m_pHandle.get(), "NewPlugIn");
    const auto close = FindExport<decltype(WinPlugInClose)>(m_pHandle.get(), "WinPlugInClose");
    m_pGroup = {newPlugIn(), close};
    if (!m_pGroup) {
        throw Failure("the plug-in does not start");
    }
}

std::filesystem::path PlugInLibrary::BesideThisProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename("Tarvelline3.so");
}

const CEffectType& PlugInLibrary::FindType(const std::string& format, int channels, bool realTime,
                                           const std::string& inputName) const {
    const std::string name = format.empty() ? UsualFormat(channels, inputName) : format;
    const CEffectType::Description& wanted = FindFormat(Group(), name);
    if (ChannelCount(wanted.inputStem) != channels) {
        throw Failure("the format \"" + name + "\" takes " + ChannelsText(ChannelCount(wanted.inputStem)) +
                      ", but " + inputName + " has " + std::to_string(channels));
    }
    const auto found = std::ranges::find_if(Group().Types(), [&](const CEffectType& type) {
        return type.isRealTime == realTime && type.Describe().inputStem == wanted.inputStem &&
               type.Describe().outputStem == wanted.outputStem;
    });
    if (found == Group().Types().end()) {
        throw Failure("the plug-in has no such process for \"" + name + "\"");
    }
    return *found;
}
