#pragma once

#include <algorithm>
#include <array>
#include <atomic>

#include "Helpers/effect/ParamIds.h"

/// The persistent or the transient parameters of an effect, by id.
class OptionTable {
public:
    struct Option {
        const char* key = "";
        float defaultValue = 0.0f;
        std::atomic<float> value{0.0f};  // written by whoever sets the parameter
    };

    explicit OptionTable(int firstId) : m_nFirstId(firstId), m_nEndId(firstId) {}

    /// Before any other thread knows the table. An id that it has no room for is ignored.
    void Declare(int id, const char* key, float defaultValue, float value) {
        if (id >= m_nFirstId && id < m_nFirstId + kMaxOptionParams) {
            m_nEndId = std::max(m_nEndId, id + 1);
            Option& option = (*this)[id];
            option.key = key;
            option.defaultValue = defaultValue;
            option.value = value;
        }
    }

    int FirstId() const { return m_nFirstId; }
    int EndId() const { return m_nEndId; }
    bool Has(int id) const { return id >= m_nFirstId && id < m_nEndId; }

    /// At most 1; 0 for an id that the table does not have.
    float Value(int id) const { return Has(id) ? std::min((*this)[id].value.load(), 1.0f) : 0.0f; }
    float Default(int id) const { return Has(id) ? (*this)[id].defaultValue : 0.0f; }

    Option& operator[](int id) { return m_options[id - m_nFirstId]; }
    const Option& operator[](int id) const { return m_options[id - m_nFirstId]; }

private:
    const int m_nFirstId;
    int m_nEndId;
    std::array<Option, kMaxOptionParams> m_options;
};
