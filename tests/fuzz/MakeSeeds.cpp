// reader-seeds FOLDER: writes the fuzzer's first corpus into FOLDER, one file for each real writer's way.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "fuzz/WrittenFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return EXIT_FAILURE;
    }
    const std::filesystem::path folder = argv[1];
    std::string work = std::filesystem::temp_directory_path() / "reader-seeds-XXXXXX";
    try {
        if (mkdtemp(work.data()) == nullptr) {
            throw std::runtime_error("no folder to work in");
        }
        const std::vector<WrittenFile> files = WriteFiles(work);
        std::filesystem::create_directories(folder);
        for (const WrittenFile& file : files) {
            if (!(std::ofstream(folder / file.name, std::ios::binary) << file.bytes)) {
                throw std::runtime_error("cannot write " + (folder / file.name).string());
            }
        }
        std::filesystem::remove_all(work);
        std::printf("%zu sound files in %s\n", files.size(), folder.c_str());
    } catch (const std::exception& error) {
        std::filesystem::remove_all(work);
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
