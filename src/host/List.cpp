#include <array>
#include <charconv>
#include <iostream>

#include "host/Commands.h"
#include "host/Insert.h"
#include "host/Settings.h"
#include "sdk/ChunkDataParser.h"
#include "sdk/FourCC.h"

namespace {

/// The shortest text that `--set` reads back as the same number.
template <class Number>
std::string NumberText(Number number) {
    std::array<char, 32> text{};
    return {text.data(), std::to_chars(text.data(), text.data() + text.size(), number).ptr};
}

}  // namespace

void List() {
    const PlugInLibrary library;
    for (const CEffectType& type : library.Group().Types()) {
        std::cout << FourCCText(type.typeId) << ' ' << type.Describe().name << '\n';
    }

    const Insert insert(library, {.sampleRate = 44100, .channels = 2}, {});
    ChunkDataParser chunk;
    chunk.Read(GetSettings(insert.Process()));
    for (const auto& [key, value] : chunk.Entries()) {
        std::cout << key << '=' << std::visit([](auto number) { return NumberText(number); }, value) << '\n';
    }
}
