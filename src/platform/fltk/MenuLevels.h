#pragma once

#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/PopupMenu.h"

// The levels of a popup menu: FLTK's own, which scroll, and those with columns, which FLTK cannot lay out.

namespace platform {

/// FLTK's row for `item`, without the items of a submenu. The label is kept in `labels`.
Fl_Menu_Item MenuRow(const MenuItem& item, std::deque<std::string>& labels);

/// Whether an item of `items`, or of a submenu among them, heads a column.
bool HasColumns(const std::vector<MenuItem>& items);

/// Shows one level with its top-left corner at `where` on the screen, and runs the event loop until an item
/// is picked or the level is dismissed. `look` gives fonts and colours. `closeAll` tells that the levels
/// above are to close as well.
std::optional<int> ShowMenuLevel(const std::vector<MenuItem>& items, Point where, const Fl_Menu_& look,
                                 bool& closeAll);

/// The same for a level whose tree has columns. `isSubmenu` lets the Left key close it.
std::optional<int> RunColumnMenu(const std::vector<MenuItem>& items, Point where, const Fl_Menu_& look,
                                 bool isSubmenu, bool& closeAll);

}  // namespace platform
