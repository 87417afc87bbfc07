#include "support/EditorRig.h"

namespace {

constexpr int kHotlinkFromBottom = 45;
constexpr int kBackTopMargin = 40;

CRect Corner(CPoint windowSize, int fromRight) {
    constexpr int kSize = TestEditor::kCornerSize;
    return CRect::At(windowSize - CPoint{kSize * fromRight, kSize}, kSize, kSize);
}

template <class Hook, class... Args>
void Run(const Hook& hook, Args... args) {
    if (hook) {
        hook(args...);
    }
}

}  // namespace

TestEditor::TestEditor(AudioEffect* owner, CPoint windowSize)
    : FlipEditor(owner, kBackgroundId, kBackgroundId, Corner(windowSize, 1), Corner(windowSize, 2),
                 windowSize.v - kHotlinkFromBottom, kBackTopMargin, 0, 0) {}

void TestEditor::setParameter(long index, float value, float previous) {
    Run(onParameter, index, value, previous);
    FlipEditor::setParameter(index, value, previous);
}

void TestEditor::AddFrontViewsInner() {
    ++builds;
    Run(onBuildFront);
}

void TestEditor::ZeroControlPtrsInner() {
    Run(onZeroPointers);
}

void TestEditor::IdleInner() {
    Run(onIdle);
}

void TestEditor::OnControlNotify(ControlMessage message, VXUI::CControl* control, float a, float b, float c) {
    messages.push_back({message, control, a, b, c});
}

TestEffect::TestEffect(CPoint windowSize) : TestEffect(windowSize, nullptr) {
    FinishConstruction();
}

TestEffect::TestEffect(CPoint windowSize, HostCallback host)
    : VXEffect(host, kSettings, kSettings), m_windowSize(windowSize) {
    for (int id = 0; id < GetParameterCount(); ++id) {
        SetParamDefault(id, kDefault);
    }
    InitPersistentParam(kFirstPersistentParam, "CacheTextures", 1.0f);
    InitTransientParam(kFirstTransientParam, "ProfilingInfo", 0.0f);
}

void TestEffect::Init() {
    new TestEditor(this, m_windowSize);  // it hands itself to its effect
}

int TestEffect::GetFactoryPresets() {
    static constexpr ParamValue kSecond[] = {{0, kSecondValue}};
    static constexpr ParamValue kFactory[] = {{0, kFactoryValue}};
    AddPreset({"First", {}}, false);
    AddPreset({"Second", kSecond}, false);
    AddPreset({"Factory", kFactory}, true);
    return 2;
}
