#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace platform {

struct MenuItem {
    enum class Kind { Choice, Greyed, Title, Separator, Submenu };

    Kind kind = Kind::Choice;
    std::string text{};
    int id = 0;  ///< the answer when this `Choice` is picked
    bool ticked = false;
    std::vector<MenuItem> items{};  ///< of a `Submenu`
    bool startsColumn = false;      ///< the item heads a column of its own, right of the previous one
};

/// Shows a menu with its top-left corner at `where`, in the pixels of `owner`, and runs the event loop until
/// the user has picked an item or dismissed it. A menu without columns that is taller than the screen
/// scrolls. Destroying `owner` meanwhile dismisses it; without an owner nothing is shown.
std::optional<int> RunPopupMenu(WindowHandle owner, Point where, const std::vector<MenuItem>& items);

}  // namespace platform
