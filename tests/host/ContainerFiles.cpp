#include "host/ContainerFiles.h"

#include <sndfile.hh>

#include <stdexcept>

void WriteTitledSound(const std::filesystem::path& path, const Sound& sound, const std::string& title) {
    WriteSound(path, sound);
    SndfileHandle file(path, SFM_RDWR);
    if (file.error() || file.setString(SF_STR_TITLE, title.c_str()) != 0) {
        throw std::runtime_error("cannot title " + path.string());
    }
}

Edit Set(const std::string& mark, size_t offset, int size, uint64_t value) {
    return [=](std::string& bytes, bool bigEndian) {
        const size_t at = bytes.find(mark) + offset;
        for (int i = 0; i < size; ++i) {
            bytes.at(at + (bigEndian ? size - 1 - i : i)) = static_cast<char>(value >> (8 * i));
        }
    };
}

Edit Insert(const std::string& mark, size_t offset, size_t count) {
    return [=](std::string& bytes, bool) { bytes.insert(bytes.find(mark) + offset, count, '\0'); };
}

namespace {

/// Changes the number of `size` bytes that starts `offset` bytes after the first `mark` by `change`.
Edit Changed(const std::string& mark, size_t offset, int size,
             const std::function<uint64_t(uint64_t)>& change) {
    return [=](std::string& bytes, bool bigEndian) {
        const size_t at = bytes.find(mark) + offset;
        uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            value = value << 8 | static_cast<uint8_t>(bytes.at(at + (bigEndian ? i : size - 1 - i)));
        }
        Set(mark, offset, size, change(value))(bytes, bigEndian);
    };
}

}  // namespace

Edit Doubled(const std::string& mark, size_t offset, int size, uint64_t extra) {
    return Changed(mark, offset, size, [=](uint64_t value) { return 2 * (value - extra) + extra; });
}

Edit Grown(const std::string& mark, size_t offset, int size, uint64_t count) {
    return Changed(mark, offset, size, [=](uint64_t value) { return value + count; });
}

Edit Keep(size_t count) {
    return [=](std::string& bytes, bool) { bytes.resize(count); };
}

Edit KeepShare(size_t parts, size_t whole) {
    return [=](std::string& bytes, bool) { bytes.resize(bytes.size() / whole * parts); };
}

Edit DropLast(size_t count) {
    return [=](std::string& bytes, bool) { bytes.resize(bytes.size() - count); };
}

Edit Rename(const std::string& from, const std::string& to) {
    return [=](std::string& bytes, bool) { bytes.replace(bytes.find(from), from.size(), to); };
}

Edit InsertChunks(const std::string& mark, int count, uint32_t size) {
    return [=](std::string& bytes, bool) {
        std::string chunk = "JUNK    " + std::string(size + size % 2, '\0');
        Set("JUNK", 4, 4, size)(chunk, false);
        std::string chunks;
        for (int i = 0; i < count; ++i) {
            chunks += chunk;
        }
        bytes.insert(bytes.find(mark), chunks);
    };
}

Edit Append(const std::string& tail) {
    return [=](std::string& bytes, bool) { bytes += tail; };
}

Edit MoveToTheEnd(const std::string& name, size_t size) {
    return [=](std::string& bytes, bool) {
        const size_t at = bytes.find(name);
        bytes += bytes.substr(at, 8 + size);
        bytes.erase(at, 8 + size);
    };
}

bool IsBigEndian(int format) {
    const int container = format & SF_FORMAT_TYPEMASK;
    const int endian = format & SF_FORMAT_ENDMASK;
    return endian == SF_ENDIAN_BIG ||
           (endian != SF_ENDIAN_LITTLE &&
            (container == SF_FORMAT_AIFF || container == SF_FORMAT_AU || container == SF_FORMAT_CAF));
}
