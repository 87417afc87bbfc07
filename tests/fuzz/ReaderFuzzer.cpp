// Reads each input as `render` would, from a plain file and from a pipe, to its end. A reader's Failure is an
// outcome like any other; a crash, a sanitizer's report, any other exception, a hang or a blow-up of memory
// is a fault. With READER_FUZZ_PIPE_CHECK=1 in the environment, a pipe that gives other frames or another
// line than the file is one too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/Checksums.h"
#include "fuzz/Outcome.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

/// One change in this many keeps its checksums wrong, so that the readers' way past damage is tried too.
constexpr unsigned kUnrepairedOneIn = 4;

bool g_bPipeChecked = false;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "reader fault: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const char* check = std::getenv("READER_FUZZ_PIPE_CHECK");
    g_bPipeChecked = check != nullptr && std::string_view(check) == "1";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span bytes(data, size);
    try {
        const Outcome file = ReadAsFile(bytes);
        const Outcome pipe = ReadAsPipe(bytes);
        if (g_bPipeChecked && !(pipe == file)) {
            Fault("a pipe reads otherwise than the file:\n  file: " + file.Describe() +
                  "\n  pipe: " + pipe.Describe());
        }
    } catch (const std::exception& error) {
        Fault(std::string("it threw \"") + error.what() + "\"");
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % kUnrepairedOneIn != 0) {
        RepairChecksums({data, size});
    }
    return size;
}
