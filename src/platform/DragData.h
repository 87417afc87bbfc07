#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What another program drags: files, or else a text.
struct DragData {
    std::vector<std::string> files;  ///< paths; symbolic links are not followed
    std::string text;

    bool operator==(const DragData&) const = default;
};

/// A list of `file:` addresses, one on each line, gives files; anything else is a text.
DragData ParseDragData(std::string_view payload);

}  // namespace platform
