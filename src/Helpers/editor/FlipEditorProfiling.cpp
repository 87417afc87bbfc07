// The lines of the profiling display.

#include <array>
#include <cstdarg>

#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "Helpers/editor/FlipEditor.h"
#include "Helpers/effect/VXEffect.h"

VX_SOURCE_STAMP();

namespace {

constexpr size_t kLineBufferSize = 1024;
constexpr CColor kLineBackColour{0, 0, 0, 128};
constexpr double kMicrosecondsPerMs = 1000.0;

}  // namespace

void FlipEditor::glDebugPrintf(FlipEditor* editor, const char* format, ...) {
    if (editor == nullptr || format == nullptr) {
        return;
    }
    std::array<char, kLineBufferSize> buffer{};
    std::va_list arguments;
    va_start(arguments, format);
    const std::string_view text = FormatTextV(buffer, format, arguments);
    va_end(arguments);

    CRect& line = editor->m_debugRect;
    VXUI::glFillRect(line, kLineBackColour);
    VXUI::glDrawTextInRectColored(editor, line, text, VXUI::kWhiteCColor, VXUI::CHoriTxtAlign::Left,
                                  VXUI::EOGLFont::Small);
    line = line.movedBy({0, kDebugLineHeight});
}

void FlipEditor::DrawDebugInfo() {
    glDebugPrintf(this, "Editor FPS = %.2f", m_frameRate.FramesPerSecond());
    glDebugPrintf(this, "DrawOGL took %.2f ms", VXUI::g_ttDrawOGL.Average() / kMicrosecondsPerMs);
    if (m_pEffect == nullptr) {
        return;
    }
    const CTimeTracker& process = m_pEffect->GetProcessTime();
    const double peakMs = process.Peak() / kMicrosecondsPerMs;
    const int block = m_pEffect->GetLastBlockLength();
    glDebugPrintf(this, "Process: av %.2f ms, max %.2f ms", process.Average() / kMicrosecondsPerMs, peakMs);
    glDebugPrintf(this, "Process block = %i", block);
    if (peakMs > 0.0) {
        glDebugPrintf(this, "Max sample rate = %.2f kHz", block / peakMs);
    }
}
