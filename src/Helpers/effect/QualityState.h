#pragma once

#include <atomic>
#include <cstdint>

inline constexpr int kDefaultQualityRating = 30;
inline constexpr int kEndOfRatings = -1;

// The steps of the quality parameters. A rating is its own step; elsewhere step 0 means "no change".
inline constexpr int kQualityRatingSteps = 1000;
inline constexpr int kDitherModeSteps = 5;
inline constexpr int kBitDepthSteps = 3;
inline constexpr int kQualitySwitchSteps = 3;
inline constexpr int kQualitySwitchOff = 1;
inline constexpr int kQualitySwitchOn = 2;

enum class QualityChoice { Rating, DitherMode, BitDepth, ReportLatency, OfflineRender, Wysiwyg };
enum class LatencyStatus { None, WentDown, IncreaseRefused };

/// Learns the length of the host's blocks, which an FFT filter can take off its latency.
class BlockSizeWatcher {
public:
    /// From the audio thread. True when `frames` has become the registered size.
    bool Observe(int frames, bool playing, bool silent);

    /// 0 until one is known.
    int RegisteredSize() const { return m_nRegistered; }
    int Registrations() const { return m_nRegistrations; }

private:
    std::atomic<int> m_nRegistered{0};     // written by the audio thread
    std::atomic<int> m_nRegistrations{0};  // written by the audio thread
    int m_nCandidate = 0;
    int m_nCandidateCount = 0;
    int m_nSoundingBlocks = 0;
};

/// Where the quality modes of an effect stand.
struct QualityState {
    static constexpr int kUnset = -1;

    // The user's choices, written by whoever sets a parameter and by the idle.
    std::atomic<int> rating{kDefaultQualityRating};
    std::atomic<int> ditherMode{0};  ///< index
    std::atomic<int> bitDepth{0};    ///< index
    std::atomic<bool> reportLatency{true};
    std::atomic<bool> offlineRender{false};
    std::atomic<bool> wysiwyg{false};

    // Choices that wait for playback to stop: set with the choice, cleared when it is engaged.
    std::atomic<bool> qualityChanged{false};
    std::atomic<bool> applyPending{false};  ///< the bit depth, or a rebuild that had to wait for the editor
    std::atomic<bool> reportLatencyPending{false};
    std::atomic<bool> offlineRenderPending{false};
    std::atomic<bool> blockSizeChanged{false};
    std::atomic<bool> ditherHookPending{false};  ///< the product's hook waits for a rebuild to end

    // What is engaged, written by the idle and by the host's `resume`. Sizes and latencies are in frames.
    std::atomic<int> fftSize{4096};
    std::atomic<int> hop{2048};
    std::atomic<int> fftFlag{1};
    std::atomic<LatencyStatus> status{LatencyStatus::None};
    std::atomic<int> referenceDifference{kUnset};  ///< the first FFT size less its hop
    std::atomic<int> firstReportedLatency{kUnset};
    std::atomic<int> latestLatency{0};
    std::atomic<int> lastReportedLatency{0};
    std::atomic<bool> hostLatencyUnreported{true};
    std::atomic<bool> padLatency{false};
    std::atomic<bool> firstUpdatePending{true};

    BlockSizeWatcher blockSize;

    bool LatencyReportPending() const { return reportLatencyPending || offlineRenderPending; }
    /// Notes a choice, and that it waits. False when it is the choice already.
    bool Take(QualityChoice choice, int step);
    /// Sets and answers `status` for new settings whose FFT size less hop is `difference`.
    LatencyStatus JudgeLatency(int difference, bool fixedByHost);
    /// False when these are the settings already.
    bool Engage(int newFftSize, int newHop, int newFlag);
};
