#include "sdk/CustomView.h"

#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_creatorsMutex;
std::map<std::string, CCustomView::Creator> g_creators;

std::string_view KindOf(std::string_view description) {
    if (description.starts_with('!')) {
        description.remove_prefix(1);
    }
    return description.substr(0, description.find('['));
}

CCustomView::Creator CreatorOf(std::string_view kind) {
    const std::lock_guard lock(g_creatorsMutex);
    return g_creators.at(std::string(kind));
}

}  // namespace

bool CCustomView::RegisterViewCreator(std::string_view kind, Creator creator) {
    if (kind.empty() || !creator) {
        return false;
    }
    const std::lock_guard lock(g_creatorsMutex);
    g_creators[std::string(kind)] = creator;
    return true;
}

CCustomView& CNoResourceView::AddView(std::string_view description, const ERect& rect) {
    CCustomView& view = *m_views.emplace_back(CreatorOf(KindOf(description))());
    view.SetRect(rect);
    return view;
}
