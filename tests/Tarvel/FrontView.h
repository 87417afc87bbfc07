#pragma once

#include <cmath>
#include <numbers>
#include <optional>

#include "Rig.h"
#include "Tarvel/editor/TarvelEditor.h"
#include "support/FakeClock.h"
#include "support/FrameDriver.h"
#include "support/FreshSettings.h"
#include "toolkit/Frame.h"

/// The pixel at `degrees` from the vertical and `radius` pixels from the origin of the fan.
inline CPoint OnFan(double degrees, double radius) {
    const double angle = degrees * std::numbers::pi / 180;
    return {static_cast<int>(std::lround(320 + radius * std::sin(angle))),
            static_cast<int>(std::lround(351 - radius * std::cos(angle)))};
}

/// The parts that must exist before the driver.
struct FrontViewParts {
    FreshSettings settings;
    FakeClock clock;
    std::unique_ptr<platform::Window> host = MakeHostWindow(640, 435);
    Rig rig;
    ATarvel& effect = rig.effect;
    TarvelEditor& editor = static_cast<TarvelEditor&>(*effect.getEditor());
};

/// The effect at its defaults with its editor open, a scripted pointer and a clock that stands still.
class FrontView : public FrontViewParts, public FrameDriver {
public:
    FrontView() : FrameDriver(FrontViewParts::editor) { Open(); }
    ~FrontView() { editor.close(); }

    void Open() {
        editor.open(host->Handle());
        Refresh();
    }

    /// Lets a rebuild that is due happen, and draws.
    void Refresh() {
        clock.Advance(200);
        editor.drawOGL();
        editor.idle();
        editor.drawOGL();
    }

    /// The view that shows the bitmap; null when there is none or it is hidden.
    VXUI::CControl* Find(Bitmap bitmap) const {
        for (long i = 0; i < editor.getFrame()->getNbViews(); ++i) {
            VXUI::CView* view = editor.getFrame()->getView(i);
            const VXUI::CBitmap* image = view->getBackground();
            if (!view->isHidden() && image != nullptr && image->getResourceID() == ResourceId(bitmap)) {
                return dynamic_cast<VXUI::CControl*>(view);
            }
        }
        return nullptr;
    }

    /// Draws, and tells which frame of the filmstrip is to be seen.
    std::optional<int> FrameOf(Bitmap bitmap) {
        editor.drawOGL();
        const VXUI::CControl* view = Find(bitmap);
        if (view == nullptr) {
            return std::nullopt;
        }
        return ValueToIndex(view->getValue(),
                            view->getBackground()->getHeight() / view->getViewSize().height());
    }

    CPoint CentreOf(Bitmap bitmap) const {
        const VXUI::CControl* view = Find(bitmap);
        if (view == nullptr) {
            throw std::runtime_error("no view shows that bitmap");
        }
        const CRect& area = view->getViewSize();
        return area.topLeft() + CPoint{area.width() / 2, area.height() / 2};
    }

    /// A click, and the frame after it.
    void Tap(CPoint where, long buttons = VXUI::kLeftButton) {
        Click(where, buttons);
        Refresh();
    }
    void Tap(Bitmap bitmap) { Tap(CentreOf(bitmap)); }
};
