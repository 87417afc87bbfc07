#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>

#include "host/Insert.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"
#include "support/TempFolder.h"

namespace {

Options RealTime(const std::string& format) {
    Options options;
    options.format = format;
    options.blockFrames = 100;
    return options;
}

}  // namespace

TEST(Library, ExportsTheFourEntryPointsAndNothingElse) {
    std::FILE* symbols = popen("nm --dynamic --defined-only --format=just-symbols '" PLUGIN_LIBRARY "'", "r");
    std::string names;
    for (int letter = 0; (letter = std::fgetc(symbols)) != EOF;) {
        names += static_cast<char>(letter);
    }
    ASSERT_EQ(pclose(symbols), 0);
    for (const std::string name :
         {"NewPlugIn", "WinPlugInClose", "WinPlugInOpen", "_PI_GetRoutineDescriptor"}) {
        ASSERT_THAT(names, testing::HasSubstr(name + "\n"));
        names.erase(names.find(name), name.size() + 1);
    }
    EXPECT_EQ(names, "");
}

TEST(Library, NeitherItNorTheHostHoldsAPathOfOurSources) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers store the names of the sources they check";
#endif
    const TempFolder temp;
    for (const std::string program : {PLUGIN_LIBRARY, HOST_PROGRAM}) {
        // Debug information may name the sources for a debugger; the program itself must not.
        const std::filesystem::path stripped = temp / "stripped";
        ASSERT_EQ(
            std::system(("objcopy --strip-debug '" + program + "' '" + stripped.string() + "'").c_str()), 0);
        std::ifstream file(stripped, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        ASSERT_FALSE(bytes.empty()) << program;
        // Absolute or relative to the build, every such path runs through src/.
        const size_t at = bytes.find("/src/");
        EXPECT_EQ(at, std::string::npos) << program << ": " << bytes.c_str() + bytes.rfind('\0', at) + 1;
    }
}

TEST(Library, UnloadsAfterUseAndSoundsTheSameWhenLoadedAgain) {
    const std::vector<float> input = signals::WhiteNoise(20'000);
    std::vector<std::vector<float>> outputs;
    for (int round = 0; round < 3; ++round) {
        {
            const PlugInLibrary library(PLUGIN_LIBRARY);
            Options options = RealTime("Stereo");
            options.assignments = {"Dynamics=1", "DynTempo=1"};
            Insert insert(library, {48000, 2}, options);
            const std::span output = insert.Run(input);
            outputs.emplace_back(output.begin(), output.end());
        }
        ASSERT_EQ(dlopen(PLUGIN_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
        EXPECT_TRUE(outputs.back() == outputs.front());
    }
}

TEST(Library, AFreshAudioThreadAllocatesNothingWhateverTheBlockLength) {
    const PlugInLibrary library(PLUGIN_LIBRARY);
    for (const auto& [format, channels] : {std::pair("Mono", 1), {"Stereo", 2}, {"5.1", 6}}) {
        const Insert insert(library, {48000, channels}, RealTime(format));
        auto& process = dynamic_cast<CEffectProcessRTAS&>(insert.Process());
        std::vector samples(channels, signals::WhiteNoise(40000));
        std::vector<float*> buffers(channels);
        std::ranges::transform(samples, buffers.begin(), [](auto& channel) { return channel.data(); });

        const auto countAllocations = [&] {
            const AllocationCounter allocations;
            for (const int frames : {0, 1, 2049, 40000}) {
                process.Render(buffers.data(), buffers.data(), frames, 0);
            }
            return allocations.Count();
        };
        EXPECT_EQ(std::async(std::launch::async, countAllocations).get(), 0) << format;
    }
}
