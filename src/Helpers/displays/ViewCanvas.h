#pragma once

#include "toolkit/GlScopes.h"

/// For a display's `drawOGL`: while it lives, the origin is the top left corner of `area` and nothing is
/// drawn outside it.
class [[nodiscard]] ScopedViewCanvas : VXUI::Scope {
public:
    explicit ScopedViewCanvas(const CRect& area);

private:
    VXUI::ScopedAttributes m_scissor;
    VXUI::ScopedOrigin m_origin;
};
