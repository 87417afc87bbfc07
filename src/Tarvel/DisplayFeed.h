#pragma once

#include <utility>

#include "Helpers/dsp/FftFilter.h"
#include "Helpers/dsp/FrequencyDataStore.h"
#include "Tarvel/DisplaySink.h"
#include "Tarvel/path/Peaks.h"

/// The left analyser's callback. It keeps a frame's spectrum until the right one has the same frame.
template <class T>
class FilterCallBack0 final : public FftFilterCallBack<T> {
public:
    void Apply(int /*fftSize*/, Complex<T>* spectrum, VXEffect* /*effect*/) override { m_pKept = spectrum; }
    const Complex<T>* Take() { return std::exchange(m_pKept, nullptr); }

private:
    const Complex<T>* m_pKept = nullptr;
};

/// The right analyser's callback. It stores both spectra, so that the stores never hold different frames.
template <class T>
class FilterCallBack1 final : public FftFilterCallBack<T> {
public:
    FilterCallBack1(FilterCallBack0<T>& partner, CFrequencyDataStore& left, CFrequencyDataStore& right)
        : m_partner(partner), m_leftStore(left), m_rightStore(right) {}

    void Apply(int fftSize, Complex<T>* spectrum, VXEffect* /*effect*/) override {
        if (const Complex<T>* kept = m_partner.Take()) {
            m_leftStore.StoreValuesForGraph<T>(kept, fftSize);
            m_rightStore.StoreValuesForGraph<T>(spectrum, fftSize);
        }
    }

private:
    FilterCallBack0<T>& m_partner;
    CFrequencyDataStore& m_leftStore;
    CFrequencyDataStore& m_rightStore;
};

/// Hands an open editor what its displays show: the spectra of the output, the levels and the balance.
class DisplayFeed {
public:
    explicit DisplayFeed(VXEffect* effect);

    /// At the end of every audio call. `sink` may be null.
    void Feed(DisplaySink* sink, const float* const* outputs, int frames, const Peaks& peaks);

    /// 0 is left, 1 is right.
    CFrequencyDataStore* Store(int channel) { return channel == 0 ? &m_leftStore : &m_rightStore; }

private:
    static constexpr int kFftSize = 1024;

    void Analyse(const float* left, const float* right, int frames);

    CFrequencyDataStore m_leftStore{kFftSize};
    CFrequencyDataStore m_rightStore{kFftSize};
    FilterCallBack0<float> m_leftCallback;
    FilterCallBack1<float> m_rightCallback{m_leftCallback, m_leftStore, m_rightStore};
    FftFilter<float> m_leftAnalyser;
    FftFilter<float> m_rightAnalyser;

    Stereo m_balancePeaks;
    int m_nBalanceFrames = 0;
};
