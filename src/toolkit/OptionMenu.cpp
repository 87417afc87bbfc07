#include "toolkit/OptionMenu.h"

#include <algorithm>
#include <array>

#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "toolkit/Frame.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

using Kind = platform::MenuItem::Kind;

struct Marker {
    std::string_view prefix;
    Kind kind;
};
constexpr Marker kSubmenuMarker{"-M", Kind::Submenu};
constexpr std::array kMarkers{kSubmenuMarker, Marker{"-G", Kind::Greyed}, Marker{"-T", Kind::Title}};

constexpr long kMaxEntriesInColumns = 159;
constexpr long kShortestNumberPrefix = 2;
constexpr long kLongestNumberPrefix = 4;

const Marker* MarkerOf(std::string_view text) {
    const auto* found = std::ranges::find_if(
        kMarkers, [text](const Marker& marker) { return text.starts_with(marker.prefix); });
    return found != kMarkers.end() ? found : nullptr;
}

}  // namespace

Kind COptionMenu::Entry::kind() const {
    if (const Marker* marker = MarkerOf(text)) {
        return marker->kind;
    }
    return text == kMenuSeparator ? Kind::Separator : Kind::Choice;
}

std::string_view COptionMenu::Entry::label() const {
    const Marker* marker = MarkerOf(text);
    return std::string_view(text).substr(marker != nullptr ? marker->prefix.size() : 0);
}

bool COptionMenu::Entry::isSeparatorOrTitle() const {
    return kind() == Kind::Separator || kind() == Kind::Title;
}

COptionMenu::COptionMenu(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                         CBitmap* bitmap, CBitmap* pressedBitmap, long displayStyle)
    : CParamDisplay(viewSize, bitmap, displayStyle), m_pPressedBitmap(pressedBitmap) {
    listener = controlListener;
    tag = controlTag;
}

bool COptionMenu::addEntry(std::string_view text, long index) {
    return insertEntry(hasEntry(index) ? index : std::ssize(m_entries), text, nullptr);
}

bool COptionMenu::addEntry(COptionMenu* submenu, std::string_view text) {
    return submenu != nullptr && insertEntry(std::ssize(m_entries), text, submenu);
}

std::string COptionMenu::numbered(std::string_view text, long index) const {
    std::array<char, kMaxEntryLength> number{};
    if (prefixNumbers >= kShortestNumberPrefix && prefixNumbers <= kLongestNumberPrefix) {
        FormatText(number, "%0*ld ", static_cast<int>(prefixNumbers - 1), index + 1);
    }
    return std::string(TextOf(number)).append(text);
}

bool COptionMenu::insertEntry(long index, std::string_view text, COptionMenu* submenu) {
    if (std::ssize(m_entries) >= kMaxEntries) {
        return false;
    }
    return Guarded([&] {
        std::string full(submenu != nullptr ? kSubmenuMarker.prefix : "");
        full += numbered(text, index);
        m_entries.insert(m_entries.begin() + index, {full.substr(0, kMaxEntryLength), submenu});
        if (currentIndex >= index || currentIndex == kNoEntry) {
            ++currentIndex;
        }
        return true;
    });
}

bool COptionMenu::getEntry(long index, std::span<char> text) const {
    if (!hasEntry(index)) {
        return false;
    }
    CopyText(text, m_entries[index].text);
    return true;
}

bool COptionMenu::setEntry(long index, std::string_view text) {
    if (!hasEntry(index)) {
        return false;
    }
    m_entries[index].text = text.substr(0, kMaxEntryLength);
    return true;
}

bool COptionMenu::removeEntry(long index) {
    if (!hasEntry(index)) {
        return false;
    }
    m_entries.erase(m_entries.begin() + index);
    if (currentIndex >= index) {
        --currentIndex;
    }
    return true;
}

bool COptionMenu::removeAllEntry() {
    m_entries.clear();
    currentIndex = kNoEntry;
    return true;
}

long COptionMenu::getIndex(std::string_view text) const {
    const auto found = std::ranges::find(m_entries, text, &Entry::text);
    return found != m_entries.end() ? found - m_entries.begin() : kNoEntry;
}

long COptionMenu::getCurrent(std::span<char> text, bool countSeparator) const {
    if (currentIndex == kNoEntry) {
        return kNoEntry;
    }
    if (!countSeparator) {
        const auto before = std::span(m_entries).first(currentIndex);
        return currentIndex - std::ranges::count_if(before, &Entry::isSeparatorOrTitle);
    }
    getEntry(currentIndex, text);
    return currentIndex;
}

