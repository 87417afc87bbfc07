#include "Helpers/editor/DebugReporter.h"

#include "Helpers/base/SourceStamp.h"
#include "Helpers/editor/FlipEditor.h"

VX_SOURCE_STAMP();

namespace {

constexpr CRect kFirstLine{0, 0, 200, FlipEditor::kDebugLineHeight};

}  // namespace

CDebugReporter::CDebugReporter(FlipEditor* editor)
    : CControl({}, editor, kNoParamTag, nullptr), m_pEditor(editor) {
    mouseEnabled = false;
}

void CDebugReporter::drawOGL() {
    if (m_pEditor != nullptr) {
        m_pEditor->m_debugRect = kFirstLine;
        m_pEditor->DrawDebugInfo();
    }
}
