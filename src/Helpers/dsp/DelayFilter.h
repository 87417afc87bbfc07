#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "Helpers/base/Numeric.h"
#include "Helpers/dsp/ChannelPair.h"

/// The circular history that both delay lines read from. It allocates only when it is built; assigning one
/// line to another of the same maximum copies the whole state in place.
template <class T>
class DelayBuffer {
public:
    int GetMaximumDelay() const { return m_nMaximum; }

    void Clear() {
        std::ranges::fill(m_samples, T{});
        m_nPosition = 0;
    }

    void Write(T sample) {
        m_nPosition = After(m_nPosition);
        m_samples[m_nPosition] = sample;
    }

    /// `Write` for each sample in turn.
    void WriteRun(std::span<const T> samples) {
        for (std::size_t done = 0; done < samples.size();) {
            const int start = After(m_nPosition);
            const auto count =
                std::min(samples.size() - done, static_cast<std::size_t>(m_nMaximum + 1 - start));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(done), count,
                        m_samples.begin() + start);
            m_nPosition = start + static_cast<int>(count) - 1;
            done += count;
        }
    }

protected:
    explicit DelayBuffer(int maximumDelay)
        : m_nMaximum(std::max(maximumDelay, 0)), m_samples(m_nMaximum + 1) {}

    int After(int index) const { return index < m_nMaximum ? index + 1 : 0; }
    int Before(int index, int steps) const { return index - steps + (index < steps ? m_nMaximum + 1 : 0); }

    int m_nMaximum;
    int m_nPosition = 0;  ///< of the sample written last
    std::vector<T> m_samples;
};

/// Delays by a whole number of samples. For each sample, `Write` and then `Read`.
template <class T>
class CDelayFilter : public DelayBuffer<T> {
public:
    CDelayFilter(int maximumDelay, bool startAtMaximum)
        : DelayBuffer<T>(maximumDelay), m_nDelay(startAtMaximum ? this->m_nMaximum : 0) {}

    int GetDelay() const { return m_nDelay; }

    /// Limited to 0 ... the maximum.
    void SetDelay(int delay) { m_nDelay = Limit(delay, 0, this->m_nMaximum); }

    /// Like `SetDelay`, but a longer delay holds the sample that was due next instead of replaying history.
    void SetDelayFilled(int delay) {
        const int shorter = m_nDelay;
        SetDelay(delay);
        const int next = this->After(this->m_nPosition);
        const T held = this->m_samples[this->Before(next, shorter)];
        for (int age = shorter + 1; age <= m_nDelay; ++age) {
            this->m_samples[this->Before(next, age)] = held;
        }
    }

    /// A delay of 0 gives the sample just written.
    T Read() const { return ReadAt(m_nDelay); }

    /// Reads at another delay, from 0 to the maximum, as a second line that holds the same samples would.
    T ReadAt(int delay) const { return this->m_samples[this->Before(this->m_nPosition, delay)]; }

    T Process(T sample) {
        this->Write(sample);
        return Read();
    }

    /// What `ReadAt(delay)` gave just after each of the last `out.size()` writes. The writes after each must
    /// have left its sample in place: `delay + out.size()` is at most the maximum + 1.
    void ReadBack(int delay, std::span<T> out) const {
        const auto length = static_cast<std::size_t>(this->m_nMaximum) + 1;
        const auto start = static_cast<std::size_t>(
            this->Before(this->m_nPosition, delay + static_cast<int>(out.size()) - 1));
        const std::size_t first = std::min(out.size(), length - start);
        std::copy_n(this->m_samples.begin() + static_cast<std::ptrdiff_t>(start), first, out.begin());
        std::copy_n(this->m_samples.begin(), out.size() - first,
                    out.begin() + static_cast<std::ptrdiff_t>(first));
    }

    /// Works through a run as `Process` does, with its place in the line in a local: a loop that calls it
    /// keeps the place in a register. The line takes the place back when the cursor ends.
    class Cursor {
    public:
        explicit Cursor(CDelayFilter& line)
            : m_line(line),
              m_pSamples(line.m_samples.data()),
              m_nPosition(line.m_nPosition),
              m_nLast(line.m_nMaximum),
              m_nDelay(line.m_nDelay) {}
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        ~Cursor() { m_line.m_nPosition = m_nPosition; }

        T Process(T sample) {
            m_nPosition = m_nPosition < m_nLast ? m_nPosition + 1 : 0;
            m_pSamples[m_nPosition] = sample;
            return m_pSamples[m_nPosition - m_nDelay + (m_nPosition < m_nDelay ? m_nLast + 1 : 0)];
        }

    private:
        CDelayFilter& m_line;
        T* m_pSamples;
        int m_nPosition;
        int m_nLast;
        int m_nDelay;
    };

private:
    int m_nDelay;
};

