#pragma once

#include <array>
#include <cstdint>

#include "Helpers/displays/FreqGraph.h"
#include "Tarvel/editor/Fan.h"
#include "toolkit/Texture.h"

/// The stereo field. Each frequency band is a soft spot on the fan: unseen while the band is centred, growing
/// as it leans to one side, then sliding along its arc, and shrinking again at the edge. The latest frames
/// are added up, which leaves short trails. Channel 0 is left, channel 1 right.
class CTarvellineGraph final : public CFreqGraph {
public:
    /// One band for every `spacing` pixels of `radialExtent`. The editor's frame must be open, and the spot's
    /// bitmap premultiplied.
    CTarvellineGraph(const CRect& viewSize, FlipEditor* editor, int radialExtent, int spacing, long bitmapId);
    ~CTarvellineGraph() override;

    void drawOGL() override;
    void mouse(VXUI::CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) override {}
    void mouseMove(VXUI::CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/) override {}

private:
    static constexpr int kTrailLength = 10;

    struct Spot {
        float angle;
        float halfSize;
    };

    void RecordFrame(uint32_t now);
    /// `balance` is from -1 (left) to 1.
    Spot SpotFor(float balance) const;
    void DrawTrail(uint32_t now) const;

    const Fan m_fan;
    VXUI::Weak<VXUI::CFrame> m_pListOwner;
    VXUI::Texture m_spotTexture;
    float m_fSpotWidth = 0;
    float m_fVisibleShare = 1;

    // A ring of OpenGL display lists, one for each recorded frame.
    unsigned m_nFirstList = 0;
    int m_nNextList = 0;
    std::array<uint32_t, kTrailLength> m_listTicks{};
    uint32_t m_nLastRecordTick = 0;
};
