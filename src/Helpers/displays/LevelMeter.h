#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Helpers/base/ColorTables.h"
#include "Helpers/displays/Axes.h"
#include "Helpers/displays/LevelReadings.h"
#include "Helpers/displays/PeakHold.h"
#include "Helpers/editor/OwnerDrawControl.h"
#include "toolkit/Renderer.h"

/// A two-channel meter of peak and RMS, with hold lines, clip indicators, read-outs and a dB scale that the
/// user zooms by dragging its far edge. Everything is laid out for a vertical meter ("meter space": x across,
/// y down from the loud end) and turned by `OrientRect`. It wants about 60 pixels across.
///
/// `StoreValues` belongs to the thread that feeds it, and everything else to the window's.
class CLevelMeter : public CLayeredOwnerDrawControl {
public:
    static constexpr int kChannels = LevelReadings::kChannels;

    /// The name says what is measured, the wide bar first. From `CustomDig` on they leave the look alone.
    enum class EVolScale {
        DigitalAndRms,
        Digital,
        Rms,
        K12,
        K14,
        K20,
        CustomDig,
        CustomDigAndRms,
        CustomRms,
        CustomRmsAndDig,
        MidSideDig,
        MidSideDigAndRms,
        MidSideRms,
        MidSideRmsAndDig,
    };
    enum class EBarStyle { Solid, Sharp, Smooth };
    enum class EBarDir { Vertical, Horizontal };
    /// The wide bar, or the thin one beside it.
    enum class Bar { Primary, Secondary };

    struct ZoneColours {
        CColor red = VXUI::kRedCColor;
        CColor yellow = VXUI::kYellowCColor;
        CColor green = VXUI::kGreenCColor;
    };

    /// What one bar shows, as linear levels.
    struct Needle {
        float displayed = 0;
        PeakHold hold;
    };

    struct ScaleLabel {
        int row;
        std::string text;
    };

    /// The read-outs take the first `readoutHeight` pixels at the loud end.
    CLevelMeter(const CRect& viewSize, int readoutHeight, FlipEditor* editor,
                VXUI::CControlListener* controlListener);

    // Levels.

    void StoreValues(const float* left, const float* right, int count);
    /// Moves the bar one frame's way towards its reading, and answers its state.
    Needle& ExtractValue(int channel, Bar bar);
    /// Says that the readings have been shown.
    void ResetAccumulators() { m_readings.RequestReset(); }
    void Clear();
    bool IsSilent() const;
    bool IsClipLit(int channel) const { return m_channels.at(channel).clipLit; }
    /// How far the bar's hold lies below the scale's 0, in dB.
    std::string ReadoutText(int channel, Bar bar) const;

    // Modes.

    void SetVolScale(EVolScale scale);
    EVolScale GetVolScale() const { return m_volScale; }
    /// To the custom scale that measures what the current one does.
    void SwitchToCustomScale();
    void SetBarDir(EBarDir direction);
    EBarDir GetBarDir() const { return m_barDir; }
    void SetRmsWindow(int samples) { m_readings.m_nRmsWindow = samples; }
    void SetBackgroundColour(uint8_t red, uint8_t green, uint8_t blue) override;

    /// Empty for a value outside the enumeration.
    static std::string_view VolScaleName(EVolScale scale);
    static std::string_view BarStyleName(EBarStyle style);
    static std::string_view BarDirName(EBarDir direction);

    // Layout.

    /// For `m_bCustomLayout`: from the view's top left corner, as they appear in the current direction.
    void SetBarRects(const CRect& first, const CRect& second);
    void SetIndicatorRects(const CRect& first, const CRect& second);
    virtual void CalcScaleGeometry();
    /// The row in meter space of a level in dB full scale.
    int LevelToPixel(float db, bool clamp) const;
    /// From meter space to the view's.
    CRect OrientRect(const CRect& rect) const;
    std::vector<ScaleLabel> ScaleLabels() const;

    // Drawing and the mouse.

    void drawOGL() override;
    virtual void DoOwnerDrawInner();
    /// The background and the scale.
    virtual void DoDrawBackgroundDummy();

