#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Window.h"
#include "platform/WindowListener.h"

namespace platform {

enum class Acceleration { Software, Driver, Hardware };

struct PixelFormat {
    int id = 0;  ///< the system's name for it
    bool drawsOpenGlToWindow = false;
    bool rgba = false;  ///< not colour-index
    bool doubleBuffered = false;
    bool stereo = false;
    int colorBits = 0;
    int depthBits = 0;
    Acceleration acceleration = Acceleration::Software;
};

/// The formats that a `GlWindow` can have; none without a display.
std::vector<PixelFormat> DescribePixelFormats();

enum class CursorShape {
    Arrow,
    Wait,
    SizeWestEast,
    SizeNorthSouth,
    SizeAll,
    Cross,
    SizeNorthEastSouthWest,
    SizeNorthWestSouthEast,
    Forbidden,
    Hand,
};

/// A child window with an OpenGL context of its own: two windows share neither lists nor textures. It never
/// draws by itself.
class GlWindow final : public Window {
public:
    /// At the top left of `parent`. Null without a parent, or when no context of `format` can be had.
    /// `listener` must outlive the window.
    static std::unique_ptr<GlWindow> Create(WindowHandle parent, int width, int height,
                                            const PixelFormat& format, WindowListener& listener);

    /// False once the parent has been destroyed, and on any thread but the windows'. Cheap when it is current
    /// already.
    bool MakeCurrent();
    void SwapBuffers();

    /// Calls `OnTimer` every `periodMs`, also while a popup menu or a message box is up.
    void StartTimer(uint32_t periodMs);
    void StopTimer();

    void SetCursor(CursorShape shape);
    CursorShape GetCursor() const;

    /// Drags are refused until this is switched on.
    void AcceptDrops(bool accept);

private:
    GlWindow() = default;
};

}  // namespace platform