/// Delays by a fractional number of samples, with four-point Hermite interpolation. For each sample, `Write`
/// and then `Read`.
template <class T>
class CFloatDelayFilter : public DelayBuffer<T> {
public:
    CFloatDelayFilter(int maximumDelay, bool startAtMaximum)
        : DelayBuffer<T>(maximumDelay), m_fDelay(startAtMaximum ? static_cast<float>(this->m_nMaximum) : 0) {}

    float GetDelay() const { return m_fDelay; }

    /// Limited to 0 ... the maximum.
    void SetDelay(float delay) { m_fDelay = Limit(delay, 0.0f, static_cast<float>(this->m_nMaximum)); }

    T Read() const {
        float position = static_cast<float>(this->m_nPosition) - m_fDelay;
        if (position < 0) {
            position += static_cast<float>(this->m_nMaximum + 1);
        }
        const int whole = static_cast<int>(position);
        // A position just under 0 rounds up to the length of the buffer, which is its start again.
        const int index = whole > this->m_nMaximum ? 0 : whole;
        const int next = this->After(index);
        const std::vector<T>& x = this->m_samples;
        return Hermite(x[this->Before(index, 1)], x[index], x[next], x[this->After(next)],
                       position - static_cast<float>(whole));
    }

    T Process(T sample) {
        this->Write(sample);
        return Read();
    }

    /// `Process` for each sample of a run: `write(i)` gives sample i of `frames`, and `read(i, value)`, which
    /// always comes after it, takes what `Read` gives just after the sample is written. Where the read cannot
    /// reach the sample written with it, it comes first, from places found four at a time, so that it never
    /// waits for the write. A line of channel pairs reads two frames at once where neither read can reach the
    /// first of the two writes, and loads the neighbours of both at once where they follow one another.
    template <class Writer, class Reader>
    void ProcessRun(std::size_t frames, Writer write, Reader read) {
        constexpr float kNeighbours = 3;
        if (!(m_fDelay >= kNeighbours && m_fDelay <= static_cast<float>(this->m_nMaximum) - kNeighbours)) {
            for (std::size_t i = 0; i < frames; ++i) {
                read(i, Process(write(i)));
            }
            return;
        }
        const bool twoAtOnce = std::is_same_v<T, ChannelPair> && m_fDelay >= kNeighbours + 1;
        Places places;
        for (std::size_t done = 0; done < frames; done += kChunkFrames) {
            const std::size_t count = std::min(kChunkFrames, frames - done);
            FindPlaces(places, count);
            std::size_t i = 0;
            if constexpr (std::is_same_v<T, ChannelPair>) {
                if (twoAtOnce) {
                    i = FollowOneAnother(places, count) ? RunNeighbours(places, count, done, write, read)
                                                        : RunTwoAtOnce(places, count, done, write, read);
                }
            }
            for (; i < count; ++i) {
                const T late = ReadAt(places, i);
                this->Write(write(done + i));
                read(done + i, late);
            }
        }
    }

private:
    static constexpr std::size_t kChunkFrames = 64;
    static constexpr int kWidth = 4;

    /// Where `Read` finds each sample: the neighbour before it, and how far past it.
    struct Places {
        std::array<int, kChunkFrames> indices;
        std::array<float, kChunkFrames> fractions;
        bool oneAfterAnother = false;  ///< each index is the one before it plus one
    };

    /// The places of the next `count` reads, one after each of the next writes: four at a time, each lane as
    /// `Read` finds it.
    void FindPlaces(Places& places, std::size_t count) const {
        using Floats [[gnu::vector_size(kWidth * sizeof(float))]] = float;
        using Ints [[gnu::vector_size(kWidth * sizeof(int))]] = int;
        static_assert(kChunkFrames % kWidth == 0);
        const int last = this->m_nMaximum;
        const auto length = static_cast<float>(last + 1);
        const Ints lanes{0, 1, 2, 3};
        Ints written = lanes + 1 + this->m_nPosition;
        Ints first{};
        Ints drift{};
        for (std::size_t i = 0; i < count; i += kWidth) {
            written = written > last ? written - (last + 1) : written;
            const Floats unwrapped = __builtin_convertvector(written, Floats) - m_fDelay;
            const Floats position = unwrapped < 0 ? unwrapped + length : unwrapped;
            const Ints whole = __builtin_convertvector(position, Ints);
            const Ints index = whole > last ? 0 : whole;
            const Floats fraction = position - __builtin_convertvector(whole, Floats);
            std::memcpy(&places.indices[i], &index, sizeof(index));
            std::memcpy(&places.fractions[i], &fraction, sizeof(fraction));
            written += kWidth;
            // Each index, less its distance from the first, is the first.
            const Ints relative = index - (lanes + static_cast<int>(i));
            if (i == 0) {
                first = Ints{} + relative[0];
            }
            drift |= relative ^ first;
        }
        places.oneAfterAnother = (drift[0] | drift[1] | drift[2] | drift[3]) == 0;
    }

