#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/fltk/MenuLevels.h"

namespace platform {
namespace {

constexpr int kBorder = 2;
constexpr int kLeading = 4;
constexpr int kSeparatorHeight = 8;
constexpr int kTextRoom = 12;  // beside the label, which FLTK's measure leaves out
constexpr int kArrowRoom = 14;
constexpr int kArrowSize = 4;
constexpr int kColumnGap = 7;  // a line in the middle

bool IsSelectable(const MenuItem& item) {
    return item.kind == MenuItem::Kind::Choice ||
           (item.kind == MenuItem::Kind::Submenu && !item.items.empty());
}

// A level of a menu with several columns, each headed by an item that starts one. FLTK draws the items.
class ColumnMenu final : public Fl_Menu_Window {
public:
    ColumnMenu(const std::vector<MenuItem>& items, const Fl_Menu_& look, bool isSubmenu)
        : Fl_Menu_Window(1, 1), m_look(look), m_bIsSubmenu(isSubmenu) {
        end();
        set_override();
        clear_overlay();
        Layout(items);
    }

    std::optional<int> Run(Point where, bool& closeAll) {
        int areaX = 0;
        int areaY = 0;
        int areaWidth = 0;
        int areaHeight = 0;
        Fl::screen_work_area(areaX, areaY, areaWidth, areaHeight, where.x, where.y);
        position(std::clamp(where.x, areaX, std::max(areaX, areaX + areaWidth - w())),
                 std::clamp(where.y, areaY, std::max(areaY, areaY + areaHeight - h())));
        show();
        Fl::grab(this);
        while (m_outcome == Outcome::Open) {
            Fl::wait();
            if (const std::optional<size_t> submenu = std::exchange(m_submenuToOpen, std::nullopt)) {
                OpenSubmenu(*submenu);
            }
        }
        Fl::grab(nullptr);
        hide();
        closeAll = m_outcome == Outcome::CloseAll;
        return m_outcome == Outcome::Picked ? std::optional(m_nPicked) : std::nullopt;
    }

private:
    enum class Outcome { Open, Picked, Back, CloseAll };

    struct Cell {
        const MenuItem* item;
        Fl_Menu_Item row;
        int column;
        Rect area;  // in the window
    };

    void Layout(const std::vector<MenuItem>& items) {
        std::vector<int> widths;
        for (const MenuItem& item : items) {
            if (widths.empty() || (item.startsColumn && !m_cells.empty())) {
                widths.push_back(0);
            }
            Cell& cell = m_cells.emplace_back(
                Cell{&item, MenuRow(item, m_labels), static_cast<int>(widths.size()) - 1, {}});
            if (item.kind == MenuItem::Kind::Separator) {
                cell.area.height = kSeparatorHeight;
                continue;
            }
            int textHeight = 0;
            const int room = kTextRoom + (item.kind == MenuItem::Kind::Submenu ? kArrowRoom : 0);
            widths.back() = std::max(widths.back(), cell.row.measure(&textHeight, &m_look) + room);
            cell.area.height = textHeight + kLeading;
        }

        std::vector<int> lefts{kBorder};
        for (const int width : widths) {
            lefts.push_back(lefts.back() + width + kColumnGap);
        }
        std::vector<int> bottoms(widths.size(), kBorder);
        for (Cell& cell : m_cells) {
            cell.area = {lefts[cell.column], bottoms[cell.column], widths[cell.column], cell.area.height};
            bottoms[cell.column] += cell.area.height;
        }
        m_columnLefts = std::move(lefts);
        const int height = m_cells.empty() ? 0 : *std::ranges::max_element(bottoms);
        size(m_columnLefts.back() - kColumnGap + kBorder, height + kBorder);
    }

    void draw() override {
        fl_draw_box(m_look.box(), 0, 0, w(), h(), m_look.color());
        fl_color(FL_DARK3);
        for (size_t column = 1; column + 1 < m_columnLefts.size(); ++column) {
            fl_yxline(m_columnLefts[column] - (kColumnGap + 1) / 2, kBorder, h() - kBorder - 1);
        }
        for (size_t i = 0; i < m_cells.size(); ++i) {
            DrawCell(m_cells[i], m_highlighted == i);
        }
    }

    void DrawCell(const Cell& cell, bool highlighted) const {
        const Rect& area = cell.area;
        if (cell.item->kind == MenuItem::Kind::Separator) {
            fl_color(FL_DARK3);
            fl_xyline(area.x + kBorder, area.y + area.height / 2, area.x + area.width - kBorder);
            return;
        }
        cell.row.draw(area.x, area.y, area.width, area.height, &m_look, highlighted ? 1 : 0);
        if (cell.row.submenu()) {
            const Fl_Color ink =
                highlighted ? fl_contrast(m_look.textcolor(), m_look.selection_color()) : m_look.textcolor();
            const int tipX = area.x + area.width - kArrowRoom / 2 + kArrowSize / 2;
            const int middle = area.y + area.height / 2;
            fl_color(ink);
            fl_polygon(tipX - kArrowSize, middle - kArrowSize, tipX, middle, tipX - kArrowSize,
                       middle + kArrowSize);
        }
    }

