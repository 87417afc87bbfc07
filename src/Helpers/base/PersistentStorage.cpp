#include "Helpers/base/PersistentStorage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Helpers/base/Guard.h"
#include "Helpers/base/Product.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"

VX_SOURCE_STAMP();

namespace {

using platform::SettingsOwner;
using platform::StoredValue;

constexpr const char* kMakerKey = "Vexmo Audio";
constexpr size_t kMaxValueSize = 1024;
constexpr uintmax_t kMaxInstalledFileSize = 512 * 1024;

static_assert(std::endian::native == std::endian::little, "an integer's bytes are stored lowest first");

struct ProductKey {
    ProductKey() { FormatText(text, "%s\\%s", kMakerKey, product::GetProductName()); }
    operator std::string_view() const { return TextOf(text); }

    std::array<char, 256> text{};
};

std::string SectionOf(std::string_view key) {
    return std::string("SOFTWARE\\").append(key);
}

// A text's terminator is part of its bytes.
CPersistentStorage::Bytes BytesOf(const StoredValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
        return {reinterpret_cast<const char*>(number), sizeof *number};
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return {text->c_str(), text->size() + 1};
    }
    return std::get<std::vector<char>>(value);
}

void ReportFileError(const char* format, std::string_view fileName) {
    platform::ShowMessageBox({"File Error", FormatToStaticBuffer(format, std::string(fileName).c_str())});
}

}  // namespace

CPersistentStorage::Bytes CPersistentStorage::QueryStoredBinary(std::string_view key, std::string_view name) {
    // The spare byte terminates whatever is read as a text.
    thread_local std::array<char, kMaxValueSize + 1> buffer;
    return Guarded([&] {
        for (const SettingsOwner owner : {SettingsOwner::User, SettingsOwner::Machine}) {
            const auto value = platform::ReadSetting(owner, SectionOf(key), name);
            if (value && BytesOf(*value).size() <= kMaxValueSize) {
                const auto end = std::ranges::copy(BytesOf(*value), buffer.begin()).out;
                *end = '\0';
                return Bytes(buffer.begin(), end);
            }
        }
        return Bytes();
    });
}

const char* CPersistentStorage::QueryStoredString(std::string_view key, std::string_view name) {
    return QueryStoredBinary(key, name).data();
}

bool CPersistentStorage::QueryStoredInt(std::string_view key, std::string_view name, int* out) {
    const Bytes bytes = QueryStoredBinary(key, name);
    if (bytes.size() < sizeof *out) {
        return false;
    }
    std::memcpy(out, bytes.data(), sizeof *out);
    return true;
}

bool CPersistentStorage::StoreBinary(std::string_view key, std::string_view name, Bytes data) {
    return Guarded([&] {
        return platform::WriteSetting(SectionOf(key), name, std::vector<char>(data.begin(), data.end()));
    });
}

bool CPersistentStorage::StoreString(std::string_view key, std::string_view name, std::string_view text) {
    return Guarded([&] { return platform::WriteSetting(SectionOf(key), name, std::string(text)); });
}

bool CPersistentStorage::StoreInt(std::string_view key, std::string_view name, int value) {
    return Guarded([&] { return platform::WriteSetting(SectionOf(key), name, value); });
}

CPersistentStorage::Bytes CPersistentStorage::QueryProductBinary(std::string_view name) {
    return QueryStoredBinary(ProductKey(), name);
}

const char* CPersistentStorage::QueryProductString(std::string_view name) {
    return QueryStoredString(ProductKey(), name);
}

bool CPersistentStorage::QueryProductInt(std::string_view name, int* out) {
    return QueryStoredInt(ProductKey(), name, out);
}

bool CPersistentStorage::StoreProductBinary(std::string_view name, Bytes data) {
    return StoreBinary(ProductKey(), name, data);
}

bool CPersistentStorage::StoreProductString(std::string_view name, std::string_view text) {
    return StoreString(ProductKey(), name, text);
}

bool CPersistentStorage::StoreProductInt(std::string_view name, int value) {
    return StoreInt(ProductKey(), name, value);
}

int CPersistentStorage::QueryMakerInt(std::string_view name, int defaultValue) {
    QueryStoredInt(kMakerKey, name, &defaultValue);
    return defaultValue;
}

std::vector<char> CPersistentStorage::LoadInstalledFileIntoMemory(std::string_view fileName) {
    return Guarded([&]() -> std::vector<char> {
        const char* folder = QueryProductString("Install Folder");
        const std::string path = folder && *folder ? std::string(folder).append("/").append(fileName) : "";
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            ReportFileError("Unable to find file '%s' from the install directory.", fileName);
            return {};
        }
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(path, error);
        std::vector<char> bytes(!error && size <= kMaxInstalledFileSize ? size : 0);
        if (bytes.empty() || !file.read(bytes.data(), std::ssize(bytes))) {
            ReportFileError("There has been a problem loading '%s' from the install directory.", fileName);
            return {};
        }
        return bytes;
    });
}

int QueryStoredIntOrDefault(std::string_view valueName, int defaultValue) {
    CPersistentStorage::QueryProductInt(valueName, &defaultValue);
    return defaultValue;
}
