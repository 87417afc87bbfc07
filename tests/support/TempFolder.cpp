#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

TempFolder::TempFolder() {
    std::string name = std::filesystem::temp_directory_path() / "tarvel-test-XXXXXX";
    if (!mkdtemp(name.data())) {
        throw std::system_error(errno, std::generic_category(), name);
    }
    m_path = name;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
