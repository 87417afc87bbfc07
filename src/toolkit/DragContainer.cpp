#include "toolkit/DragContainer.h"

#include <filesystem>
#include <utility>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

std::string ResolveLink(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return path;
    }
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

}  // namespace

CDragContainer::CDragContainer(platform::DragData data)
    : dataObject(std::move(data)),
      nbItems(getType() == DragItemType::Text ? 1 : std::ssize(dataObject.files)) {}

std::optional<DragItem> CDragContainer::first() {
    iterator = 0;
    return next();
}

std::optional<DragItem> CDragContainer::next() {
    if (iterator >= nbItems) {
        return std::nullopt;
    }
    const long index = iterator++;
    const DragItemType type = getType();
    return DragItem{type,
                    type == DragItemType::Text ? dataObject.text : ResolveLink(dataObject.files[index])};
}

}  // namespace VXUI