    /// True where the reads of a chunk find their neighbours one after the other, and all inside the line.
    bool FollowOneAnother(const Places& places, std::size_t count) const {
        const int first = places.indices[0];
        return places.oneAfterAnother && first >= 1 &&
               first + static_cast<int>(count) + 1 <= this->m_nMaximum;
    }

    /// The pairs of frames of a chunk, where `FollowOneAnother` holds: the neighbours of two reads lie side
    /// by side in the line, so each of them comes in one load. Answers how many frames are done.
    template <class Writer, class Reader>
    std::size_t RunNeighbours(const Places& places, std::size_t count, std::size_t done, Writer& write,
                              Reader& read)
        requires std::is_same_v<T, ChannelPair>
    {
        using Frames [[gnu::vector_size(4 * sizeof(float))]] = float;
        T* const x = this->m_samples.data();
        const T* const windows = x + places.indices[0] - 1;
        const auto at = [&](std::size_t offset) {
            Frames both;
            std::memcpy(&both, windows + offset, sizeof(both));
            return both;
        };
        const int last = this->m_nMaximum;
        int position = this->m_nPosition;
        std::size_t i = 0;
        for (; i + 2 <= count; i += 2) {
            const float t0 = places.fractions[i];
            const float t1 = places.fractions[i + 1];
            const Frames late = Hermite(at(i), at(i + 1), at(i + 2), at(i + 3), Frames{t0, t0, t1, t1});
            position = position < last ? position + 1 : 0;
            x[position] = write(done + i);
            read(done + i, __builtin_shufflevector(late, late, 0, 1));
            position = position < last ? position + 1 : 0;
            x[position] = write(done + i + 1);
            read(done + i + 1, __builtin_shufflevector(late, late, 2, 3));
        }
        this->m_nPosition = position;
        return i;
    }

    /// The pairs of frames of a chunk, two reads side by side. Answers how many frames are done.
    template <class Writer, class Reader>
    std::size_t RunTwoAtOnce(const Places& places, std::size_t count, std::size_t done, Writer& write,
                             Reader& read)
        requires std::is_same_v<T, ChannelPair>
    {
        std::size_t i = 0;
        for (; i + 2 <= count; i += 2) {
            const auto [first, second] = ReadTwoAt(places, i);
            this->Write(write(done + i));
            read(done + i, first);
            this->Write(write(done + i + 1));
            read(done + i + 1, second);
        }
        return i;
    }

    /// What `Read` gives at place `i`.
    [[gnu::always_inline]] T ReadAt(const Places& places, std::size_t i) const {
        const T* const x = this->m_samples.data();
        const int index = places.indices[i];
        const float fraction = places.fractions[i];
        return index > 0 && index + 2 <= this->m_nMaximum
                   ? Hermite(x[index - 1], x[index], x[index + 1], x[index + 2], fraction)
                   : ReadAcrossTheEnd(index, fraction);
    }

    /// The same where the neighbours wrap round; rare, so kept out of the loops.
    [[gnu::noinline]] T ReadAcrossTheEnd(int index, float fraction) const {
        const T* const x = this->m_samples.data();
        return Hermite(x[this->Before(index, 1)], x[index], x[this->After(index)],
                       x[this->After(this->After(index))], fraction);
    }

    /// The same at places `i` and `i + 1`: where neither wraps, the two frames side by side in one vector,
    /// each lane worked out as alone.
    [[gnu::always_inline]] std::pair<T, T> ReadTwoAt(const Places& places, std::size_t i) const
        requires std::is_same_v<T, ChannelPair>
    {
        using Frames [[gnu::vector_size(4 * sizeof(float))]] = float;
        const T* const x = this->m_samples.data();
        const int first = places.indices[i];
        const int second = places.indices[i + 1];
        if (std::min(first, second) <= 0 || std::max(first, second) + 2 > this->m_nMaximum) {
            return {ReadAt(places, i), ReadAt(places, i + 1)};
        }
        const auto at = [&](int offset) {
            return __builtin_shufflevector(x[first + offset], x[second + offset], 0, 1, 2, 3);
        };
        const float t0 = places.fractions[i];
        const float t1 = places.fractions[i + 1];
        const Frames late = Hermite(at(-1), at(0), at(1), at(2), Frames{t0, t0, t1, t1});
        return {__builtin_shufflevector(late, late, 0, 1), __builtin_shufflevector(late, late, 2, 3)};
    }

    /// The curve through four neighbours, at the fraction `t` of the way from `x0` to `x1`.
    template <class V, class F>
    static V Hermite(V xm1, V x0, V x1, V x2, F t) {
        const V c1 = 0.5f * (x1 - xm1);
        const V c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
        const V c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
        return ((c3 * t + c2) * t + c1) * t + x0;
    }

    float m_fDelay;
};
