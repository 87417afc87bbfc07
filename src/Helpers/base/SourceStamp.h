#pragma once

#include <span>

/// Says when one source file was compiled. The stamps form one list, complete before `main` runs.
struct CSourceStamp {
    const char* text = nullptr;
    const CSourceStamp* next = nullptr;  ///< the one registered before
};

CSourceStamp* RegisterSourceStamp(CSourceStamp* node, const char* text) noexcept;

/// Appends one line for each stamp, newest first, to the text in `buffer`, as far as whole lines fit.
void FormatSourceStamps(std::span<char> buffer);

/// Stands once in every source file, after its includes.
#define VX_SOURCE_STAMP()                                                                   \
    static CSourceStamp g_sourceStamp;                                                      \
    [[maybe_unused]] static const CSourceStamp* const g_pSourceStamp = RegisterSourceStamp( \
        &g_sourceStamp, __FILE__ ":\t\tcompiled" __TIME__ " " __DATE__ ",\tlast modified " __TIMESTAMP__)
