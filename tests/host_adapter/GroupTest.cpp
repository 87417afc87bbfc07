#include <gmock/gmock.h>

#include "host_adapter/DebugLog.h"
#include "host_adapter/Fixtures.h"

using testing::ElementsAre;

TEST(Group, DescribesTheMakerAndEveryFormatTwice) {
    CEffectGroup* group = nullptr;
    ASSERT_EQ(_PI_GetRoutineDescriptor()->open(&group), PlugInResult::Ok);
    EXPECT_EQ(group->Describe().manufacturerNames, "VEXMO Audio\nVEXMO\n");
    EXPECT_EQ(FourCCText(group->Describe().manufacturerId), "VXMA");
    EXPECT_THAT(group->Describe().properties, ElementsAre(14));

    ASSERT_EQ(group->Types().size(), 18u);
    for (int i = 0; i < 18; ++i) {
        const CEffectType& type = group->Types()[i];
        const CEffectType::Description& about = type.Describe();
        SCOPED_TRACE(FourCCText(type.typeId));
        const int row = i / 2;
        const bool realTime = i % 2 == 1;
        const std::vector<int32_t> options = realTime ? std::vector{61, 8, 48} : std::vector{61, 8};
        EXPECT_EQ(FourCCText(type.productId), "VXT3");
        EXPECT_EQ(type.category, 512);
        EXPECT_EQ(static_cast<int>(about.inputStem), row < 2 ? 0 : row - 1);
        EXPECT_EQ(static_cast<int>(about.outputStem), row < 2 ? row : row - 1);
        EXPECT_EQ(about.attributes.at(-1), 6);
        EXPECT_EQ(about.options, options);
        EXPECT_EQ(about.pageTableName, realTime ? "MonoPageTables" : "");
        EXPECT_EQ(dynamic_cast<CEffectProcessRTAS*>(group->CreateProcess(type, 44100).get()) != nullptr,
                  realTime);
    }
    _PI_GetRoutineDescriptor()->close(group);
}

TEST(Controls, OnlyOfflineProcessesHaveBypassAndGain) {
    EXPECT_TRUE(Instance("RTac")->Controls().empty());

    const Instance instance("ASac");
    ASSERT_EQ(instance->Controls().size(), 2u);
    EXPECT_EQ(FourCCText(instance->Controls()[instance->MasterBypassIndex() - 1].id), "bypa");

    double gain = -1;
    EXPECT_NE(instance->GetControlValue(2, &gain), PlugInResult::Ok);
    EXPECT_EQ(instance->GetControlValueOrDefault(2, &gain), PlugInResult::Ok);
    EXPECT_EQ(gain, 1.0);
    EXPECT_EQ(instance->SetControlValue(2, -5), PlugInResult::Ok);
    EXPECT_EQ(instance->GetControlValue(2, &gain), PlugInResult::Ok);
    EXPECT_EQ(gain, 0.0);
    EXPECT_NE(instance->SetControlValue(3, 0), PlugInResult::Ok);

    for (const int control : {1, 2, 3}) {
        EXPECT_EQ(instance->SetControlHighlight(control, true), PlugInResult::Ok);
    }
    EXPECT_TRUE(instance->Controls()[0].highlighted);
    EXPECT_FALSE(instance->Controls()[1].highlighted);
}

TEST(Meters, HoldFullScaleFlagClippingAndFallBack) {
    HostMeters meters;
    std::array<int32_t, 3> levels{};
    std::array<bool, 3> clips{};
    meters.newPeaks = {0.5f, 1.0f, 1.25f};
    EXPECT_TRUE(meters.Read(3, levels, clips));
    EXPECT_THAT(levels, ElementsAre(1 << 30, INT32_MAX, -1));
    EXPECT_THAT(clips, ElementsAre(false, false, true));

    EXPECT_FALSE(meters.Read(3, levels, clips));
    EXPECT_NEAR(levels[0] / 0x1p31, 0.35, 1e-6);
    EXPECT_NEAR(levels[2] / 0x1p31, 0.875, 1e-6);
}

TEST(DebugLog, LinesAreCutButAlwaysEnded) {
    setenv("VEXMO_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    DebugLogInt(-3);
    DebugLogFormat2("%s=%i", "a", 4);
    DebugLog(std::string(300, '%'));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "-3\r\na=4\r\n" + std::string(253, '%') + "\r\n");
    unsetenv("VEXMO_DEBUG");
}
