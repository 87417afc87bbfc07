#include "Helpers/dsp/FrequencyDataStore.h"

#include <algorithm>
#include <cstddef>
#include <thread>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

struct SizeGain {
    int fftSize;
    float gain;
};

constexpr std::array<SizeGain, 10> kSizeGains = {{
    {256, 15.700062f},
    {512, 7.9788857f},
    {1024, 4.289406f},
    {2048, 1.9579611f},
    {4096, 1.0f},
    {8192, 0.545135f},
    {16384, 0.24315006f},
    {32768, 0.12157503f},
    {65536, 0.060787514f},
    {131072, 0.030393757f},
}};

constexpr std::array<double, kWindowNames.size()> kWindowFactors = {
    0.4487861394882202, 0.7930227518081665, 0.8469300270080566, 1.0, 1.162500023841858};

}  // namespace

/// Changes the state in one step, and returns it as it was before.
template <class Change>
CFrequencyDataStore::State CFrequencyDataStore::Update(Change change) {
    State before = m_state.load();
    State after;
    do {
        after = before;
        change(after);
    } while (!m_state.compare_exchange_weak(before, after));
    return before;
}

/// A reader's claim on the buffers. It waits for the writer, which holds its own for one frame's passes only.
class CFrequencyDataStore::Claim {
public:
    explicit Claim(CFrequencyDataStore& store) : m_store(store) {
        while (m_store.Update([](State& state) { state.claimed = true; }).claimed) {
            std::this_thread::yield();
        }
    }
    ~Claim() {
        m_store.Update([](State& state) { state.claimed = false; });
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

private:
    CFrequencyDataStore& m_store;
};

CFrequencyDataStore::ReadScope::ReadScope(CFrequencyDataStore* store) : m_pStore(store) {
    if (m_pStore) {
        m_pStore->BeginRead();
    }
}

CFrequencyDataStore::ReadScope::~ReadScope() {
    if (m_pStore) {
        m_pStore->EndRead();
    }
}

void CFrequencyDataStore::State::Flip() {
    current = 1 - current;
    ++swaps;
    flipPending = false;
}

/// The state once the back buffer is complete.
CFrequencyDataStore::State CFrequencyDataStore::Published(State state) {
    if (state.readers > 0) {
        state.flipPending = true;
    } else {
        state.Flip();
        state.skipMerge = false;
    }
    return state;
}

CFrequencyDataStore::CFrequencyDataStore(int fftSize)
    : m_nLastBin(std::max(fftSize / 2, 0)), m_state(State{}), m_curve(m_nLastBin + 1) {
    for (Buffer& buffer : m_buffers) {
        buffer.power.resize(m_nLastBin + 1);
    }
    SetUsingWindowFn(EWindowType::Rectangle);
}

template <class T>
void CFrequencyDataStore::StoreValuesForGraph(const Complex<T>* spectrum, int /*fftSize*/) {
    State state = Update([](State& next) { next.claimed = true; });
    if (state.claimed) {
        return;
    }
    Buffer& back = m_buffers[1 - state.current];
    Fill(back, spectrum);

    // The maxima go in before the flip: after it, a reader may be on this buffer.
    bool merged = state.WantsMerge() && !m_bHold;
    if (merged) {
        MergeMaxima(state.current);
    }

    State next;
    state = m_state.load();
    do {
        if (merged && !state.WantsMerge()) {
            Fill(back, spectrum);  // a reader has come and seen those maxima
            merged = false;
        }
        next = Published(state);
        next.claimed = next.cleared = false;
    } while (!m_state.compare_exchange_weak(state, next));
}

template void CFrequencyDataStore::StoreValuesForGraph(const Complex<float>*, int);
template void CFrequencyDataStore::StoreValuesForGraph(const Complex<double>*, int);

template <class T>
void CFrequencyDataStore::Fill(Buffer& buffer, const Complex<T>* spectrum) {
    double* power = buffer.power.data();
    const int count = m_nLastBin + 1;
#pragma omp simd
    for (int k = 0; k < count; ++k) {
        power[k] = spectrum[k].re * spectrum[k].re + spectrum[k].im * spectrum[k].im;
    }
    for (std::size_t k = 0; k < buffer.bins.size(); ++k) {
        buffer.bins[k] = {spectrum[k].re, spectrum[k].im};
    }
    if (m_bWeightingEnabled) {
        Weight(power);
    }
}

void CFrequencyDataStore::Weight(double* power) {
    const WeightingType type = m_weightingType;
    if (type == WeightingType::None) {
        return;
    }
    const float span = m_fWeightingSpan;
    if (type != m_curveType || span != m_fCurveSpan) {
        ComputeWeightingCurve(m_curve, type, span / static_cast<float>(GetFftSize()));
        m_curveType = type;
        m_fCurveSpan = span;
    }
    for (std::size_t k = 0; k < m_curve.size(); ++k) {
        power[k] *= m_curve[k];
    }
}

void CFrequencyDataStore::MergeMaxima(int current) {
    const double* shown = m_buffers[current].power.data();
    double* back = m_buffers[1 - current].power.data();
    const int count = m_nLastBin + 1;
#pragma omp simd
    for (int k = 0; k < count; ++k) {
        const double earlier = shown[k];
        const double latest = back[k];
        back[k] = earlier > latest ? earlier : latest;
    }
}

void CFrequencyDataStore::BeginRead() {
    Update([](State& state) {
        // While the writer has its claim, the frame that was waiting is being overwritten.
        if (state.flipPending && state.readers == 0 && !state.claimed) {
            state.Flip();
        }
        ++state.readers;
    });
}

void CFrequencyDataStore::EndRead() {
    Update([](State& state) { --state.readers; });
}

void CFrequencyDataStore::SkipNextMerge() {
    Update([](State& state) { state.skipMerge = true; });
}

void CFrequencyDataStore::SetUsingWindowFn(EWindowType type) {
    const auto row = std::ranges::find(kSizeGains, GetFftSize(), &SizeGain::fftSize);
    const double gain = row != kSizeGains.end() ? row->gain : 1;
    const auto window = static_cast<std::size_t>(type);
    m_fNormalisationGain =
        static_cast<float>(window < kWindowFactors.size() ? gain * kWindowFactors[window] : gain);
}

void CFrequencyDataStore::KeepComplexValues() {
    const Claim claim(*this);
    for (Buffer& buffer : m_buffers) {
        buffer.bins.resize(m_nLastBin + 1);
    }
}

void CFrequencyDataStore::ApplyEqualLoudnessFn(double* magnitudes) {
    const Claim claim(*this);
    Weight(magnitudes);
}

void CFrequencyDataStore::SwapBuffers() {
    const Claim claim(*this);
    if (const State state = m_state.load(); state.WantsMerge()) {
        MergeMaxima(state.current);
    }
    Update([](State& state) { state = Published(state); });
}

void CFrequencyDataStore::Clear() {
    if (m_state.load().cleared) {
        return;
    }
    const Claim claim(*this);
    for (Buffer& buffer : m_buffers) {
        std::ranges::fill(buffer.power, 0.0);
        std::ranges::fill(buffer.bins, Complex<double>{});
    }
    Update([](State& state) { state.cleared = true; });
}

void CFrequencyDataStore::CopyFrom(CFrequencyDataStore* source) {
    if (!source || source == this || source->m_nLastBin != m_nLastBin) {
        return;
    }
    const Claim own(*this);
    const Claim theirs(*source);
    const int to = Update([](State& state) { state.cleared = state.flipPending = false; }).current;
    const int from = source->m_state.load().current;
    m_buffers[to].power = source->m_buffers[from].power;
    m_buffers[1 - to].power = source->m_buffers[1 - from].power;

    m_fDisplayGain = source->m_fDisplayGain.load();
    m_bWeightingEnabled = source->m_bWeightingEnabled.load();
    m_weightingType = source->m_weightingType.load();
    m_fWeightingSpan = source->m_fWeightingSpan.load();
}
