#pragma once

#include <algorithm>
#include <span>
#include <vector>

/// First in, first out, in a ring of fixed capacity. When it overflows, the oldest samples give way.
template <class T>
class SampleQueue {
public:
    explicit SampleQueue(int capacity) : m_ring(capacity) {}

    /// Leaves `zeros` samples of silence in the queue and nothing else.
    void Reset(int zeros) {
        Silence();
        m_nFront = 0;
        m_nCount = std::min(zeros, Capacity());
    }

    /// Zeroes the samples but keeps their number.
    void Silence() { std::ranges::fill(m_ring, T{}); }

    /// At most the capacity at a time.
    void Push(const T* samples, int count) {
        const int back = (m_nFront + m_nCount) % Capacity();
        const int beforeEnd = std::min(count, Capacity() - back);
        std::copy_n(samples, beforeEnd, m_ring.begin() + back);
        std::copy_n(samples + beforeEnd, count - beforeEnd, m_ring.begin());
        m_nCount += count;
        Drop(std::max(m_nCount - Capacity(), 0));
    }

    /// Takes out the oldest samples, as many as lie in one piece, up to `most`. Valid until the next `Push`.
    std::span<const T> Pop(int most) {
        const int count = std::max(std::min({most, m_nCount, Capacity() - m_nFront}), 0);
        const std::span<const T> oldest(m_ring.data() + m_nFront, count);
        Drop(count);
        return oldest;
    }

private:
    int Capacity() const { return static_cast<int>(m_ring.size()); }

    void Drop(int count) {
        m_nFront = (m_nFront + count) % Capacity();
        m_nCount -= count;
    }

    std::vector<T> m_ring;
    int m_nFront = 0;
    int m_nCount = 0;
};
