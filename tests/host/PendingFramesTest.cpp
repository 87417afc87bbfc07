#include <gtest/gtest.h>

#include <numeric>

#include "host/readers/PendingFrames.h"

// A decoder's pieces come out whole and in order in reads of any size, gaps as silence, and what it holds
// back is handed on only where it stops holding it back before the end.
TEST(PendingFrames, HandOnEveryPieceInOrderInAnyAmountsButWhatIsHeldBackAtTheEnd) {
    constexpr int kChannels = 2;
    for (const bool releasedAtTheEnd : {false, true}) {
        SCOPED_TRACE(releasedAtTheEnd);
        PendingFrames pending(kChannels);
        int pieces = 0;
        float next = 1;
        std::vector<float> expected;
        size_t heldBack = 6;  // the last three frames, until the end
        const auto refill = [&] {
            if (pieces == 5) {
                heldBack = releasedAtTheEnd ? 0 : heldBack;
                return false;
            }
            if (++pieces == 3) {
                pending.AppendSilence(4);
                expected.insert(expected.end(), 4 * kChannels, 0.0f);
            }
            std::vector<float> piece(2 * kChannels * pieces);
            std::iota(piece.begin(), piece.end(), next);
            next += static_cast<float>(piece.size());
            expected.insert(expected.end(), piece.begin(), piece.end());
            pending.Append(std::move(piece));
            return true;
        };
        std::vector<float> read;
        std::vector<float> buffer(3 * kChannels + 1);  // a whole number of frames is used
        while (const int64_t frames = pending.Fill(buffer, refill, [&] { return heldBack; })) {
            EXPECT_LE(frames, 3);
            read.insert(read.end(), buffer.begin(), buffer.begin() + frames * kChannels);
        }
        if (!releasedAtTheEnd) {
            expected.resize(expected.size() - heldBack);
        }
        EXPECT_EQ(read, expected);
        EXPECT_EQ(pending.Fill(buffer, refill), 0) << "nothing more after the end";
    }
}
