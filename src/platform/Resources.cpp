#include "platform/Resources.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

constinit ResourceTable* g_newestTable = nullptr;

}  // namespace

ResourceTable::ResourceTable(std::span<const Resource> resources) noexcept
    : m_resources(resources), m_pOlder(std::exchange(g_newestTable, this)) {}

ResourceTable::~ResourceTable() {
    ResourceTable** link = &g_newestTable;
    while (*link != this) {
        link = &(*link)->m_pOlder;
    }
    *link = m_pOlder;
}

std::span<const uint8_t> FindResource(long id) {
    for (const ResourceTable* table = g_newestTable; table; table = table->m_pOlder) {
        const auto found = std::ranges::find(table->m_resources, id, &Resource::id);
        if (found != table->m_resources.end()) {
            return found->bytes;
        }
    }
    return {};
}

}  // namespace platform
