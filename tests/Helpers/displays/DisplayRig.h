#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "Helpers/displays/FreqGraph.h"
#include "Helpers/dsp/FFT.h"
#include "Helpers/dsp/FrequencyDataStore.h"
#include "support/EditorRig.h"
#include "support/FakeClock.h"
#include "support/Signals.h"

inline constexpr float kRate = 44100;

/// A real store behind a real transform.
class Analyser {
public:
    static constexpr int kFftSize = 4096;

    explicit Analyser(int fftSize = kFftSize) : store(fftSize), m_transform(fftSize) {
        store.SetUsingWindowFn(EWindowType::Blackman);
        store.KeepComplexValues();
    }

    /// Stores the spectrum of the first frame of `samples`, which silence makes up to a whole one.
    void Feed(std::span<const float> samples) {
        const int size = store.GetFftSize();
        std::vector<float> frame(samples.begin(),
                                 samples.begin() + std::min<std::ptrdiff_t>(size, std::ssize(samples)));
        frame.resize(size);
        FFT<float>::ApplyWindow(frame.data(), size - 1, EWindowType::Blackman, nullptr);
        std::vector<Complex<float>> spectrum(size / 2 + 1);
        m_transform.Forward(spectrum.data(), frame.data());
        store.StoreValuesForGraph(spectrum.data(), size);
    }

    CFrequencyDataStore store;

private:
    FftTransform<float> m_transform;
};

/// One frame of a sine whose level is in dB full scale.
inline std::vector<float> Tone(double frequency, double db = 0, double phase = 0) {
    return signals::Sine(Analyser::kFftSize, frequency, kRate, std::pow(10.0, db / 20), phase);
}

/// The parts of a rig that must outlive its editor.
struct DisplayParts {
    FakeClock clock;
    Analyser left;
    Analyser right;
};

/// An open editor on a backdrop of its own colour, a clock that stands still, and two analysers.
class DisplayRig : public DisplayParts, public EditorRig {
public:
    static constexpr CColor kBackdrop{38, 40, 46};

    explicit DisplayRig(int width = 640, int height = 300) : EditorRig(Picture(width, height, kBackdrop)) {}

    /// Adds a frequency graph that reads the two analysers.
    template <class Graph, class... Args>
    Graph* AddGraph(const CRect& area, Args... args) {
        auto* graph = Add<Graph>(area, &editor, args...);
        graph->SetDataStore(0, &left.store);
        graph->SetDataStore(1, &right.store);
        return graph;
    }

    /// Tells the effect that audio is running, as every audio call does.
    void KeepPlaying() { effect.processReplacing(nullptr, nullptr, 1); }

    void Feed(std::span<const float> leftSamples, std::span<const float> rightSamples) {
        KeepPlaying();
        left.Feed(leftSamples);
        right.Feed(rightSamples);
    }
};
