#include <algorithm>
#include <array>

#include "Helpers/base/FlagClaim.h"
#include "Helpers/base/Guard.h"
#include "Helpers/base/PersistentStorage.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/effect/VXEffect.h"
#include "platform/Clock.h"

VX_SOURCE_STAMP();

namespace {

constexpr uint32_t kLinkedCheckIntervalMs = 500;

struct QualityMode {
    int rating;
    const char* text;
    int fftSize;
    int hop;
};

constexpr QualityMode kQualityModes[] = {
    {10, "Minimum", 2048, 1024},
    {20, "Low", 4096, 2048},
    {30, "Medium", 8192, 4096},
    {40, "High", 16384, 8192},
};
constexpr int kAllowedRatings[] = {40, 30, 20, 10, kEndOfRatings};

const QualityMode* FindMode(int rating) {
    const QualityMode* mode = std::ranges::find(kQualityModes, rating, &QualityMode::rating);
    return mode != std::end(kQualityModes) ? mode : nullptr;
}

struct ChoiceRow {
    const char* key;  ///< in the settings store, while linked
    int steps;
    int (VXEffect::*paramId)() const;
};

/// In the order of `QualityChoice`.
constexpr auto kChoices = std::to_array<ChoiceRow>({
    {"QR", kQualityRatingSteps, &VXEffect::GetQualityRatingParamId},
    {"DM", kDitherModeSteps, &VXEffect::GetDitherModeParamId},
    {"BD", kBitDepthSteps, &VXEffect::GetBitDepthParamId},
    {"RL", kQualitySwitchSteps, &VXEffect::GetReportLatencyParamId},
    {"OFR", kQualitySwitchSteps, &VXEffect::GetOfflineRenderParamId},
    {"WY", kQualitySwitchSteps, &VXEffect::GetWysiwygParamId},
});

}  // namespace

const char* VXEffect::GetQualityModeStringFromRating(int rating) const {
    const QualityMode* mode = FindMode(rating);
    return mode ? mode->text : "UNKNOWN";
}

const int* VXEffect::GetAllowedQualityRatings() const {
    return kAllowedRatings;
}

bool VXEffect::IsRatingAllowed(int rating) const {
    for (const int* allowed = GetAllowedQualityRatings(); *allowed != kEndOfRatings; ++allowed) {
        if (*allowed == rating) {
            return true;
        }
    }
    return false;
}

int VXEffect::GetNearestAllowableQualityRating() {
    int rating = m_quality.rating;
    if (IsRatingAllowed(rating)) {
        return rating;
    }
    m_quality.rating.compare_exchange_strong(rating, kDefaultQualityRating);
    return kDefaultQualityRating;
}

const char* VXEffect::GetCurrentQualityModeString() {
    return GetQualityModeStringFromRating(GetNearestAllowableQualityRating());
}

void VXEffect::GetFftSettingsForQuality(int& fftSize, int& hop, int& flag) {
    flag = 1;
    if (const QualityMode* mode = FindMode(GetNearestAllowableQualityRating())) {
        fftSize = mode->fftSize;
        hop = mode->hop;
    }
}

void VXEffect::SetQualityLinked(bool linked) {
    SetParamAndNotify(GetLinkedQualityParamId(), linked ? 1.0f : 0.0f);
}

void VXEffect::FollowQualityParameter(int id) {
    for (const QualityChoice choice :
         {QualityChoice::Rating, QualityChoice::BitDepth, QualityChoice::ReportLatency}) {
        const ChoiceRow& row = kChoices[static_cast<size_t>(choice)];
        if (id == (this->*row.paramId)()) {
            Choose(choice, GetParamInt(id, row.steps));
        }
    }
}

void VXEffect::Choose(QualityChoice choice, int step) {
    Guarded([&] {
        if (TakeQualityChoice(choice, step) && IsQualityLinked()) {
            CPersistentStorage::StoreProductInt(kChoices[static_cast<size_t>(choice)].key, step);
        }
    });
}

bool VXEffect::TakeQualityChoice(QualityChoice choice, int step) {
    const ChoiceRow& row = kChoices[static_cast<size_t>(choice)];
    if (step < 1 || step >= row.steps || !m_quality.Take(choice, step)) {
        return false;
    }
    SetParamInt((this->*row.paramId)(), step, row.steps);
    if (choice == QualityChoice::DitherMode) {
        RunDitherModeHook();
    } else if (choice == QualityChoice::Wysiwyg) {
        Notify(&EffectObserver::OnQualityStateChanged);
    }
    return true;
}

void VXEffect::RunDitherModeHook() {
    const FlagClaim noRebuild(m_bInRebuild);
    m_quality.ditherHookPending = !noRebuild;
    if (noRebuild) {
        DitherModeChangedHook();
    }
}

