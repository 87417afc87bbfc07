#include "Helpers/editor/Hotlink.h"

#include <array>
#include <string>

#include "Helpers/base/Product.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "platform/OpenUrl.h"

VX_SOURCE_STAMP();

namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

std::string PercentEncoded(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            encoded += c;
        } else {
            std::array<char, sizeof("%FF")> escape{};
            encoded += FormatText(escape, "%%%02X", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

}  // namespace

void OpenHotlink(std::string_view linkName) {
    platform::OpenUrl("https://" + std::string(kMakerDomain) +
                      "/hotlink?product=" + PercentEncoded(product::GetProductName()) + "&version=" +
                      PercentEncoded(product::GetVersionString()) + "&link=" + PercentEncoded(linkName));
}
