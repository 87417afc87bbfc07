#pragma once

#include <string_view>

inline constexpr std::string_view kMakerDomain = "www.vexmo.example";

/// Shows the maker's web page, which is told the product, its version and the link that was clicked.
void OpenHotlink(std::string_view linkName);
