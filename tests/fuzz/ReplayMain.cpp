// reader-replay PATH...: puts each file, or each file in a folder, through the fuzzer's target once, without
// libFuzzer, so that the builds without it check the corpus too, and a finding can be followed in a debugger.

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

/// libFuzzer's, which only its mutations call.
extern "C" size_t LLVMFuzzerMutate(uint8_t* /*data*/, size_t size, size_t /*maxSize*/) {
    return size;
}

namespace {

/// As the fuzzer's own limit, so that a header whose claim has the library take gigabytes shows here too, in
/// the builds where such a blow-up would otherwise pass unseen.
constexpr long kMostKilobytes = 1536L * 1024;

void Replay(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (usage.ru_maxrss > kMostKilobytes) {
        std::fprintf(stderr, "%s took %ld MB\n", path.c_str(), usage.ru_maxrss / 1024);
        std::exit(EXIT_FAILURE);
    }
}

}  // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
                Replay(entry.path());
                ++count;
            }
        } else {
            Replay(argv[i]);
            ++count;
        }
    }
    std::printf("%zu inputs read without a fault\n", count);
    return count > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
