#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>
#include <vector>

#include "Helpers/dsp/DelayFilter.h"
#include "support/AllocationCounter.h"

using testing::ElementsAre;

namespace {

/// The line's answers to the samples `first` ... `last`.
template <class Line>
std::vector<float> Ramp(Line& line, int first, int last) {
    std::vector<float> out;
    for (int value = first; value <= last; ++value) {
        out.push_back(line.Process(static_cast<float>(value)));
    }
    return out;
}

TEST(DelayFilter, DelaysByWholeSamplesAcrossTheEndOfItsBuffer) {
    CDelayFilter<float> line(4, true);
    EXPECT_THAT(Ramp(line, 1, 6), ElementsAre(0, 0, 0, 0, 1, 2));
    EXPECT_THAT((std::array{line.ReadAt(0), line.ReadAt(3)}), ElementsAre(6, 3));
    line.SetDelay(1);
    EXPECT_THAT(Ramp(line, 7, 12), ElementsAre(6, 7, 8, 9, 10, 11));
    line.Clear();
    EXPECT_THAT(Ramp(line, 1, 2), ElementsAre(0, 1));
}

TEST(DelayFilter, DelayStaysBetweenZeroAndTheMaximum) {
    const auto check = [](auto line) {
        line.SetDelay(-3);
        EXPECT_THAT(Ramp(line, 1, 6), ElementsAre(1, 2, 3, 4, 5, 6));
        line.SetDelay(100000);
        EXPECT_THAT(Ramp(line, 7, 8), ElementsAre(3, 4));
    };
    check(CDelayFilter<float>(4, false));
    check(CFloatDelayFilter<float>(4, false));
}

TEST(DelayFilter, AFilledDelayHoldsInsteadOfReplaying) {
    for (int written = 8; written < 17; ++written) {
        CDelayFilter<float> line(8, false);
        line.SetDelay(2);
        Ramp(line, -written, 0);
        line.SetDelayFilled(5);
        EXPECT_THAT(Ramp(line, 1, 6), ElementsAre(-1, -1, -1, -1, 0, 1));
        line.SetDelayFilled(1000);
        EXPECT_THAT(Ramp(line, 7, 11), ElementsAre(2, 2, 2, 2, 3));
        line.SetDelayFilled(1);
        EXPECT_THAT(Ramp(line, 12, 13), ElementsAre(11, 12));
    }
}

TEST(DelayFilter, AssignmentCopiesTheHistoryWithoutAllocating) {
    CDelayFilter<float> source(4, true);
    CDelayFilter<float> copy(4, false);
    Ramp(source, 1, 6);
    const AllocationCounter allocations;
    copy = source;
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_THAT(Ramp(copy, 7, 8), ElementsAre(3, 4));
}

TEST(FloatDelayFilter, InterpolatesAParabolaExactly) {
    CFloatDelayFilter<double> line(7, false);
    line.SetDelay(2.25f);
    for (int i = 0; i < 30; ++i) {
        const double out = line.Process(i * i);
        if (i >= 4) {
            EXPECT_DOUBLE_EQ(out, (i - 2.25) * (i - 2.25));
        }
    }
}

TEST(FloatDelayFilter, APositionJustUnderZeroReadsTheStartOfTheBuffer) {
    CFloatDelayFilter<float> line(65536, false);
    line.SetDelay(std::nextafter(3.0f, 4.0f));
    const std::vector<float> out = Ramp(line, 1, 65545);
    for (int i = 65530; i < 65545; ++i) {
        EXPECT_NEAR(out[i], i + 1 - 3, 0.1);
    }
}

/// The lanes of each sample, one after the other.
template <class T>
std::vector<float> Flat(const std::vector<T>& samples) {
    std::vector<float> flat(samples.size() * sizeof(T) / sizeof(float));
    std::memcpy(flat.data(), samples.data(), flat.size() * sizeof(float));
    return flat;
}

// Also across the end of the buffer, at delays that reach the sample written with the read or nearly round,
// and for a line of channel pairs, which reads two frames at once from a delay of 4.
TEST(FloatDelayFilter, ARunGivesWhatSampleBySampleGives) {
    const auto check = [](auto sample, float delay) {
        using T = decltype(sample(0));
        constexpr int kMaximum = 300;
        CFloatDelayFilter<T> single(kMaximum, false);
        CFloatDelayFilter<T> run(kMaximum, false);
        single.SetDelay(delay);
        run.SetDelay(delay);
        std::vector<T> expected;
        std::vector<T> got;
        for (int done = 0; done < 1000;) {
            const int frames =
                1 + (done * 7) % 130;  // lengths that are no multiple of four, and longer chunks
            for (int i = 0; i < frames; ++i) {
                expected.push_back(single.Process(sample(done + i)));
            }
            run.ProcessRun(
                frames, [&](std::size_t i) { return sample(done + static_cast<int>(i)); },
                [&](std::size_t /*i*/, T value) { got.push_back(value); });
            done += frames;
        }
        EXPECT_EQ(Flat(got), Flat(expected)) << "delay " << delay << ", " << sizeof(T) << " bytes a sample";
    };
    const auto mono = [](int i) { return std::sin(0.37f * static_cast<float>(i)) + 0.001f * i; };
    const auto pair = [mono](int i) { return ChannelPair{mono(i), -0.5f * mono(i + 17)}; };
    for (const float delay :
         {0.0f, 1.5f, 2.9f, 3.0f, 3.5f, 4.0f, 57.3f, 123.456f, 296.9f, 297.0f, 299.5f, 300.0f}) {
        check(mono, delay);
        check(pair, delay);
    }
}

// A line of channel pairs reads two neighbouring frames with four loads where the places of a chunk follow
// one another inside the buffer. Runs that start at every place of a short buffer meet its end at every point
// of a chunk; the long line meets the place where a read position crosses 32768 and its rounding skips an
// index.
TEST(FloatDelayFilter, ARunOfPairsGivesWhatSampleBySampleGivesFromAnyPlace) {
    const auto check = [](int maximum, float delay, int start, int frames) {
        CFloatDelayFilter<ChannelPair> single(maximum, false);
        CFloatDelayFilter<ChannelPair> run(maximum, false);
        const auto sample = [](int i) {
            return ChannelPair{std::sin(0.37f * static_cast<float>(i)), 0.001f * static_cast<float>(i)};
        };
        for (CFloatDelayFilter<ChannelPair>* line : {&single, &run}) {
            line->SetDelay(delay);
            for (int i = 0; i < start; ++i) {
                line->Process(sample(i));
            }
        }
        std::vector<ChannelPair> expected;
        std::vector<ChannelPair> got;
        for (int i = start; i < start + frames; ++i) {
            expected.push_back(single.Process(sample(i)));
        }
        run.ProcessRun(
            frames, [&](std::size_t i) { return sample(start + static_cast<int>(i)); },
            [&](std::size_t /*i*/, ChannelPair value) { got.push_back(value); });
        return Flat(got) == Flat(expected);
    };
    constexpr int kShort = 80;
    for (const float delay : {4.0f, 5.5f, 9.75f}) {
        for (int start = 0; start <= kShort; ++start) {
            EXPECT_TRUE(check(kShort, delay, start, 64)) << "delay " << delay << " from " << start;
        }
    }
    // At a delay of 4 + 3/2048 the place after 32767.9985 rounds to 32769.
    EXPECT_TRUE(check(65536, 4.00146484375f, 32700, 128));
}

// Up to the longest run that the delay allows, starting anywhere in the buffer.
TEST(DelayFilter, ARunWrittenWholeReadsBackAsSampleBySample) {
    constexpr int kMaximum = 20;
    for (const int delay : {0, 1, 7, 20}) {
        for (int start = 0; start <= kMaximum; ++start) {
            const int frames = kMaximum + 1 - delay;
            CDelayFilter<float> single(kMaximum, false);
            CDelayFilter<float> run(kMaximum, false);
            std::vector<float> samples(start + frames);
            std::iota(samples.begin(), samples.end(), 1.0f);
            for (CDelayFilter<float>* line : {&single, &run}) {
                line->SetDelay(delay);
                for (int i = 0; i < start; ++i) {
                    line->Write(samples[i]);
                }
            }
            std::vector<float> expected;
            for (int i = start; i < start + frames; ++i) {
                expected.push_back(single.Process(samples[i]));
            }
            run.WriteRun(std::span(samples).subspan(start));
            std::vector<float> got(frames);
            run.ReadBack(delay, got);
            EXPECT_EQ(got, expected) << "delay " << delay << " from " << start;
            EXPECT_EQ(run.Process(0.5f), single.Process(0.5f));
        }
    }
}

TEST(DelayFilter, ACursorGoesOnWhereTheLineStandsAndLeavesItThere) {
    CDelayFilter<float> line(4, false);
    CDelayFilter<float> alone(4, false);
    for (CDelayFilter<float>* each : {&line, &alone}) {
        each->SetDelay(3);
        Ramp(*each, 1, 3);
    }
    std::vector<float> out;
    {
        CDelayFilter<float>::Cursor cursor(line);
        for (int value = 4; value <= 9; ++value) {
            out.push_back(cursor.Process(static_cast<float>(value)));
        }
    }
    EXPECT_EQ(out, Ramp(alone, 4, 9));
    EXPECT_EQ(Ramp(line, 10, 12), Ramp(alone, 10, 12));
}

}  // namespace
