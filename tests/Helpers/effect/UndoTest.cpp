#include <random>

#include "ProbeEffect.h"

namespace {

using testing::ElementsAre;
using testing::Pair;
using enum ProbeEffect::Param;
using Undo = EffectTest;

TEST_F(Undo, OneDragIsOneStepAndTheButtonsActOnPress) {
    effect.setParameter(kGain, 0.2f);
    effect.beginEdit(kGain);
    for (const float value : {0.3f, 0.5f, 0.8f}) {
        effect.SetParamAndNotify(kGain, value);
    }
    EXPECT_TRUE(effect.IsUndoGroupOpen());
    effect.endEdit(kGain);
    host.automation.clear();

    for (const auto& [button, expected] : {std::pair{kUndoTag, 0.2f}, {kRedoTag, 0.8f}}) {
        effect.beginEdit(button);
        EXPECT_EQ(effect.getParameter(kGain), expected);
        EXPECT_TRUE(effect.IsUndoRedoHeld());
        EXPECT_FALSE(effect.IsUndoGroupOpen());
        effect.endEdit(button);
        EXPECT_FALSE(effect.IsUndoRedoHeld());
    }
    EXPECT_THAT(host.automation, ElementsAre(Pair(kGain, 0.2f), Pair(kGain, 0.8f)));
}

TEST_F(Undo, ReactionsCannotAlterWhatIsRestored) {
    effect.setParameter(kGain, 0.5f);
    effect.onChanged = [&](int id) {
        if (id == kGain) {
            effect.SetParamAndNotify(kTone, 1.0f);
        }
    };
    effect.Undo();
    EXPECT_EQ(effect.getParameter(kTone), 0.0f);
    EXPECT_TRUE(effect.CanRedo());
}

TEST_F(Undo, AProductChoosesWhatIsRecorded) {
    effect.notUndoable = kGain;
    effect.setParameter(kGain, 0.25f);
    effect.setParameter(ProbeEffect::kOption, 1.0f);
    effect.StoreUndoPoint(kUndoTag, 0.0f);
    EXPECT_FALSE(effect.CanUndo());

    effect.LoadFactoryPreset(0);
    effect.StoreUndoPoint(kTone, 0.75f);
    effect.Undo();
    effect.Undo();
    EXPECT_EQ(effect.getParameter(kGain), 0.5f);
    EXPECT_EQ(effect.getParameter(kTone), 0.75f);
    EXPECT_EQ(effect.getParameter(kLow), 0.0f);
}

/// Undo by snapshots of the audible half.
class HistoryModel {
public:
    using Setting = std::vector<float>;

    void Changed(const Setting& before) {
        if (!m_bGrowing) {
            Current().undo.push_back(before);
        }
        Current().redo.clear();
        m_bGrowing = m_bInGesture;
    }
    void Gesture(bool begins) {
        m_bInGesture = begins;
        m_bGrowing = m_bGrowing && begins;
    }
    /// Answers the setting to expect.
    Setting Replay(bool undo, Setting now) {
        auto& from = undo ? Current().undo : Current().redo;
        if (!from.empty()) {
            (undo ? Current().redo : Current().undo).push_back(std::exchange(now, from.back()));
            from.pop_back();
            m_bGrowing = false;
        }
        return now;
    }
    void Switch() {
        std::swap(m_halves[0], m_halves[1]);
        m_bGrowing = false;
    }
    void Copy() { m_halves[1] = m_halves[0]; }
    void Clear() {
        m_halves = {};
        m_bGrowing = false;
    }
    bool CanUndo() { return !Current().undo.empty(); }
    bool CanRedo() { return !Current().redo.empty(); }

private:
    struct History {
        std::vector<Setting> undo;
        std::vector<Setting> redo;
    };
    History& Current() { return m_halves[0]; }

