#include "Helpers/dsp/FFT.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

/// FFTW has one set of names for each precision.
template <class T>
struct Fftw;

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    using Bin = fftwf_complex;
    static constexpr auto PlanForward = fftwf_plan_dft_r2c_1d;
    static constexpr auto PlanBackward = fftwf_plan_dft_c2r_1d;
    static constexpr auto Forward = fftwf_execute_dft_r2c;
    static constexpr auto Backward = fftwf_execute_dft_c2r;
    static constexpr auto AlignmentOf = fftwf_alignment_of;
    static constexpr auto Destroy = fftwf_destroy_plan;
    static constexpr auto Cleanup = fftwf_cleanup;
};

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    using Bin = fftw_complex;
    static constexpr auto PlanForward = fftw_plan_dft_r2c_1d;
    static constexpr auto PlanBackward = fftw_plan_dft_c2r_1d;
    static constexpr auto Forward = fftw_execute_dft_r2c;
    static constexpr auto Backward = fftw_execute_dft_c2r;
    static constexpr auto AlignmentOf = fftw_alignment_of;
    static constexpr auto Destroy = fftw_destroy_plan;
    static constexpr auto Cleanup = fftw_cleanup;
};

/// An estimated plan is made at once and rounds the same way in every session. A plan that buffers would
/// allocate each time it runs.
constexpr unsigned kPlanFlags = FFTW_ESTIMATE | FFTW_NO_BUFFERING;

/// Only running a plan is thread-safe in FFTW.
std::mutex g_plannerMutex;

}  // namespace

/// The two plans of one length, with the arrays that they were made for.
template <class T>
class FftTransform<T>::Plans {
public:
    explicit Plans(int length) : m_samples(length), m_bins(2 * (length / 2 + 1)) {
        const std::scoped_lock lock(g_plannerMutex);
        m_pForward = Api::PlanForward(length, m_samples.data(), AsBins(m_bins.data()), kPlanFlags);
        m_pBackward = Api::PlanBackward(length, AsBins(m_bins.data()), m_samples.data(), kPlanFlags);
        ++s_nAlive;
    }

    ~Plans() {
        const std::scoped_lock lock(g_plannerMutex);
        Api::Destroy(m_pForward);
        Api::Destroy(m_pBackward);
        // The planner's tables would be lost when the library is unloaded. They are ours alone to free,
        // because FFTW is linked in privately.
        if (--s_nAlive == 0) {
            Api::Cleanup();
        }
    }

    Plans(const Plans&) = delete;
    Plans& operator=(const Plans&) = delete;

    bool IsComplete() const { return m_pForward && m_pBackward; }

    void Forward(T* bins, const T* samples) {
        T* in = Usable(const_cast<T*>(samples), m_samples);  // a forward plan only reads its input
        T* out = Usable(bins, m_bins);
        if (in != samples) {
            std::copy_n(samples, m_samples.size(), in);
        }
        Api::Forward(m_pForward, in, AsBins(out));
        if (out != bins) {
            std::ranges::copy(m_bins, bins);
        }
    }

    void Backward(const T* bins, T* samples) {
        // A backward plan overwrites its input, so it gets a copy, which is scaled on the way.
        const T scale = T(1) / static_cast<T>(m_samples.size());
        const std::size_t count = m_bins.size();
        T* in = m_bins.data();
#pragma omp simd
        for (std::size_t i = 0; i < count; ++i) {
            in[i] = bins[i] * scale;
        }
        T* out = Usable(samples, m_samples);
        Api::Backward(m_pBackward, AsBins(in), out);
        if (out != samples) {
            std::ranges::copy(m_samples, samples);
        }
    }

private:
    using Api = Fftw<T>;

    static typename Api::Bin* AsBins(T* values) { return reinterpret_cast<typename Api::Bin*>(values); }

    /// A plan runs on the caller's array only if that is aligned like the one it was made for.
    static T* Usable(T* callers, std::vector<T>& own) {
        return Api::AlignmentOf(callers) == Api::AlignmentOf(own.data()) ? callers : own.data();
    }

    static inline int s_nAlive = 0;  ///< under the planner's mutex

    std::vector<T> m_samples;
    std::vector<T> m_bins;  ///< real and imaginary parts in turn
    typename Api::Plan m_pForward = nullptr;
    typename Api::Plan m_pBackward = nullptr;
};

template <class T>
FftTransform<T>::FftTransform(int length) {
    Create(length);
}

template <class T>
FftTransform<T>::~FftTransform() = default;

template <class T>
bool FftTransform<T>::Create(int length) {
    m_pPlans = length > 0 ? std::make_unique<Plans>(length) : nullptr;
    if (m_pPlans && !m_pPlans->IsComplete()) {
        Free();
    }
    return m_pPlans != nullptr;
}

template <class T>
void FftTransform<T>::Free() {
    m_pPlans.reset();
}

template <class T>
bool FftTransform<T>::Forward(Complex<T>* spectrum, const T* samples) {
    if (m_pPlans) {
        m_pPlans->Forward(reinterpret_cast<T*>(spectrum), samples);
    }
    return m_pPlans != nullptr;
}

template <class T>
bool FftTransform<T>::Backward(const Complex<T>* spectrum, T* samples) {
    if (m_pPlans) {
        m_pPlans->Backward(reinterpret_cast<const T*>(spectrum), samples);
    }
    return m_pPlans != nullptr;
}

template class FftTransform<float>;
template class FftTransform<double>;
