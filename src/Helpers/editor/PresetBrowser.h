#pragma once

#include "toolkit/Control.h"
#include "toolkit/MouseMoveAwayHook.h"

class FlipEditor;
class VXEffect;

/// A translucent panel that lists the effect's factory presets and then its programs, in columns. A click
/// loads an entry. While it is shown it takes every click in the editor.
class CPresetBrowser : public VXUI::CControl, public CMouseMoveAwayHook {
public:
    static constexpr int kNoEntry = -1;
    static constexpr int kCloseButton = -2;

    /// `editor` may be null. The entries are counted now; their names are read at every draw.
    CPresetBrowser(const CRect& viewSize, FlipEditor* editor);

    void drawOGL() override;
    /// Acts, once the button is released, on what was pressed.
    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void MouseMovedAway(VXUI::CDrawContext* context) override;

    int hoveredEntry = kNoEntry;
    bool m_bCloseAfterChoice = false;

private:
    CRect CellOf(int entry) const;
    int EntryAt(CPoint where) const;
    void Hover(CPoint where);
    void DrawEntry(int entry) const;
    void Load(int entry);
    void Close();

    FlipEditor* const m_pEditor;
    VXEffect* const m_pEffect;
    const int rowsPerColumn;
    const CRect closeRect;
    const int factoryCount;
    const int entryCount;
};