    std::array<History, 2> m_halves;
    bool m_bInGesture = false;
    bool m_bGrowing = false;
};

TEST_F(Undo, OneUndoTakesBackOneGestureWhateverHappensInsideIt) {
    ProbeEffect subject;
    HistoryModel model;
    std::mt19937 random(2);
    const auto audible = [&] {
        std::vector<float> values = subject.Values();
        values.resize(kHalf);
        return values;
    };

    for (int turn = 0; turn < 50000; ++turn) {
        const auto before = audible();
        const auto roll = random() % 200;
        if (roll < 70) {
            const int id = static_cast<int>(random() % kHalf);
            const float value = static_cast<float>(random() % 5) / 4;
            subject.SetParamAndNotify(id, value);
            if (value != before[id] || audible() != before) {
                model.Changed(before);
            }
        } else if (roll < 110) {
            const bool begins = roll < 90;  // unpaired on purpose
            begins ? subject.beginEdit(kGain) : subject.endEdit(kGain);
            model.Gesture(begins);
        } else if (roll < 180) {
            const bool undo = roll < 150;
            undo ? subject.Undo() : subject.Redo();
            ASSERT_EQ(audible(), model.Replay(undo, before)) << turn;
        } else if (roll < 193) {
            subject.SwitchABProgram();
            model.Switch();
        } else if (roll < 199) {
            subject.CopyAtoB();
            model.Copy();
        } else {
            subject.NextProgram();
            model.Clear();
        }
        ASSERT_EQ(subject.CanUndo(), model.CanUndo()) << turn;
        ASSERT_EQ(subject.CanRedo(), model.CanRedo()) << turn;
    }
}

TEST_F(Undo, AnotherThreadsChangeDuringAnUndoIsKeptAndRecorded) {
    ProbeEffect subject;
    subject.setParameter(kGain, 0.5f);
    subject.onChanged = [&](int id) {
        if (id == kGain) {  // would also hang if a lock were held
            std::thread([&] { subject.SetParamAndNotify(kTone, 0.75f); }).join();
        }
    };
    subject.Undo();
    EXPECT_EQ(subject.getParameter(kGain), 0.0f);
    EXPECT_EQ(subject.getParameter(kTone), 0.75f);

    subject.Undo();
    EXPECT_EQ(subject.getParameter(kTone), 0.0f);
    EXPECT_FALSE(subject.CanUndo());
}

TEST_F(Undo, TheHistoryLeadsBackToTheStartAfterThreadsHaveRaced) {
    ProbeEffect subject;
    const std::vector<float> start = subject.Values();
    {
        const std::jthread audio([&] {
            for (int i = 0; i < 1000; ++i) {
                subject.SetParamAndNotify(kGain, static_cast<float>(i) / 1000);
            }
        });
        for (int i = 0; i < 500; ++i) {
            subject.beginEdit(kLow);
            subject.SetParamAndNotify(kLow, static_cast<float>(i % 4) / 4);
            subject.SetParamAndNotify(kSoloLeft + i % 2, 1.0f);
            subject.endEdit(kLow);
            subject.Undo();
            i % 3 == 0 ? subject.Undo() : subject.Redo();
        }
    }
    while (subject.CanUndo()) {
        subject.Undo();
    }
    EXPECT_EQ(subject.Values(), start);
}

TEST_F(Undo, NamesStayWholeWhileEveryThreadDoesEverything) {
    ProbeEffect subject;
    const auto repeat = [](auto work) {
        return std::jthread([work] {
            for (int i = 0; i < 300; ++i) {
                work(i);
            }
        });
    };
    const std::array threads{
        repeat([&](int i) { subject.SetParamAndNotify(i % kHalf, static_cast<float>(i % 5) / 4); }),
        repeat([&](int i) {
            subject.setProgram(i % 2);
            subject.setProgramName(i % 3 == 0 ? "aaaaaaaaaaaaaaaa" : "bb");
            subject.SwitchABProgram();
        }),
        repeat([&](int) {
            subject.LoadFactoryPreset(0);
            subject.CopyAtoB();
            subject.Undo();
            subject.Redo();
            EXPECT_THAT(subject.Name(0), testing::AnyOf("Bass", "Factory treble", "aaaaaaaaaaaaaaaa", "bb"));
        }),
    };
}

}  // namespace
