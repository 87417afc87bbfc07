#include <gtest/gtest.h>

#include <vector>

#include "toolkit/PixelFormat.h"

using platform::Acceleration;
using platform::PixelFormat;
using VXUI::ChooseBestPixelFormat;

namespace {

constexpr PixelFormat kIdeal{1, true, true, true, true, 16, 16, Acceleration::Hardware};

TEST(PixelFormat, AnyLesserFlawIsPreferredToAGreaterOne) {
    using Flaw = void (*)(PixelFormat&);
    const std::vector<Flaw> worstFirst = {
        [](PixelFormat& format) { format.rgba = false; },
        [](PixelFormat& format) { format.depthBits = 0; },
        [](PixelFormat& format) { format.doubleBuffered = false; },
        [](PixelFormat& format) { format.acceleration = Acceleration::Software; },
        [](PixelFormat& format) { format.depthBits = 24; },
        [](PixelFormat& format) { format.colorBits = 8; },
        [](PixelFormat& format) { format.colorBits = 32; },
        [](PixelFormat& format) { format.acceleration = Acceleration::Driver; },
        [](PixelFormat& format) { format.stereo = false; },
        [](PixelFormat&) {},
    };
    for (size_t i = 1; i < worstFirst.size(); ++i) {
        std::vector formats{kIdeal, kIdeal};
        formats[1].id = 2;
        worstFirst[i](formats[0]);
        worstFirst[i - 1](formats[1]);
        EXPECT_EQ(ChooseBestPixelFormat(formats, {.doubleBuffered = true})->id, 1) << i;
    }
}

TEST(PixelFormat, OfEqualsTheLaterIsChosenHoweverPoor) {
    EXPECT_EQ(ChooseBestPixelFormat(std::vector<PixelFormat>{{.id = 1}, {.id = 2}}, {})->id, 2);
    EXPECT_FALSE(ChooseBestPixelFormat({}, {}));
}

}  // namespace