void VXEffect::MaybeCheckForChangedLinkedQualitySetting() {
    if (!IsQualityLinked()) {
        return;
    }
    for (size_t index = 0; index < kChoices.size(); ++index) {
        const auto choice = static_cast<QualityChoice>(index);
        const int step = QueryStoredIntOrDefault(kChoices[index].key, 0);
        // A rating that is not allowed would be corrected and taken again at every check.
        if ((choice != QualityChoice::Rating || IsRatingAllowed(step)) && TakeQualityChoice(choice, step)) {
            Notify(&EffectObserver::OnQualityStateChanged);
        }
    }
}

void VXEffect::RunQualityIdle(uint32_t now) {
    if (IsQualityLinked() && (!m_lastLinkedCheck || now - *m_lastLinkedCheck >= kLinkedCheckIntervalMs)) {
        m_lastLinkedCheck = now;
        MaybeCheckForChangedLinkedQualitySetting();
    }
    if (m_quality.ditherHookPending) {
        RunDitherModeHook();
    }
    if (IsAudioPlaying() && !IsProcessingStopped()) {
        m_bAfterPlaybackDone = false;
        return;
    }

    if ((m_quality.qualityChanged || m_quality.LatencyReportPending()) && !m_quality.firstUpdatePending) {
        ioChanged();
    }
    if (m_quality.applyPending) {
        ApplyQualityModeSettingsOuter();
        Notify(&EffectObserver::OnQualityStateChanged);
    }

    // The hooks use the FFT objects, which a rebuild on the host's thread may be replacing; they wait for
    // the next idle then. And a latency that they report cannot rebuild the objects under them.
    const FlagClaim noRebuild(m_bInRebuild);
    if (!noRebuild) {
        return;
    }
    if (!m_bAfterPlaybackDone && !m_quality.offlineRender) {
        IdleAfterPlaybackHook();
        BlockSizeChangedHook();
    }
    m_bAfterPlaybackDone = true;
    if (m_quality.blockSizeChanged) {
        BlockSizeChangedHook();
    }
}

bool VXEffect::IsLatencyFixedByHost() const {
    return m_hostId == EHostId::CubaseVst && m_quality.reportLatency;
}

void VXEffect::MaybeUpdateQualityModeSettings() {
    m_quality.qualityChanged = false;
    int fftSize = m_quality.fftSize;
    int hop = m_quality.hop;
    int flag = m_quality.fftFlag;
    GetFftSettingsForQuality(fftSize, hop, flag);

    const LatencyStatus status = m_quality.JudgeLatency(fftSize - hop, IsLatencyFixedByHost());
    Notify(&EffectObserver::OnQualityStateChanged);

    const bool changed = status != LatencyStatus::IncreaseRefused && m_quality.Engage(fftSize, hop, flag);
    if (changed || m_quality.LatencyReportPending()) {
        ApplyQualityModeSettingsOuter();
    }
    m_quality.firstUpdatePending = false;
}

void VXEffect::ApplyQualityModeSettingsOuter() {
    // Reporting the new latency can lead back here through `resume`, with the quality lock held.
    const FlagClaim inRebuild(m_bInRebuild);
    EffectObserver* observer = m_pObserver;
    if (!inRebuild || (observer && !observer->ReleaseViews())) {
        m_quality.applyPending = true;
        return;
    }

    m_quality.applyPending = false;
    LockQualitySettings();
    Guarded([&] { ApplyQualityModeSettings(); });
    UnlockQualitySettings();
    if (observer) {
        observer->RestoreViews();
    }
}

void VXEffect::LockQualitySettings() {
    while (!TryLockQualitySettings()) {
        platform::SleepMs(1);
    }
}

void VXEffect::RegisterProcessBlockSizeToReduceLatency(const float* const* buffers, int frames) {
    NoteProcessCall(frames);
    if (m_quality.offlineRender || frames <= 0) {
        return;
    }
    const bool silent = buffers[0][0] == 0.0f && buffers[0][frames - 1] == 0.0f;
    if (m_quality.blockSize.Observe(frames, IsAudioPlaying(), silent)) {
        m_quality.blockSizeChanged = true;
        Notify(&EffectObserver::OnQualityStateChanged);
    }
}

void VXEffect::ReportLatency(int latency) {
    const bool pending = m_quality.LatencyReportPending();
    if (!pending && latency == m_quality.lastReportedLatency) {
        return;
    }
    m_quality.lastReportedLatency = latency;
    const bool isFirstReport = m_quality.hostLatencyUnreported.exchange(false);
    if (m_hostId == EHostId::CubaseVst && !isFirstReport && !pending) {
        m_quality.padLatency = true;
        return;
    }

    // Before `ioChanged`, whose `resume` would take a pending report as a reason for another rebuild.
    m_quality.reportLatencyPending = m_quality.offlineRenderPending = false;
    m_quality.latestLatency = latency;
    if (m_quality.firstReportedLatency == QualityState::kUnset) {
        m_quality.firstReportedLatency = latency;
    }
    setInitialDelay(latency);
    if (!isFirstReport) {
        ioChanged();
    }
}
