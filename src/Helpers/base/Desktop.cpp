#include "Helpers/base/Desktop.h"

#include <array>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "platform/Clipboard.h"

VX_SOURCE_STAMP();

const char* GetSpecialFolder(platform::SpecialFolder folder) {
    thread_local std::array<char, 260> buffer;
    const bool found = Guarded([&] {
        const auto path = platform::SpecialFolderPath(folder);
        if (!path || CopyText(buffer, path->native()) != path->native()) {
            return false;
        }
        std::filesystem::create_directories(*path);
        return true;
    });
    return found ? buffer.data() : "C:";
}

void CopyToClipboard(std::string_view text) {
    Guarded([&] { platform::SetClipboardText(text); });
}
