#include "Helpers/base/SourceStamp.h"

#include <cstring>

#include "Helpers/base/Text.h"

VX_SOURCE_STAMP();

namespace {

constinit const CSourceStamp* g_pNewestStamp = nullptr;

}  // namespace

CSourceStamp* RegisterSourceStamp(CSourceStamp* node, const char* text) noexcept {
    *node = {text, g_pNewestStamp};
    g_pNewestStamp = node;
    return node;
}

void FormatSourceStamps(std::span<char> buffer) {
    constexpr size_t kLineOverhead = sizeof "\t\r\n";
    std::span<char> room = buffer.subspan(TextOf(buffer).size());
    for (const CSourceStamp* stamp = g_pNewestStamp; stamp; stamp = stamp->next) {
        if (std::strlen(stamp->text) + kLineOverhead > room.size()) {
            return;
        }
        room = room.subspan(FormatText(room, "\t%s\r\n", stamp->text).size());
    }
}
