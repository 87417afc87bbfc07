#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "Helpers/dsp/Complex.h"
#include "Helpers/dsp/Weighting.h"
#include "Helpers/dsp/Window.h"

/// Carries power spectra from the audio thread, which never waits, to the displays. The writer fills the back
/// buffer and flips; during a read it leaves the flip to the next read. Until a reader calls `SkipNextMerge`,
/// each bin keeps the largest power of the frames that arrive, so a slow display misses no peak.
///
/// `StoreValuesForGraph` belongs to the writer and everything else to the readers, which are on one thread at
/// a time.
class CFrequencyDataStore {
public:
    /// One read: while it lives, the writer leaves the current buffer alone. A null store is allowed.
    class [[nodiscard]] ReadScope {
    public:
        explicit ReadScope(CFrequencyDataStore* store);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        CFrequencyDataStore* m_pStore;
    };

    explicit CFrequencyDataStore(int fftSize);

    /// Stores one frame of `GetLastBin` + 1 bins, whatever `fftSize` says. T is float or double. A frame that
    /// arrives just while a reader clears or copies the store is dropped.
    template <class T>
    void StoreValuesForGraph(const Complex<T>* spectrum, int fftSize);

    /// Reads may nest; the outermost makes a frame that is waiting current.
    void BeginRead();
    void EndRead();

    /// The power of the bins 0 ... `GetLastBin`. Look only during a read, unless the store has no writer.
    std::span<const double> GetMagnitudes() const { return m_buffers[m_state.load().current].power; }

    /// Likewise the bins of the latest frame; empty before `KeepComplexValues`.
    std::span<const Complex<double>> GetComplexValues() const {
        return m_buffers[m_state.load().current].bins;
    }

    /// Says that the current peaks have been shown, so the next frame starts afresh.
    void SkipNextMerge();

    /// Goes up, and wraps, each time the other buffer becomes the current one.
    int GetSwapCount() const { return m_state.load().swaps; }

    int GetFftSize() const { return 2 * m_nLastBin; }
    int GetLastBin() const { return m_nLastBin; }

    /// Makes up for the size of the transform and for the window that the writer uses.
    float GetNormalisationGain() const { return m_fNormalisationGain; }
    void SetUsingWindowFn(EWindowType type);

    void KeepComplexValues();

    /// Multiplies `GetLastBin` + 1 powers by the curve of `m_weightingType`.
    void ApplyEqualLoudnessFn(double* magnitudes);

    /// Flips as the writer does after a frame.
    void SwapBuffers();

    void Clear();

    /// Takes over the powers, the display gain and the weighting of a store of the same size, which may be
    /// null.
    void CopyFrom(CFrequencyDataStore* source);

    // Settings, which any thread may write.
    std::atomic<bool> m_bHold = false;               ///< each frame simply replaces the current one
    std::atomic<bool> m_bApplyNormalisation = true;  ///< for readers to heed
    std::atomic<float> m_fDisplayGain = 1;           ///< for readers to apply
    std::atomic<bool> m_bWeightingEnabled = false;
    std::atomic<WeightingType> m_weightingType = WeightingType::None;
    std::atomic<float> m_fWeightingSpan = 22005;  ///< bin k is weighted as k * span / FFT size hertz

private:
    struct Buffer {
        std::vector<double> power;
        std::vector<Complex<double>> bins;
    };

    /// The whole handshake in one word, so that each step of it is one atomic change.
    struct alignas(uint64_t) State {
        bool WantsMerge() const { return readers == 0 && !skipMerge; }
        void Flip();

        uint16_t swaps = 0;
        uint8_t readers = 0;
        uint8_t current = 0;
        bool claimed = false;  ///< someone has the sole right to change the buffers and the weighting curve
        bool flipPending = false;
        bool skipMerge = false;
        bool cleared = true;
    };
    static_assert(std::atomic<State>::is_always_lock_free);

    class Claim;

    template <class Change>
    State Update(Change change);
    template <class T>
    void Fill(Buffer& buffer, const Complex<T>* spectrum);
    void Weight(double* power);
    void MergeMaxima(int current);
    static State Published(State state);

    const int m_nLastBin;
    std::array<Buffer, 2> m_buffers;
    std::atomic<State> m_state;                   ///< changed by the writer and by the readers
    std::atomic<float> m_fNormalisationGain = 1;  ///< written by `SetUsingWindowFn`

    std::vector<float> m_curve;
    WeightingType m_curveType = WeightingType::None;
    float m_fCurveSpan = 0;
};
