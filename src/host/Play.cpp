#include <algorithm>
#include <atomic>
#include <csignal>
#include <future>

#include "host/CatchSignal.h"
#include "host/Commands.h"
#include "host/Insert.h"
#include "host/PendingFile.h"
#include "host/Settings.h"
#include "host/Speakers.h"
#include "platform/EventLoop.h"
#include "platform/ThreadPriority.h"
#include "platform/Window.h"

namespace {

constexpr int kDefaultBlockFrames = 512;
constexpr int kSlicesPerSecond = 20;
constexpr uint32_t kStopCheckMs = 20;

std::atomic<bool> g_bStop{false};  // set by a signal, the window or the audio thread

void RequestStop(int /*signal*/ = 0) {
    g_bStop = true;
}

/// Runs the audio on a thread of its own until a stop is requested.
class Playback {
public:
    Playback(AudioSource& source, Insert& insert, int blockFrames)
        : m_source(source),
          m_insert(insert),
          m_speakers(insert.OutputFormat()),
          m_block(static_cast<size_t>(blockFrames) * source.Format().channels),
          m_thread(std::async(std::launch::async, &Playback::Run, this)) {}
    ~Playback() { RequestStop(); }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    void Wait() const { m_thread.wait(); }
    void RethrowFailure() { m_thread.get(); }

private:
    void Run() {
        platform::RaiseThreadPriority(platform::ThreadPriority::Highest);
        try {
            while (!g_bStop) {
                FillBlock();
                PlayInSlices(m_insert.Run(m_block));
            }
        } catch (...) {
            RequestStop();
            throw;
        }
    }

    void FillBlock() {
        std::span room(m_block);
        while (room = room.subspan(m_source.Read(room).size()), !room.empty()) {
            m_source.Rewind();
        }
    }

    /// A block may last for seconds, and a stop does not wait for that.
    void PlayInSlices(std::span<const float> samples) {
        const AudioFormat format = m_insert.OutputFormat();
        const size_t slice =
            static_cast<size_t>(std::max(format.sampleRate / kSlicesPerSecond, 1)) * format.channels;
        for (size_t start = 0; start < samples.size() && !g_bStop; start += slice) {
            m_speakers.Play(samples.subspan(start, std::min(slice, samples.size() - start)));
        }
    }

    AudioSource& m_source;
    Insert& m_insert;
    Speakers m_speakers;
    std::vector<float> m_block;
    std::future<void> m_thread;  // last: its destructor waits for the thread
};

/// A window that the plug-in's view fills.
class EditorWindow {
public:
    EditorWindow(const std::string& title, const Insert& insert) : m_process(insert.Process()) {
        const ERect& size = insert.ViewRect();
        m_pWindow = platform::Window::CreateTopLevel(title, size.right, size.bottom, [] { RequestStop(); });
        if (!m_pWindow || !m_process.GetView()) {
            throw Failure("cannot open the editor's window");
        }
        m_port = {m_pWindow->Handle(), size};
        m_process.SetViewPort(&m_port);
    }
    ~EditorWindow() { Close(); }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    void RunUntilStopped() {
        // A drag or a menu keeps the event loop from returning. The timer still ticks, and closing the
        // editor ends them.
        const platform::Timer timer(kStopCheckMs, [this] { g_bStop ? Close() : m_process.DoIdle(); });
        while (m_pWindow) {
            platform::RunEventLoopOnce(kStopCheckMs);
        }
    }

private:
    void Close() {
        if (const std::unique_ptr<platform::Window> window = std::move(m_pWindow)) {
            m_process.SetViewPort(nullptr);
        }
    }

    CEffectProcess& m_process;
    std::unique_ptr<platform::Window> m_pWindow;
    GraphicsPort m_port;
};

}  // namespace

void Play(AudioSource& source, const Options& options) {
    if (!platform::HasDisplay()) {
        throw Failure("cannot open a display, which `play` needs; `render` works without one");
    }
    for (const int signal : {SIGINT, SIGTERM}) {
        CatchUnlessIgnored(signal, RequestStop);
    }
    const bool saves = !options.savePath.empty();
    if (saves) {
        const PendingFile trial(options.savePath);  // fails now rather than after an hour's work
    }

    Options realTime = options;
    realTime.blockFrames = options.blockFrames > 0 ? options.blockFrames : kDefaultBlockFrames;
    const PlugInLibrary library;
    Insert insert(library, source.Format(), realTime, source.Name());
    Playback playback(source, insert, realTime.blockFrames);
    EditorWindow(library.Group().Describe().productName, insert).RunUntilStopped();
    playback.Wait();

    // The user's edits are kept even when the sound file failed.
    if (saves) {
        PendingFile settings(options.savePath);
        settings.Write(GetSettings(insert.Process()));
        settings.Commit();
    }
    playback.RethrowFailure();
}
