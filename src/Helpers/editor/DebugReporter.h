#pragma once

#include "toolkit/Control.h"

class FlipEditor;

/// Has the editor draw its profiling lines in the window's top left corner, over the views added before it.
/// It takes no clicks.
class CDebugReporter : public VXUI::CControl {
public:
    /// `editor` may be null.
    explicit CDebugReporter(FlipEditor* editor);

    void drawOGL() override;

private:
    FlipEditor* m_pEditor;
};
