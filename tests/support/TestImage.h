#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Resources.h"
#include "support/Picture.h"

/// While it lives, a resource with this number exists. It hides any older one.
class TestImage {
public:
    TestImage(long id, const Picture& picture) : TestImage(id, picture.EncodePng()) {}
    TestImage(long id, std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)), m_resource{id, m_bytes} {}

    long Id() const { return m_resource.id; }

private:
    std::vector<uint8_t> m_bytes;
    platform::Resource m_resource;
    platform::ResourceTable m_table{{&m_resource, 1}};
};
