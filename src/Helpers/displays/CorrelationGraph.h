#pragma once

#include <atomic>
#include <span>
#include <vector>

#include "Helpers/base/ColorTables.h"
#include "Helpers/displays/Handover.h"
#include "Helpers/displays/RowHistory.h"
#include "Helpers/displays/StereoFrame.h"
#include "Helpers/editor/OwnerDrawControl.h"

/// The phase correlation of two channels, from opposed (-1) at the left edge to alike (1) at the right. A
/// strip glows where the correlations of short windows fall, a white pointer marks that of the whole signal,
/// and earlier strips scroll away below.
///
/// `StoreValues` and `ExtractStoredValues` belong to the thread that feeds it, and the rest to the window's.
class CCorrelationGraph : public CLayeredOwnerDrawControl {
public:
    struct CorrelationInfo {
        double meanA = 0;
        double meanB = 0;
        double sdProduct = 0;  ///< of the two standard deviations
    };

    CCorrelationGraph(const CRect& viewSize, FlipEditor* editor, VXUI::CControlListener* controlListener);

    /// Every 1024 samples are analysed; the rest of the block that completes them is dropped.
    void StoreValues(const float* left, const float* right, int count);
    /// Analyses one frame. The two are equally long, here and below.
    void ExtractStoredValues(std::span<const float> a, std::span<const float> b);
    /// The next frame then shows at once, without smoothing.
    void Clear();

    static CorrelationInfo GetCorrelationInfo(std::span<const float> a, std::span<const float> b);
    /// Pearson's r, or 0 when either signal is constant.
    static float GetCorrelation(std::span<const float> a, std::span<const float> b,
                                const CorrelationInfo& info);

    void drawOGL() override;
    virtual void DoOwnerDrawInner(VXUI::CDrawContext* context);
    void PostDraw(VXUI::CDrawContext* context) override;

    /// Adds the current strip to the history. The draw does so whenever a frame has arrived.
    void CacheTopLine();
    virtual void CacheTopLineInner(int line);
    /// Scrolls the history by the cached lines.
    virtual void OperateWaterfall();
    /// Paints the cached lines into the history, which empties the cache.
    void DrawCachedTopLines(VXUI::CDrawContext* context);

    // Settings, written by the window's thread.
    Palette m_palette = kCorrelationPalettes.palettes[0];
    bool m_bHistory = true;
    std::atomic<float> m_fSmoothing = 0.99f;  ///< the weight of the frames before in the pointer
    std::atomic<bool> m_bFrozen = false;

private:
    static constexpr int kFrameSize = 1024;

    struct Analysis {
        std::vector<float> histogram;  ///< windows for each frame, by pixel column
        float overall = 0;
    };

    void HeedClear();
    void TakeInAnalysis();
    bool HistoryRuns() const { return m_bHistory && !m_bFrozen; }
    int ColumnOf(float correlation) const;
    /// `brightness` is from 0 to 1.
    CColor ColourOf(int column, float brightness) const;
    void DrawStrip() const;

    const int m_nBins;  ///< odd, so that 0 has a column of its own

    // The feeder's.
    StereoFrame<kFrameSize> m_frame;
    Analysis m_analysis;
    bool m_bAnalyseAfresh = true;

    Handover<Analysis> m_handover;

    // The window's.
    Analysis m_shown;
    float m_fPreviousOverall = 0;
    int m_nFramesShown = 0;  ///< since `Clear`, counted only as far as 2
    RowHistory m_history;
};
