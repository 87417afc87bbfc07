#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/HostProcess.h"
#include "support/Picture.h"

/// `tarvel-host play` on a virtual display, worked with real X events. Points are in the editor's pixels.
/// Each step returns once the editor has drawn a few frames after it, so nothing depends on the machine's
/// speed.
class LiveEditor {
public:
    /// `arguments` follow `play`. The chunk is saved in `folder`.
    LiveEditor(const std::filesystem::path& folder, std::vector<std::string> arguments);
    ~LiveEditor();

    void Click(CPoint where);
    void Drag(CPoint from, CPoint to);
    /// Positive notches turn it away from the user.
    void Wheel(CPoint where, int notches);
    /// xdotool's commands.
    void Send(const std::string& commands);

    Picture Look() const;
    /// False when the picture does not come to fulfil `condition` in a generous time.
    [[nodiscard]] bool ComesToShow(const std::function<bool(const Picture&)>& condition) const;

    /// Closes the window, and answers the values in the chunk that the host saved. Throws when it failed.
    std::map<std::string, float> Finish();

private:
    struct Screen;

    std::string MoveTo(CPoint where) const;
    void AwaitFrames() const;

    const std::filesystem::path m_chunk;
    std::unique_ptr<Screen> m_pScreen;
    HostProcess m_host;
    unsigned long m_nWindow;
};
