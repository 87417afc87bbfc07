#include <gmock/gmock.h>

#include <tuple>
#include <vector>

#include "sdk/AudioEffect.h"

namespace {

using Request = std::tuple<int, int32_t, intptr_t, float>;  // opcode, index, value, opt

std::vector<Request> g_requests;
VstTimeInfo g_time;

intptr_t Host(AEffect* effect, HostRequest request, int32_t index, intptr_t value, void*, float opt) {
    EXPECT_EQ(effect->object->getAeffect(), effect);
    g_requests.emplace_back(static_cast<int>(request), index, value, opt);
    return request == HostRequest::GetTime ? reinterpret_cast<intptr_t>(&g_time) : 1;
}

struct TinyEffect : AudioEffectX {
    explicit TinyEffect(HostCallback host) : AudioEffectX(host, 1, 2) {}
    using AudioEffectX::FloatToText;

    void processReplacing(float**, float**, int) override {}
    void setParameter(int, float value) override { lastValue = value; }
    bool IsParameterIndexInRange(int index) const override { return index < 2; }

    float lastValue = 0;
};

TEST(AudioEffect, TheHostHearsOfParametersInRangeOnly) {
    g_requests.clear();
    TinyEffect effect(Host);
    for (const int index : {1, 2}) {
        EXPECT_EQ(effect.beginEdit(index), index == 1);
        effect.setParameterAutomated(index, 0.25f * static_cast<float>(index));
        EXPECT_EQ(effect.endEdit(index), index == 1);
    }
    EXPECT_EQ(effect.lastValue, 0.5f);
    EXPECT_EQ(effect.getTimeInfo(2), &g_time);
    EXPECT_THAT(g_requests, testing::ElementsAre(Request{43, 1, 0, 0}, Request{0, 1, 0, 0.25f},
                                                 Request{44, 1, 0, 0}, Request{7, 0, 2, 0}));
}

TEST(AudioEffect, WithoutAHostEveryRequestIsDeclined) {
    TinyEffect effect(nullptr);
    EXPECT_FALSE(effect.beginEdit(0) || effect.ioChanged() || effect.updateDisplay());
    EXPECT_EQ(effect.canHostDo("anything"), 0);
    EXPECT_EQ(effect.getTimeInfo(2), nullptr);
}

TEST(AudioEffect, AnEffectDeletesItsEditorOnce) {
    struct CountedEditor : AEffEditor {
        CountedEditor(AudioEffect* owner, int& count) : AEffEditor(owner), deletions(count) {}
        ~CountedEditor() override { ++deletions; }
        int& deletions;
    };
    int deletions = 0;
    {
        TinyEffect effect(nullptr);
        effect.setEditor(new CountedEditor(&effect, deletions));
        effect.setEditor(effect.getEditor());
        EXPECT_EQ(deletions, 0);
        EXPECT_NE(effect.getAeffect()->flags & AEffect::kHasEditor, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(AudioEffect, ANumberIsCutToTheLimitAndToTheBuffer) {
    std::array<char, 32> text{};
    TinyEffect::FloatToText(123.5f, text, 8);
    EXPECT_STREQ(text.data(), "123.5000");
    TinyEffect::FloatToText(123.5f, std::span(text).first(3), 8);
    EXPECT_STREQ(text.data(), "12");
}

}  // namespace