    void mouse(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void mouseMove(VXUI::CDrawContext* context, CPoint& where, long buttons) override;
    void MouseMovedAway(VXUI::CDrawContext* context) override;
    /// The drag of the scale: across it zooms, along it scrolls. A Control-click restores the range.
    virtual void captureMouse(VXUI::CDrawContext* context, CPoint& where, long buttons);

    // The look, which `SetVolScale` overwrites.
    EBarStyle m_barStyle = EBarStyle::Solid;
    float m_fKOffset = 0;           ///< how far the scale's 0 lies below full scale, in dB
    float m_fRedThreshold = -3;     ///< in dB on the meter's own scale
    float m_fYellowThreshold = -9;  ///< likewise
    ZoneColours m_primaryColours;
    ZoneColours m_secondaryColours;
    CColor m_holdColour = VXUI::kWhiteCColor;

    // Other settings.
    static constexpr AxisRange kDefaultRange{-60, 0};
    AxisRange m_range = kDefaultRange;  ///< in dB full scale
    float m_fScaleStep = 1;             ///< in dB, between the gaps that cut a bar into segments
    int m_nMinPixelsPerStep = 8;        ///< with no more than these there are no gaps
    float m_fReadoutFloor = 140;        ///< in dB below the scale's 0; from there on a read-out is a dash
    int m_nReadoutDecimals = 1;
    uint32_t m_nHoldMs = 1000;
    float m_fPeakFall = 0.85f;  ///< the old value's weight in each frame
    float m_fRmsRise = 0.8f;
    float m_fRmsFall = 0.5f;
    CColor m_clipColour{255, 64, 64};
    int m_nLabelOffset = 0;
    bool m_bShowHoldLine = true;
    bool m_bClipIndicator = true;
    bool m_bShowResetHint = true;
    bool m_bShowTicks = true;
    bool m_bShowChannelLabels = false;
    bool m_bCustomLayout = false;  ///< which also leaves the background to the editor
    bool m_bScaleDraggable = true;
    std::atomic<bool> m_bFrozen = false;  ///< written by the window's thread

protected:
    // These take meter space.
    void FillRect(const CRect& rect, const CColor& colour) const;
    void FillRect(const CRect& rect) const;
    void DrawString(std::string_view text, const CRect& rect,
                    VXUI::CHoriTxtAlign align = VXUI::CHoriTxtAlign::Center) const;
    void DrawBar(const CRect& bar, float db, float holdDb, Palette colours) const;

private:
    enum class MouseState { None, OverScale, DraggingScale };

    struct Channel {
        Needle peak;
        Needle rms;
        bool clipLit = false;
        CRect customBar;
        CRect customIndicator;
    };

    static float ToDb(float level);
    bool IsVertical() const { return m_barDir == EBarDir::Vertical; }
    bool ShowsRms(Bar bar) const { return m_bRmsPrimary == (bar == Bar::Primary); }
    const Needle& NeedleOf(int channel, Bar bar) const;
    void AdvanceNeedles();

    int Length() const { return IsVertical() ? size.height() : size.width(); }
    int Thickness() const { return IsVertical() ? size.width() : size.height(); }
    float PixelsPerDb() const { return static_cast<float>(m_nScaleEnd - m_nScaleStart) / m_range.Span(); }
    CRect ToMeterSpace(const CRect& rect) const;
    CRect ReadoutArea() const { return {0, 0, Thickness(), m_nReadoutHeight}; }
    CRect ScaleStrip() const;
    CRect BarRect(int channel, Bar bar) const;
    CRect ClipBox(int channel) const;
    /// How far the text of a scale label reaches along the meter to either side of its row.
    int LabelReach() const;

    void DrawChannelLabels() const;
    void DrawChannel(int channel);
    void DrawZones(const CRect& lit, Palette colours) const;
    void DrawSegmentGaps(const CRect& lit) const;
    void DrawReadouts(int channel) const;

    bool IsIn(const CRect& area, CPoint where) const;
    void SetMouseState(MouseState state);
    void SetHoveringReadouts(bool hovering);
    void ResetClipIndicators();

    const int m_nReadoutHeight;
    EVolScale m_volScale = EVolScale::DigitalAndRms;
    EBarDir m_barDir = EBarDir::Vertical;
    bool m_bShowSecondary = true;
    bool m_bRmsPrimary = false;
    int m_nScaleStart = 0;
    int m_nScaleEnd = 0;
    MouseState m_mouseState = MouseState::None;
    bool m_bHoveringReadouts = false;
    LevelReadings m_readings;
    std::array<Channel, kChannels> m_channels;
};
