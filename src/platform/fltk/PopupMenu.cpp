#include "platform/PopupMenu.h"

#include <FL/Fl_Menu_Button.H>

#include <algorithm>

#include "platform/EventLoop.h"
#include "platform/MenuColors.h"
#include "platform/fltk/Label.h"
#include "platform/fltk/MenuLevels.h"
#include "platform/fltk/NativeWindow.h"

namespace platform {
namespace {

constexpr Fl_Color kMenuBackground = FL_LIGHT3;
constexpr int kFontHeight = 12;
constexpr uint32_t kOwnerCheckMs = 20;

Rgb RgbOf(Fl_Color colour) {
    Rgb rgb;
    Fl::get_color(colour, rgb.red, rgb.green, rgb.blue);
    return rgb;
}

// A menu as FLTK takes it: one array, in which a blank row ends each level.
class MenuTable {
public:
    explicit MenuTable(const std::vector<MenuItem>& items) { AddLevel(items); }

    const Fl_Menu_Item& First() const { return m_rows.front(); }
    bool IsEmpty() const { return m_labels.empty(); }

private:
    void AddLevel(const std::vector<MenuItem>& items) {
        std::optional<size_t> previous;
        for (const MenuItem& item : items) {
            if (item.kind != MenuItem::Kind::Separator) {
                previous = m_rows.size();
                m_rows.push_back(MenuRow(item, m_labels));
                if (m_rows.back().submenu()) {
                    AddLevel(item.items);
                }
            } else if (previous) {
                m_rows[*previous].flags |= FL_MENU_DIVIDER;
            }
        }
        m_rows.emplace_back();
    }

    std::vector<Fl_Menu_Item> m_rows;
    std::deque<std::string> m_labels;
};

// FLTK has no call that closes a menu, but it does answer the Escape key.
void DismissMenu() {
    if (Fl_Window* menu = Fl::grab()) {
        Fl::e_keysym = FL_Escape;
        menu->handle(FL_KEYDOWN);
    }
}

}  // namespace

Fl_Menu_Item MenuRow(const MenuItem& item, std::deque<std::string>& labels) {
    Fl_Menu_Item row{};
    row.label(labels.emplace_back(EscapeLabel(item.text, "@&")).c_str());
    row.argument(item.id);
    if (item.ticked) {
        row.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
    }
    if (item.kind == MenuItem::Kind::Title) {
        row.labelfont(FL_HELVETICA_BOLD);
    }
    if (item.kind == MenuItem::Kind::Submenu && !item.items.empty()) {
        row.flags |= FL_SUBMENU;
    } else if (item.kind != MenuItem::Kind::Choice) {
        row.deactivate();
    }
    return row;
}

bool HasColumns(const std::vector<MenuItem>& items) {
    return std::ranges::any_of(
        items, [](const MenuItem& item) { return item.startsColumn || HasColumns(item.items); });
}

std::optional<int> ShowMenuLevel(const std::vector<MenuItem>& items, Point where, const Fl_Menu_& look,
                                 bool& closeAll) {
    closeAll = false;
    if (HasColumns(items)) {
        const bool isSubmenu = Fl::grab() != nullptr;  // the level above holds the pointer
        return RunColumnMenu(items, where, look, isSubmenu, closeAll);
    }
    const MenuTable table(items);
    if (table.IsEmpty()) {
        return std::nullopt;
    }
    // FLTK takes the position as relative to the window of the latest event.
    const int x = where.x - (Fl::event_x_root() - Fl::event_x());
    const int y = where.y - (Fl::event_y_root() - Fl::event_y());
    const Fl_Menu_Item* picked = table.First().pulldown(x, y, 0, 0, nullptr, &look);
    if (!picked || picked->submenu() || !picked->active()) {
        return std::nullopt;
    }
    return static_cast<int>(picked->argument());
}

std::optional<int> RunPopupMenu(WindowHandle owner, Point where, const std::vector<MenuItem>& items) {
    if (!owner || Fl::grab()) {
        return std::nullopt;
    }
    Fl_Widget_Tracker ownerTracker(FltkWindow(owner));
    const Timer ownerCheck(kOwnerCheckMs, [&] {
        if (ownerTracker.deleted()) {
            DismissMenu();
        }
    });

    Fl_Menu_Button look(0, 0, 0, 0);
    look.box(FL_BORDER_BOX);
    look.color(kMenuBackground);
    look.textsize(kFontHeight);

    Fl::first_window(FltkWindow(owner)->top_window());  // the one that FLTK grabs the pointer for

    const Rect origin = ScreenRectOf(owner);
    bool closeAll = false;
    const std::optional<int> picked =
        ShowMenuLevel(items, {origin.x + where.x, origin.y + where.y}, look, closeAll);
    return ownerTracker.deleted() ? std::nullopt : picked;
}

MenuColors SystemMenuColors() {
    return {.background = RgbOf(kMenuBackground),
            .selection = RgbOf(FL_SELECTION_COLOR),
            .text = RgbOf(FL_FOREGROUND_COLOR),
            .highlightedText = RgbOf(fl_contrast(FL_FOREGROUND_COLOR, FL_SELECTION_COLOR)),
            .greyedText = RgbOf(fl_inactive(FL_FOREGROUND_COLOR))};
}

}  // namespace platform
