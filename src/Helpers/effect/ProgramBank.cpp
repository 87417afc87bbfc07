#include "Helpers/effect/ProgramBank.h"

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"

VX_SOURCE_STAMP();

void CopyProgram(VXProgram& destination, const VXProgram& source) {
    destination.name = source.name;
    for (int id = 0; id < kMaxProgramParams; ++id) {
        destination.values[id].store(source.values[id], std::memory_order_relaxed);
    }
}

void ProgramBank::Add(const VXProgram& base, const VXPreset& preset) {
    if (m_nCount == kProgramCount) {
        return;
    }
    VXProgram& record = m_records[m_nCount++];
    CopyProgram(record, base);
    CopyText(record.name, preset.name);
    for (const auto [id, value] : preset.values) {
        if (id == kNoParam) {
            break;
        }
        if (id >= 0 && id < kMaxProgramParams) {
            record.values[id] = value;
        }
    }
}

void ProgramBank::FillWithUserPrograms(const VXProgram& base) {
    for (int number = 1; m_nCount < kProgramCount; ++number) {
        decltype(VXProgram::name) name;
        Add(base, {FormatText(name, "User%02i", number), {}});
    }
}
