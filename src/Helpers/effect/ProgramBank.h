#pragma once

#include <array>
#include <atomic>
#include <span>
#include <string_view>
#include <vector>

#include "Helpers/effect/ParamIds.h"

inline constexpr int kProgramCount = 60;
inline constexpr int kMaxProgramNameLength = 24;

/// A name and a value for each program parameter.
struct VXProgram {
    std::array<char, kMaxProgramNameLength + 1> name{};
    std::array<std::atomic<float>, kMaxProgramParams> values{};  // written by whoever sets a parameter
};

void CopyProgram(VXProgram& destination, const VXProgram& source);

/// A program told by how it differs from the default one. The list ends with its span, or at `kNoParam`.
struct VXPreset {
    std::string_view name;
    std::span<const ParamValue> values;
};

/// `kProgramCount` records, filled from the front.
class ProgramBank {
public:
    /// A full bank takes no more.
    void Add(const VXProgram& base, const VXPreset& preset);
    /// Fills the rest of the bank with copies of `base` named "User01", "User02" and so on.
    void FillWithUserPrograms(const VXProgram& base);

    int Count() const { return m_nCount; }
    VXProgram& operator[](int index) { return m_records[index]; }
    const VXProgram& operator[](int index) const { return m_records[index]; }

private:
    std::vector<VXProgram> m_records = std::vector<VXProgram>(kProgramCount);
    int m_nCount = 0;
};
