#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/CustomView.h"
#include "sdk/Process.h"

class CEffectGroup;
class CEffectType;

struct ViewPoint {
    int16_t h = 0;
    int16_t v = 0;
};

/// One use of an effect type: an insert, or an offline pass. View calls belong to the window's thread; chunk
/// calls may come from any thread, also while audio runs.
class CEffectProcess : public CProcess {
public:
    struct ChunkKind {
        int32_t id = 0;
        std::string name;
        int32_t version = 0;
    };

    int SampleRate() const { return m_nSampleRate; }  ///< Hz
    int InputCount() const { return m_nInputs; }
    int OutputCount() const { return m_nOutputs; }
    /// The control that bypasses the process; 0 when it has none.
    int MasterBypassIndex() const { return m_nMasterBypassIndex; }

    virtual void GetViewRect(ERect* rect) { *rect = {}; }
    /// The root view, made at the first call; null when it cannot be made.
    CNoResourceView* GetView();
    /// Shows the view in `port`, which must live until null takes the view out again.
    virtual void SetViewPort(const GraphicsPort* port) { m_pPort = port; }
    const GraphicsPort* GetViewPort() const { return m_pPort; }
    virtual void SetViewOrigin(ViewPoint origin) { m_viewOrigin = origin; }
    ViewPoint GetViewOrigin() const { return m_viewOrigin; }
    /// 0 where there is no control.
    virtual int ControlIndexAtPoint(ViewPoint /*point*/) { return 0; }
    virtual void DoIdle() {}

    std::span<const ChunkKind> ChunkKinds() const { return m_chunkKinds; }
    /// A record is an SFicPlugInChunk and its data. The library has no chunks of its own.
    virtual PlugInResult GetChunkSize(int32_t chunkId, int32_t* size);
    virtual PlugInResult GetChunk(int32_t chunkId, std::span<uint8_t> record);
    virtual PlugInResult SetChunk(int32_t chunkId, std::span<const uint8_t> record);
    /// `GetChunk` into a record of the right size, whose header says where it came from.
    PlugInResult SaveChunk(const ChunkKind& kind, std::vector<uint8_t>* record);

    /// A level (full scale is 2^31) and a clip flag for each output.
    virtual void GetMeters(std::span<int32_t> /*levels*/, std::span<bool> /*clips*/) {}
    bool HasClipped() const { return m_bClipped; }

    /// Whether the process has reported a change since it was last saved.
    bool IsChanged() const { return m_bChanged; }

protected:
    /// Runs once, when the rate and the channel counts are known.
    virtual void EffectInit() {}
    virtual std::unique_ptr<CNoResourceView> CreateNoUIView() { return nullptr; }

    void SetMasterBypassIndex(int index) { m_nMasterBypassIndex = index; }
    void AddChunk(int32_t chunkId, std::string_view name, int32_t version);
    void MarkClipped() { m_bClipped = true; }
    void MarkChanged() { m_bChanged = true; }
    CEffectGroup& Group() const { return *m_pGroup; }

    /// Tells this copy of the library from any other in the process.
    static void* ModuleHandle();

private:
    friend class CEffectGroup;
    void Attach(CEffectGroup& group, const CEffectType& type, int sampleRate);

    CEffectGroup* m_pGroup = nullptr;
    const CEffectType* m_pType = nullptr;
    int m_nSampleRate = 0;
    int m_nInputs = 0;
    int m_nOutputs = 0;
    int m_nMasterBypassIndex = 0;
    std::vector<ChunkKind> m_chunkKinds;

    std::unique_ptr<CNoResourceView> m_pView;
    const GraphicsPort* m_pPort = nullptr;
    ViewPoint m_viewOrigin;

    bool m_bClipped = false;
    std::atomic<bool> m_bChanged{false};  // set by the plug-in, cleared by whoever saves
};

/// One channel of an offline pass.
struct AudioConnection {
    float* buffer = nullptr;
    int frames = 0;
};

/// An offline process: it takes the frames in its input connections and fills its output connections.
class CEffectProcessAS : public virtual CEffectProcess {
public:
    /// The connections stay the host's. An output's buffer may be an input's.
    void Connect(std::span<AudioConnection> inputs, std::span<AudioConnection> outputs) {
        m_inputs = inputs;
        m_outputs = outputs;
    }

    /// Answers the number of frames rendered.
    virtual int ProcessAudio() = 0;
    /// What comes next is the start of a new pass.
    virtual void ResetRender() {}

protected:
    /// Null for a channel that is not connected.
    AudioConnection* InputConnection(int channel) const { return Connection(m_inputs, channel); }
    AudioConnection* OutputConnection(int channel) const { return Connection(m_outputs, channel); }

private:
    static AudioConnection* Connection(std::span<AudioConnection> all, int channel) {
        return channel < std::ssize(all) && all[channel].buffer ? &all[channel] : nullptr;
    }

    std::span<AudioConnection> m_inputs;
    std::span<AudioConnection> m_outputs;
};

/// A real-time insert.
class CEffectProcessRTAS : public virtual CEffectProcess {
public:
    static constexpr uint32_t kNoPosition = UINT32_MAX;

    /// One block, on the audio thread. `position` is the transport's, in frames. An output buffer may be an
    /// input buffer.
    void Render(float** inputs, float** outputs, int frames, uint32_t position) {
        m_nPosition.store(position, std::memory_order_relaxed);
        RenderAudio(inputs, outputs, frames);
        m_nPosition.store(kNoPosition, std::memory_order_relaxed);
    }

    virtual PlugInResult GetLatency(int32_t* frames) = 0;

protected:
    virtual void RenderAudio(float** inputs, float** outputs, int frames) = 0;

    /// kNoPosition outside a block and while the transport stands still.
    uint32_t TransportPosition() const { return m_nPosition.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_nPosition{kNoPosition};  // written by the audio thread
};
