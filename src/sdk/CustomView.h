#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "sdk/AEffEditor.h"

/// The place that a host gives a plug-in to show itself.
struct GraphicsPort {
    void* window = nullptr;  ///< the host's native window
    ERect bounds;            ///< of that window, seen from the plug-in's origin
};

/// A view that a plug-in supplies and the library makes by the name of its kind.
class CCustomView {
public:
    using Creator = std::unique_ptr<CCustomView> (*)();

    /// A later creator for the same kind replaces the earlier. False without a kind or a creator.
    static bool RegisterViewCreator(std::string_view kind, Creator creator);

    virtual ~CCustomView() = default;

    virtual void SetRect(const ERect& rect) { m_rect = rect; }
    const ERect& GetRect() const { return m_rect; }

    /// A view is enabled while it is in a host's window.
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    ERect m_rect;
    bool m_bEnabled = false;
};

/// The root of a process's views.
class CNoResourceView {
public:
    CNoResourceView(int16_t width, int16_t height) : m_rect{.bottom = height, .right = width} {}

    /// Makes and keeps the view that `description` names, as in "!Kind[('ViId')]". Throws when that kind is
    /// not registered.
    CCustomView& AddView(std::string_view description, const ERect& rect);

    const ERect& GetRect() const { return m_rect; }
    const std::vector<std::unique_ptr<CCustomView>>& Views() const { return m_views; }

private:
    ERect m_rect;
    std::vector<std::unique_ptr<CCustomView>> m_views;
};