    int handle(int event) override {
        const Point pointer{Fl::event_x_root() - x(), Fl::event_y_root() - y()};
        switch (event) {
            case FL_DRAG: m_bDragged = true; [[fallthrough]];
            case FL_MOVE: Highlight(SelectableAt(pointer)); return 1;
            case FL_PUSH:
                m_bPressedInside = Contains(pointer);
                if (!m_bPressedInside) {
                    m_outcome = Outcome::CloseAll;
                }
                Highlight(SelectableAt(pointer));
                return 1;
            case FL_RELEASE:
                // Not the release of the press that opened the menu, unless it has dragged in here.
                if (const std::optional<size_t> cell = SelectableAt(pointer);
                    cell && (m_bPressedInside || m_bDragged)) {
                    Choose(*cell);
                }
                return 1;
            case FL_KEYDOWN: OnKey(Fl::event_key()); return 1;
            case FL_KEYUP:
            case FL_SHORTCUT: return 1;
            default: return Fl_Menu_Window::handle(event);
        }
    }

    void OnKey(int key) {
        switch (key) {
            case FL_Up: Step(-1); break;
            case FL_Down: Step(1); break;
            case FL_Left:
                if (!StepColumn(-1) && m_bIsSubmenu) {
                    m_outcome = Outcome::Back;
                }
                break;
            case FL_Right:
                if (m_highlighted && m_cells[*m_highlighted].row.submenu()) {
                    Choose(*m_highlighted);
                } else {
                    StepColumn(1);
                }
                break;
            case FL_Enter:
            case FL_KP_Enter:
            case ' ':
                if (m_highlighted) {
                    Choose(*m_highlighted);
                }
                break;
            case FL_Escape: m_outcome = Outcome::Back; break;
            default: break;
        }
    }

    bool Contains(Point pointer) const {
        return pointer.x >= 0 && pointer.x < w() && pointer.y >= 0 && pointer.y < h();
    }

    std::optional<size_t> SelectableAt(Point pointer) const {
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const Rect& area = m_cells[i].area;
            if (pointer.x >= area.x && pointer.x < area.x + area.width && pointer.y >= area.y &&
                pointer.y < area.y + area.height) {
                return IsSelectable(*m_cells[i].item) ? std::optional(i) : std::nullopt;
            }
        }
        return std::nullopt;
    }

    void Highlight(std::optional<size_t> cell) {
        if (cell != m_highlighted) {
            m_highlighted = cell;
            redraw();
        }
    }

    // Through the selectable items in their order, round from the last to the first.
    void Step(int by) {
        std::vector<size_t> selectable;
        for (size_t i = 0; i < m_cells.size(); ++i) {
            if (IsSelectable(*m_cells[i].item)) {
                selectable.push_back(i);
            }
        }
        if (selectable.empty()) {
            return;
        }
        const auto count = std::ssize(selectable);
        const auto current = std::ranges::find(selectable, m_highlighted.value_or(m_cells.size()));
        const auto from = current != selectable.end() ? current - selectable.begin() : (by > 0 ? -1 : count);
        Highlight(selectable[((from + by) % count + count) % count]);
    }

    // To the nearest selectable item of the column beside; false when there is none.
    bool StepColumn(int by) {
        if (!m_highlighted) {
            Step(by);
            return m_highlighted.has_value();
        }
        const Cell& from = m_cells[*m_highlighted];
        const int middle = from.area.y + from.area.height / 2;
        std::optional<size_t> nearest;
        int distance = 0;
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const Cell& cell = m_cells[i];
            const int away = std::abs(cell.area.y + cell.area.height / 2 - middle);
            if (cell.column == from.column + by && IsSelectable(*cell.item) &&
                (!nearest || away < distance)) {
                nearest = i;
                distance = away;
            }
        }
        if (nearest) {
            Highlight(nearest);
        }
        return nearest.has_value();
    }

    void Choose(size_t cell) {
        m_bPressedInside = false;
        if (m_cells[cell].item->kind == MenuItem::Kind::Choice) {
            m_nPicked = m_cells[cell].item->id;
            m_outcome = Outcome::Picked;
        } else {
            m_submenuToOpen = cell;  // from the loop: FLTK goes on using a window after its handler
        }
    }

    void OpenSubmenu(size_t cell) {
        const Rect& area = m_cells[cell].area;
        bool closeAll = false;
        const std::optional<int> picked =
            ShowMenuLevel(m_cells[cell].item->items,
                          {x() + area.x + area.width + kBorder, y() + area.y - kBorder}, m_look, closeAll);
        Fl::grab(this);  // the level below has let go of the pointer
        if (picked) {
            m_nPicked = *picked;
            m_outcome = Outcome::Picked;
        } else if (closeAll) {
            m_outcome = Outcome::CloseAll;
        }
    }

    const Fl_Menu_& m_look;
    const bool m_bIsSubmenu;
    std::deque<std::string> m_labels;
    std::vector<Cell> m_cells;
    std::vector<int> m_columnLefts;  // and where one more would begin
    std::optional<size_t> m_highlighted;
    std::optional<size_t> m_submenuToOpen;
    Outcome m_outcome = Outcome::Open;
    int m_nPicked = 0;
    bool m_bPressedInside = false;
    bool m_bDragged = false;
};

}  // namespace

std::optional<int> RunColumnMenu(const std::vector<MenuItem>& items, Point where, const Fl_Menu_& look,
                                 bool isSubmenu, bool& closeAll) {
    if (std::ranges::all_of(items,
                            [](const MenuItem& item) { return item.kind == MenuItem::Kind::Separator; })) {
        return std::nullopt;
    }
    Fl_Group::current(nullptr);  // the menu is a window of its own, not a child of one being built
    ColumnMenu menu(items, look, isSubmenu);
    return menu.Run(where, closeAll);
}

}  // namespace platform