bool COptionMenu::setCurrent(long index, bool countSeparator) {
    if (!countSeparator) {
        for (long passed = 0; passed <= index && hasEntry(passed); ++passed) {
            index += m_entries[passed].isSeparatorOrTitle() ? 1 : 0;
        }
    }
    if (!hasEntry(index) || m_entries[index].isSeparatorOrTitle()) {
        return false;
    }
    select(index);
    return true;
}

void COptionMenu::setValue(float newValue) {
    if (const long index = Truncate(newValue); hasEntry(index)) {
        value = newValue;
        select(index);
    }
}

void COptionMenu::select(long index) {
    currentIndex = index;
    if (hasStyle(kTicksEachEntry)) {
        m_entries[index].checked = !m_entries[index].checked;
    }
    setDirty(true);
}

std::string_view COptionMenu::currentLabel() const {
    return hasEntry(currentIndex) ? m_entries[currentIndex].label() : std::string_view();
}

COptionMenu* COptionMenu::getLastItemMenu(long& index) const {
    index = lastMenu != nullptr ? Truncate(lastMenu->getValue()) : kNoEntry;
    return lastMenu;
}

bool COptionMenu::checkEntry(long index, bool checked) {
    if (!hasEntry(index)) {
        return false;
    }
    m_entries[index].checked = checked;
    return true;
}

bool COptionMenu::checkEntryAlone(long index) {
    if (!hasEntry(index)) {
        return false;
    }
    for (Entry& entry : m_entries) {
        entry.checked = &entry == &m_entries[index];
    }
    return true;
}

bool COptionMenu::isCheckEntry(long index) const {
    return hasEntry(index) && m_entries[index].checked;
}

bool COptionMenu::isTicked(long index) const {
    return hasStyle(kTicksEachEntry) ? isCheckEntry(index)
                                     : hasStyle(kTicksCurrentEntry) && index == currentIndex;
}

bool COptionMenu::startsColumn(long index) const {
    return nbItemsPerColumn > 0 && getNbEntries() <= kMaxEntriesInColumns && index > 0 &&
           index % nbItemsPerColumn == 0 && m_entries[index].kind() != Kind::Separator;
}

std::vector<platform::MenuItem> COptionMenu::buildPopup() {
    std::vector<Choice> choices;
    return buildItems(choices);
}

/// An item's id is its place in `choices`.
std::vector<platform::MenuItem> COptionMenu::buildItems(std::vector<Choice>& choices) {
    const long firstId = std::ssize(choices);
    for (long index = 0; hasEntry(index); ++index) {
        choices.push_back({this, index});
    }

    std::vector<platform::MenuItem> items;
    for (long index = 0; hasEntry(index); ++index) {
        const Entry& entry = m_entries[index];
        platform::MenuItem item{.kind = entry.kind(),
                                .text = std::string(entry.label()),
                                .id = static_cast<int>(firstId + index),
                                .ticked = entry.kind() == Kind::Choice && isTicked(index),
                                .startsColumn = startsColumn(index)};
        if (item.kind == Kind::Submenu) {
            if (entry.submenu == nullptr) {
                continue;
            }
            item.items = entry.submenu->buildItems(choices);
        }
        items.push_back(std::move(item));
    }
    return items;
}

void COptionMenu::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
    if (context == nullptr || getFrame() == nullptr) {
        return;
    }
    buttons = clickButtons(context, buttons);
    if (!listenerTakesClick(context, buttons) &&
        (buttons & (kLeftButton | kRightButton | kFourthModifier)) != 0) {
        const EditBracket edit(*this);
        takeFocus(context);
    }
}

void COptionMenu::takeFocus(CDrawContext* /*context*/) {
    if (!isAttached()) {
        return;
    }
    const CFrame::HandlerScope handler(getFrame());
    const Ref<COptionMenu> keepAlive(this);
    lastMenu = nullptr;

    CPoint corner{size.left, hasStyle(kPopupCoversView) ? size.top : size.bottom};
    localToFrame(corner);
    std::vector<Choice> choices;
    const std::vector<platform::MenuItem> items = buildItems(choices);
    m_bPopupOpen = true;
    lastResult =
        platform::RunPopupMenu(getFrame()->getWindow(), {corner.h, corner.v}, items).value_or(kNoEntry);
    m_bPopupOpen = false;

    if (m_pPressedBitmap != nullptr) {
        setDirty(true);
    }
    if (lastResult != kNoEntry && isAttached()) {
        const Choice& choice = choices.at(lastResult);
        lastMenu = choice.menu.get();
        choice.menu->setValue(static_cast<float>(choice.index));
        if (listener != nullptr) {
            listener->valueChanged(choice.menu);
        }
    }
    getFrame()->setFocusView(nullptr);
}

bool COptionMenu::isTypeOf(std::string_view name) const {
    return name == "COptionMenu" || CParamDisplay::isTypeOf(name);
}

}  // namespace VXUI
