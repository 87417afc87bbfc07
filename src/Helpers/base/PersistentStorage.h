#pragma once

#include <span>
#include <string_view>
#include <vector>

/// The maker's settings store. A value is written for the user, and read from the user's settings or else
/// from the machine's. It does I/O, and never throws: a failure answers as a missing value, or false.
///
/// Texts and bytes are answered in a buffer of the calling thread, valid until its next query. A value of
/// more than 1024 bytes counts as missing. Any value can be read as any type.
class CPersistentStorage {
public:
    using Bytes = std::span<const char>;

    /// `key` is "Vexmo Audio" or a path below it, such as "Vexmo Audio\\Tarvelline3".
    static Bytes QueryStoredBinary(std::string_view key, std::string_view name);  ///< null data when missing
    static const char* QueryStoredString(std::string_view key, std::string_view name);  ///< null when missing
    /// Leaves `out` alone when the value is missing or shorter than four bytes.
    static bool QueryStoredInt(std::string_view key, std::string_view name, int* out);
    static bool StoreBinary(std::string_view key, std::string_view name, Bytes data);
    static bool StoreString(std::string_view key, std::string_view name, std::string_view text);
    static bool StoreInt(std::string_view key, std::string_view name, int value);

    /// The same under the product's key.
    static Bytes QueryProductBinary(std::string_view name);
    static const char* QueryProductString(std::string_view name);
    static bool QueryProductInt(std::string_view name, int* out);
    static bool StoreProductBinary(std::string_view name, Bytes data);
    static bool StoreProductString(std::string_view name, std::string_view text);
    static bool StoreProductInt(std::string_view name, int value);

    /// A value that all the maker's products share.
    static int QueryMakerInt(std::string_view name, int defaultValue);

    /// A file of at most 512 KiB from the product's "Install Folder". On failure it tells the user and
    /// answers no bytes.
    static std::vector<char> LoadInstalledFileIntoMemory(std::string_view fileName);
};

/// An integer under the product's key.
int QueryStoredIntOrDefault(std::string_view valueName, int defaultValue);
