#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "host/Commands.h"
#include "host/Insert.h"
#include "host/Settings.h"
#include "host/SoundFileWriter.h"

namespace {

/// The plug-in takes the sound in pieces whose samples stay in the processor's cache from one step to the
/// next; the files are read and written several pieces at a time, which the kernel does with less work.
constexpr int kPieceFrames = 8 * 2048;
constexpr int kPiecesATransfer = 8;

/// One line on a terminal that counts the work done and is gone afterwards.
class Progress {
public:
    explicit Progress(const AudioSource& source) : m_source(source) {}
    ~Progress() { Show(""); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Add(int64_t frames) {
        m_nDone += frames;
        // A header may declare less than the file holds; past that, the time is shown.
        const std::optional<int64_t> length = m_source.Length();
        Show("rendering: " + (length && m_nDone <= *length
                                  ? std::to_string(Percent(m_nDone, *length)) + " %"
                                  : std::to_string(m_nDone / m_source.Format().sampleRate) + " s"));
    }

private:
    /// Of `part` <= `whole`, rounded down. A header may declare any length, and the second form cannot
    /// overflow; the first is exact, and takes every part that a render can reach.
    static int64_t Percent(int64_t part, int64_t whole) {
        constexpr int64_t kWhole = 100;
        return part <= std::numeric_limits<int64_t>::max() / kWhole ? kWhole * part / whole
                                                                    : part / (whole / kWhole);
    }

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
    const int pieceFrames =
        blockFrames > 0 ? std::max(kPieceFrames / blockFrames, 1) * blockFrames : kPieceFrames;
    const size_t inputs = source.Format().channels;
    const size_t outputs = insert.OutputFormat().channels;
    std::vector<float> read(pieceFrames * kPiecesATransfer * inputs);
    std::vector<float> rendered(pieceFrames * kPiecesATransfer * outputs);
    Progress progress(source);
    int64_t written = 0;
    for (std::span transfer = source.Read(read); !transfer.empty(); transfer = source.Read(read)) {
        const size_t frames = transfer.size() / inputs;
        for (size_t start = 0; start < frames; start += pieceFrames) {
            const size_t length = std::min<size_t>(pieceFrames, frames - start);
            insert.Run(transfer.subspan(start * inputs, length * inputs),
                       std::span(rendered).subspan(start * outputs, length * outputs));
        }
        writer.Write(std::span(rendered).first(frames * outputs));
        written += static_cast<int64_t>(frames);
        progress.Add(static_cast<int64_t>(frames));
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
    SoundFileWriter writer(sound, insert.OutputFormat(),
                           {.declared = source.Length(), .most = source.MostFrames()});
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
