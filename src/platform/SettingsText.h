#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using StoredValue = std::variant<int32_t, std::string, std::vector<char>>;

/// The contents of a settings file:
///
///     [section]
///     Number = 1048576
///     Text = "two%0Alines"
///     Bytes = hex:00ff
///
/// A line that makes no sense holds no value, and is kept as it stands.
class SettingsText {
public:
    explicit SettingsText(std::string_view text);

    std::optional<StoredValue> Get(std::string_view section, std::string_view name) const;
    void Set(std::string_view section, std::string_view name, const StoredValue& value);

    std::string Text() const;

private:
    struct Place {
        std::optional<size_t> heading;  ///< the line that opens the section
        std::optional<size_t> entry;
    };
    Place Find(std::string_view section, std::string_view name) const;

    std::vector<std::string> m_lines;
};

}  // namespace platform
