#include <gtest/gtest.h>

#include "Helpers/base/Color.h"
#include "Helpers/base/Geometry.h"

namespace {

TEST(Geometry, OnlyIsInsideCountsTheRightAndBottomEdges) {
    const CRect rect{0, 0, 10, 10};
    const struct {
        CPoint point;
        bool pointInside, isInside;
    } cases[] = {
        {{0, 0}, true, true},   {{9, 9}, true, true},    {{10, 5}, false, true},
        {{5, 10}, false, true}, {{-1, 5}, false, false}, {{5, 11}, false, false},
    };
    for (const auto& [point, pointInside, isInside] : cases) {
        EXPECT_EQ(rect.pointInside(point), pointInside) << point.h << "," << point.v;
        EXPECT_EQ(point.isInside(rect), isInside) << point.h << "," << point.v;
    }
}

TEST(Geometry, BoundingIntersectsAndNeverInverts) {
    CRect rect{0, 0, 10, 10};
    rect.bound({5, -5, 20, 8});
    EXPECT_TRUE(rect == (CRect{5, 0, 10, 8}));
    rect.bound({20, 20, 30, 30});
    EXPECT_TRUE(rect == (CRect{20, 20, 20, 20}));
    EXPECT_TRUE(rect.isEmpty());
}

}  // namespace
