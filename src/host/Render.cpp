#include <unistd.h>

#include <cstdio>

#include "host/Commands.h"
#include "host/Insert.h"
#include "host/Settings.h"
#include "host/SoundFileWriter.h"

namespace {

constexpr int kPieceFrames = 8 * 2048;

/// One line on a terminal that counts the work done and is gone afterwards.
class Progress {
public:
    explicit Progress(const AudioSource& source) : m_source(source) {}
    ~Progress() { Show(""); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Add(int64_t frames) {
        m_nDone += frames;
        const std::optional<int64_t> length = m_source.Length();
        Show("rendering: " + (length ? std::to_string(100 * m_nDone / *length) + " %"
                                     : std::to_string(m_nDone / m_source.Format().sampleRate) + " s"));
    }

private:
    void Show(const std::string& text) {
        if (m_bOnTerminal && text != m_shown) {
            std::fprintf(stderr, "\r\033[K%s", text.c_str());
            m_shown = text;
        }
    }

    const AudioSource& m_source;
    const bool m_bOnTerminal = isatty(STDERR_FILENO) != 0;
    int64_t m_nDone = 0;
    std::string m_shown;
};

/// Answers the frames written.
int64_t Stream(AudioSource& source, Insert& insert, SoundFileWriter& writer, int blockFrames) {
    // Whole blocks, so that only the last of the file is short.
    const int frames = blockFrames > 0 ? std::max(kPieceFrames / blockFrames, 1) * blockFrames : kPieceFrames;
    const int channels = source.Format().channels;
    std::vector<float> buffer(static_cast<size_t>(frames) * channels);
    Progress progress(source);
    int64_t written = 0;
    for (std::span piece = source.Read(buffer); !piece.empty(); piece = source.Read(buffer)) {
        writer.Write(insert.Run(piece));
        written += std::ssize(piece) / channels;
        progress.Add(std::ssize(piece) / channels);
    }
    return written;
}

}  // namespace

void Render(AudioSource& source, const std::string& outPath, const Options& options) {
    PendingFile::RemoveOnSignals();
    PendingFile sound(outPath, PendingFile::Order::WithSeeks);
    std::optional<PendingFile> settings;
    if (!options.savePath.empty()) {
        settings.emplace(options.savePath);
    }

    const PlugInLibrary library;
    Insert insert(library, source.Format(), options, source.Name());
    SoundFileWriter writer(sound, insert.OutputFormat(), source.Length());
    const int64_t frames = Stream(source, insert, writer, options.blockFrames);
    writer.Close();

    if (settings) {
        settings->Write(GetSettings(insert.Process()));
        settings->Commit();
    }
    sound.Commit();
    if (const std::string shortfall = source.Shortfall(); !shortfall.empty()) {
        Tell(source.Name() + " " + shortfall + ", so " + outPath + " has " + std::to_string(frames) +
             " frames");
    }
    if (writer.ClippedSamples() > 0) {
        Tell(std::to_string(writer.ClippedSamples()) + " samples clipped in " + outPath +
             "; a .wav file would keep them");
    }
}
