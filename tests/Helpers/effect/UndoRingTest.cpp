#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <random>
#include <set>
#include <utility>

#include "Helpers/effect/UndoRing.h"

namespace {

struct UndoRingTest : testing::Test {
    using Values = std::array<float, 8>;

    void Change(int id, float value) { ring.Record({id, std::exchange(values[id], value)}); }

    UndoRing ring;
    Values values{};
    const UndoRing::Exchange exchange = [this](int id, float value) {
        return std::exchange(values.at(id), value);
    };
};

TEST_F(UndoRingTest, TheNewest9999SingleChangesCanBeUndone) {
    for (int i = 1; i <= 10000; ++i) {
        Change(0, static_cast<float>(i));
        ring.EndStep();
    }
    for (int i = 0; i < 9999; ++i) {
        ASSERT_TRUE(ring.CanUndo());
        ring.Undo(exchange);
    }
    EXPECT_FALSE(ring.CanUndo());
    EXPECT_EQ(values[0], 1.0f);
}

TEST_F(UndoRingTest, AFullRingForgetsOnlyWholeSteps) {
    struct Step {
        Values before;
        int entries;
    };
    std::deque<Step> model;
    int entries = 0;
    std::mt19937 random(1);

    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 4000; ++i) {
            const Values before = values;
            std::set<int> touched;
            for (auto changes = 1 + random() % 6; changes > 0; --changes) {
                const int id = static_cast<int>(random() % values.size());
                Change(id, static_cast<float>(random()));
                touched.insert(id);
            }
            ring.EndStep();

            model.push_back({before, touched.size() == 1 ? 1 : static_cast<int>(touched.size()) + 2});
            for (entries += model.back().entries; entries > 9999; model.pop_front()) {
                entries -= model.front().entries;
            }
            ASSERT_EQ(ring.UndoEntries(), entries);
        }

        const Values newest = values;
        for (auto step = model.rbegin(); step != model.rend(); ++step) {
            ring.Undo(exchange);
            ASSERT_EQ(values, step->before);
        }
        ASSERT_FALSE(ring.CanUndo());
        for (const Step& step : model) {
            ASSERT_EQ(values, step.before);
            ring.Redo(exchange);
        }
        ASSERT_FALSE(ring.CanRedo());
        ASSERT_EQ(values, newest);
    }
}

}  // namespace
