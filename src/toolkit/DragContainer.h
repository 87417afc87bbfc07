#pragma once

#include <optional>
#include <string>

#include "platform/WindowListener.h"
#include "toolkit/ReferenceCounter.h"

namespace VXUI {

enum class DragItemType { File, Text };

struct DragItem {
    DragItemType type;
    std::string content;  ///< a path, or the text

    bool operator==(const DragItem&) const = default;
};

/// What another program drags over the window: one text, or else a list of files. Some programs give their
/// data only with the drop; there are no items until then.
class CDragContainer : public CReferenceCounter {
public:
    explicit CDragContainer(platform::DragData data);

    long getCount() const { return nbItems; }
    /// All items are of one type.
    DragItemType getType() const { return dataObject.text.empty() ? DragItemType::File : DragItemType::Text; }

    /// Nothing after the last item. A symbolic link gives the path of its target, unless it is broken.
    std::optional<DragItem> first();
    std::optional<DragItem> next();

private:
    platform::DragData dataObject;
    long nbItems;
    long iterator = 0;
};

}  // namespace VXUI
