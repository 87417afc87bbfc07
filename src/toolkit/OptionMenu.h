#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/PopupMenu.h"
#include "toolkit/OptionMenuScheme.h"
#include "toolkit/ParamDisplay.h"

namespace VXUI {

/// A list of texts that a click shows as a popup menu; the value is the index of the chosen one. It has no
/// drawing of its own.
///
/// The text "-" is a separator. A text that begins with "-G" is greyed, with "-T" a title and with "-M" the
/// name of a submenu; those two characters are not shown. Operations answer false, and change nothing, for an
/// index outside the entries.
class COptionMenu : public CParamDisplay {
public:
    // Style bits.
    static constexpr long kTicksEachEntry = 1;        ///< every entry has a tick, which choosing it toggles
    static constexpr long kPopupCoversView = 512;     ///< the popup covers the view
    static constexpr long kTicksCurrentEntry = 1024;  ///< the current entry has a tick

    static constexpr long kMaxEntries = 1024;
    static constexpr size_t kMaxEntryLength = 255;
    static constexpr long kNoEntry = -1;

    COptionMenu(const CRect& viewSize, CControlListener* controlListener, long controlTag,
                CBitmap* bitmap = nullptr, CBitmap* pressedBitmap = nullptr, long displayStyle = 0);

    /// Before the entry `index`; by default, last.
    virtual bool addEntry(std::string_view text, long index = kNoEntry);
    /// A choice in the submenu sets that menu's value, and this menu's listener is handed the submenu.
    virtual bool addEntry(COptionMenu* submenu, std::string_view text);
    virtual bool getEntry(long index, std::span<char> text) const;
    virtual bool setEntry(long index, std::string_view text);
    virtual bool removeEntry(long index);
    virtual bool removeAllEntry();
    virtual long getNbEntries() const { return std::ssize(m_entries); }
    virtual long getIndex(std::string_view text) const;

    /// Without `countSeparator` the index leaves out separators and titles, and `text` is not written.
    virtual long getCurrent(std::span<char> text = {}, bool countSeparator = true) const;
    /// Leaves the value as it is. A separator or a title is refused.
    virtual bool setCurrent(long index, bool countSeparator = true);
    /// Makes the entry with the value's whole part current.
    void setValue(float newValue) override;
    /// The menu or submenu of the last choice, and the index there.
    COptionMenu* getLastItemMenu(long& index) const;

    virtual bool checkEntry(long index, bool checked);
    virtual bool checkEntryAlone(long index);
    virtual bool isCheckEntry(long index) const;

    /// Breaks the popup into columns of `count` entries, unless it has 160 entries or more; it then scrolls
    /// where it is too tall for the screen. 0 or less, as at first, means one column.
    virtual void setNbItemsPerColumn(long count) { nbItemsPerColumn = count; }
    virtual long getNbItemsPerColumn() const { return nbItemsPerColumn; }
    virtual COptionMenuScheme* getScheme() const { return m_pScheme; }
    /// 2, 3 or 4: entries added from now on begin with their number, in that many characters with the space.
    virtual void setPrefixNumbers(long characters) { prefixNumbers = characters; }

    /// The items of the popup. A menu's entries take consecutive ids, ahead of those of its submenus.
    std::vector<platform::MenuItem> buildPopup();

    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    /// Runs the popup, and returns when it has closed.
    void takeFocus(CDrawContext* context) override;
    void looseFocus(CDrawContext* /*context*/) override { m_bPopupOpen = false; }
    bool isTypeOf(std::string_view name) const override;

protected:
    /// The current entry as the popup shows it; empty when there is none.
    std::string_view currentLabel() const;

    Ref<CBitmap> m_pPressedBitmap;
    Ref<COptionMenuScheme> m_pScheme;
    bool m_bPopupOpen = false;
    long currentIndex = kNoEntry;
    long lastResult = kNoEntry;  ///< the id of the last choice

private:
    struct Entry {
        std::string text;
        Ref<COptionMenu> submenu{};
        bool checked = false;

        platform::MenuItem::Kind kind() const;
        std::string_view label() const;
        bool isSeparatorOrTitle() const;
    };
    /// What an id of the popup stands for.
    struct Choice {
        Ref<COptionMenu> menu;
        long index;
    };

    bool hasEntry(long index) const { return index >= 0 && index < std::ssize(m_entries); }
    std::string numbered(std::string_view text, long index) const;
    bool insertEntry(long index, std::string_view text, COptionMenu* submenu);
    void select(long index);
    bool isTicked(long index) const;
    bool startsColumn(long index) const;
    std::vector<platform::MenuItem> buildItems(std::vector<Choice>& choices);

    std::vector<Entry> m_entries;
    long nbItemsPerColumn = -1;
    long prefixNumbers = 0;
    Weak<COptionMenu> lastMenu;
};

}  // namespace VXUI
