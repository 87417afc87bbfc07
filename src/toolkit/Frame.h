#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "Helpers/base/TimeTracker.h"
#include "platform/GlWindow.h"
#include "toolkit/ViewContainer.h"

namespace VXUI {

class CDropTarget;
class FontLists;
class FrameEvents;

inline constexpr uint32_t kTickMs = 10;

/// Times the draws of all frames. Its average, in microseconds, is copied by the windows' thread.
inline CTimeTracker g_ttDrawOGL;
inline std::atomic<float> g_fDrawOGLTime{0.0f};

/// The root of an editor's views. It owns a child window of the host's, that window's OpenGL context and a
/// timer, and on every tick has the editor draw all views and do its idle work. Nothing is cleared between
/// draws: the background bitmap covers the window.
///
/// It may be shut down and let go of inside a handler, a tick or a drag; it lives until they have returned.
class CFrame : public CViewContainer {
public:
    /// Marks a scope as the handling of input and keeps the frame alive through it. The frame's own events
    /// have one; so should any other callback that leads to a control's listener. The frame may be null.
    class [[nodiscard]] HandlerScope {
    public:
        explicit HandlerScope(CFrame* frame);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        Ref<CFrame> m_pFrame;
    };

    /// Without a parent window the frame dispatches events but never draws. `owner` may be null.
    CFrame(const CRect& viewSize, void* parent, AEffGUIEditor* owner);
    ~CFrame() override;

    /// Removes the views, ends open edits, destroys window and context and forgets the editor.
    void shutDown();
    /// The window is made by the constructor, so this answers false.
    virtual bool open(CPoint* /*where*/) { return false; }
    /// Only stops the drawing, and answers false.
    virtual bool close();
    /// False once the window has been destroyed, by the host or by `shutDown`.
    virtual bool isOpen() const { return openFlag; }
    virtual void setOpenFlag(bool isOpen) { openFlag = isOpen; }
    bool isAttached() const override { return isOpen(); }
    /// While this holds, the editor must not rebuild its views.
    bool isHandlingInput() const { return m_nRunningHandlers > 0; }

    AEffGUIEditor* getEditor() const override { return editor; }
    /// The frame's own window, for edit fields and menus; null when there is none.
    platform::WindowHandle getWindow() const;
    Ref<CDrawContext> makeDrawContext() { return MakeRef<CDrawContext>(this); }

    /// One tick. Views and context belong to the window's thread, so on any other this does nothing.
    void doIdleStuff() override;
    virtual void idle() {}
    /// 0 without an editor.
    virtual uint32_t getTicks() const;
    virtual int getKnobMode() const;

    virtual void beginEdit(long tag);
    virtual void endEdit(long tag);
    /// Ends every edit that was begun and not ended; their own `endEdit` then no longer reaches the editor.
    void endOpenEdits();

    /// The modal view takes the mouse alone, and keys after the focus view. It need not be a child.
    virtual bool setModalView(CView* view);
    virtual CView* getModalView() const { return modalView; }
    /// The previous focus view gets `looseFocus`; the new one does not get `takeFocus`.
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView() const { return focusView; }
    /// Clears the focus and the modal view, without telling them, where they are `view` or lie within it.
    void releaseView(const CView& view);
    bool advanceNextFocusView(CView* oldFocus, bool reverse) override;
    CView* getCurrentView() const override;
    void removeAll(bool withForget) override;
    /// Marks the children dirty that touch `rect`.
    virtual void invalidate(const CRect& rect);

    /// The pointer in the window's pixels.
    virtual bool getCurrentLocation(CPoint& where) const;
    virtual void setCursor(CursorKind kind);
    /// The shape that the window shows.
    platform::CursorShape getCursorShape() const;
    virtual bool setDropActive(bool active);
    virtual bool isDropActive() const { return dropTarget != nullptr; }
    /// Answers the previous value.
    virtual bool setUserFlag(bool flag) { return std::exchange(userFlag, flag); }
    virtual bool getUserFlag() const { return userFlag; }

    virtual bool setPosition(int /*x*/, int /*y*/) { return false; }
    /// Of the host's window that wraps the frame, within its own parent.
    virtual bool getPosition(int& x, int& y) const;
    /// Asks the host for the size; failing that, resizes the windows that wrap the frame by hand.
    virtual bool setSize(int width, int height);
    /// The parent window's rectangle, within its grandparent.
    virtual bool getSize(CRect* rect) const;
    virtual bool getSize(CRect& rect) const { return getSize(&rect); }
    void setViewSize(const CRect& rect) override { setSize(rect.width(), rect.height()); }

    void mouse(CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(CDrawContext* context, CPoint& where, long buttons) override;
    /// A move of the real pointer: `mouseMove`, starting from the default cursor and ending stale hovers.
    void hover(CDrawContext* context, CPoint& where, long buttons);
    long onKeyDown(KeyCode& key) override;
    long onKeyUp(KeyCode& key) override;
    using CViewContainer::onWheel;
    bool onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) override;
    bool isTypeOf(std::string_view name) const override;

    void drawOGLOuter() override;
    void drawOGL() override;
    void drawOGL_DrawBackground();
    void drawOGL_DrawSubViews();
    void drawOGL_Flip();
    bool isDrawing() const { return drawing; }
    /// The draws begun so far.
    int64_t getDrawCount() const { return drawCount; }

    /// Whether context and fonts exist.
    bool isGLReady() const { return glReady; }
    bool MakeGLContextCurrent();
    /// Maps the top left `width` x `height` pixels of the window, y downwards.
    void ReSizeGLScene(int width, int height);
    /// The frame whose context was made current last, and its fonts; null when it has closed.
    static CFrame* Current();
    const FontLists* getFonts() const { return m_pFonts.get(); }

    /// For the editor, which holds it while it closes.
    Lock frameLock;

private:
    friend class FrameEvents;

    bool initFrame();
    void CreateOpenGLContext();
    void InitGL();
    void CleanupGL();
    void windowWasDestroyed();
    void followWindowHeight();

    bool isOwnThread() const { return std::this_thread::get_id() == m_thread; }
    void stopDrawing();
    bool offerToModalView(MouseHandler handler, CDrawContext* context, CPoint& where, long buttons);
    long offerKey(KeyHandler handler, KeyCode& key);
    bool askHostForSize(int width, int height);

    const std::thread::id m_thread = std::this_thread::get_id();
    AEffGUIEditor* editor;
    platform::WindowHandle parentWindow;
    std::unique_ptr<FrameEvents> m_pEvents;
    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<FontLists> m_pFonts;
    Ref<CDropTarget> dropTarget;

    Weak<CView> modalView;
    Weak<CView> focusView;
    std::vector<long> m_openEdits;
    CursorKind m_cursor = CursorKind::Default;
    int m_nRunningHandlers = 0;
    int64_t drawCount = 0;
    int m_nViewportOffset = 0;

    static constexpr int kContextAttempts = 5;
    static constexpr std::chrono::milliseconds kContextBusyBackOff{1};

    std::atomic<bool> contextBusy{false};    // written by whoever makes the context current
    std::atomic<bool> drawing{false};        // written by the window's thread
    std::atomic<bool> drawingAllowed{true};  // written by whoever removes the views or closes
    bool glReady = false;
    bool openFlag = true;
    bool userFlag = false;
};

}  // namespace VXUI
