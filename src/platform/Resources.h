#pragma once

#include <cstdint>
#include <span>

namespace platform {

/// A PNG image that is part of the program, known by its number.
struct Resource {
    long id;
    std::span<const uint8_t> bytes;
};

/// Makes a table of resources findable for as long as it lives. The library's own is a static object;
/// others come and go only while no other thread looks one up.
class ResourceTable {
public:
    explicit ResourceTable(std::span<const Resource> resources) noexcept;
    ~ResourceTable();
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;

private:
    friend std::span<const uint8_t> FindResource(long id);

    std::span<const Resource> m_resources;
    ResourceTable* m_pOlder;
};

/// The bytes of a resource, from the newest table that has it; empty when none does.
std::span<const uint8_t> FindResource(long id);

}  // namespace platform
