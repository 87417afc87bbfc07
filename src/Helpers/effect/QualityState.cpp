#include "Helpers/effect/QualityState.h"

#include <algorithm>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace {

constexpr int kSightingsOfALargerSize = 10;
constexpr int kSoundingBlocksToRegister = 10;

/// True when `field` held something else; that also raises `pending`.
template <class T>
bool Change(std::atomic<T>& field, T value, std::atomic<bool>* pending = nullptr) {
    const bool changed = field.exchange(value) != value;
    if (changed && pending) {
        *pending = true;
    }
    return changed;
}

}  // namespace

bool BlockSizeWatcher::Observe(int frames, bool playing, bool silent) {
    const int registered = m_nRegistered;
    if (frames > registered) {
        m_nCandidateCount =
            frames == m_nCandidate ? std::min(m_nCandidateCount + 1, kSightingsOfALargerSize) : 1;
        m_nCandidate = frames;
    }

    const bool provenLarger = frames == m_nCandidate && m_nCandidateCount == kSightingsOfALargerSize;
    if (!playing || !(frames < registered || registered == 0 || provenLarger)) {
        return false;
    }
    m_nSoundingBlocks = silent ? 0 : m_nSoundingBlocks + 1;
    if (m_nSoundingBlocks < kSoundingBlocksToRegister) {
        return false;
    }

    m_nSoundingBlocks = m_nCandidateCount = 0;
    m_nRegistered = frames;
    ++m_nRegistrations;
    return true;
}

bool QualityState::Take(QualityChoice choice, int step) {
    const bool on = step == kQualitySwitchOn;
    switch (choice) {
        case QualityChoice::Rating: return Change(rating, step, &qualityChanged);
        case QualityChoice::DitherMode: return Change(ditherMode, step - 1);
        case QualityChoice::BitDepth: return Change(bitDepth, step - 1, &applyPending);
        case QualityChoice::ReportLatency: return Change(reportLatency, on, &reportLatencyPending);
        case QualityChoice::OfflineRender: return Change(offlineRender, on, &offlineRenderPending);
        case QualityChoice::Wysiwyg: return Change(wysiwyg, on);
    }
    return false;
}

LatencyStatus QualityState::JudgeLatency(int difference, bool fixedByHost) {
    LatencyStatus verdict = LatencyStatus::None;
    if (referenceDifference == kUnset) {
        referenceDifference = difference;
    } else if (fixedByHost && difference != referenceDifference) {
        verdict = difference > referenceDifference ? LatencyStatus::IncreaseRefused : LatencyStatus::WentDown;
    }
    status = verdict;
    return verdict;
}

bool QualityState::Engage(int newFftSize, int newHop, int newFlag) {
    const bool sizeChanged = Change(fftSize, newFftSize);
    const bool hopChanged = Change(hop, newHop);
    return Change(fftFlag, newFlag) || sizeChanged || hopChanged;
}
