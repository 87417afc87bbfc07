#include "host/readers/OggDecoders.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "host/readers/OggCodec.h"
#include "host/readers/OggEnd.h"
#include "host/readers/OggPages.h"
#include "host/readers/PendingFrames.h"

namespace {

/// A link multiplexes few streams; past this many, a page of a stream that none of its first pages began is
/// no longer taken for a sign of a link whose start was lost.
constexpr size_t kMostStreams = 64;

/// Granule positions below zero are none: -1 marks a page on which no packet ends.
bool IsPosition(int64_t granule) {
    return granule >= 0;
}

/// The library's state of one stream of pages, which it makes into packets.
struct PacketStream {
    PacketStream() { ogg_stream_init(&state, 0); }
    ~PacketStream() { ogg_stream_clear(&state); }
    PacketStream(const PacketStream&) = delete;
    PacketStream& operator=(const PacketStream&) = delete;

    ogg_stream_state state{};
};

class OggDecoder final : public SoundDecoder {
public:
    /// Reads on until the first stream of a codec that it knows has begun its sound, so that its format is
    /// known and its headers have been read.
    explicit OggDecoder(ByteInput& input) : m_pages(input) {
        while (!m_bSoundBegun && NextPage()) {
        }
        if (m_nLinks == 0) {
            throw Unreadable("its header is damaged");
        }
        m_pending.emplace(m_format.channels);
        m_nExpected = ExpectedFromTail(input);
    }
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    AudioFormat Format() const override { return m_format; }

    std::optional<int64_t> Expected() const override { return m_nExpected; }

    int64_t Read(std::span<float> samples) override {
        return m_pending->Fill(samples, [this] {
            if (m_nNextPacket < m_packets.size()) {
                DecodeNextPacket();
                return true;
            }
            return NextPage();
        });
    }

    Reckoning Reckon() const override {
        Reckoning reckoning;
        if (m_bDeclaredKnown && !m_bEndMissing) {
            reckoning.declared = m_nDeclared;
        }
        reckoning.endMissing = m_bEndMissing;
        reckoning.damaged = reckoning.lostUncounted = m_bLost;
        reckoning.leftOut = m_leftOut;
        return reckoning;
    }

private:
    /// From the file's tail, where it declares the first link's end and nothing else follows.
    std::optional<int64_t> ExpectedFromTail(ByteInput& input) const {
        const std::optional<int64_t> end = OggEndGranule(input, m_nFirstSerial);
        if (!end) {
            return std::nullopt;
        }
        return std::max<int64_t>(*end - m_nFirstStart.value_or(0) - m_nFirstDelay, 0);
    }

    /// Reads a page and does what it asks; answers false at the end of the reading.
    bool NextPage() {
        ogg_page page;
        if (m_bDone || !m_pages.Next(page)) {
            // The link being read has not ended.
            m_bEndMissing |= !m_bDone && m_pCodec && !m_bStreamEnded;
            m_bDone = true;
            return false;
        }
        const int serial = ogg_page_serialno(&page);
        if (ogg_page_bos(&page) != 0) {
            if (!m_bInFirstPages) {
                BeginLink();
            }
            if (m_linkSerials.size() < kMostStreams) {
                m_linkSerials.push_back(serial);
            }
            if (!m_pCodec) {
                TryStream(page);
            }
            return true;
        }
        m_bInFirstPages = false;
        if (m_pCodec && serial == m_nSerial && !m_bStreamEnded) {
            TakePage(page);
        } else if ((!m_pCodec || m_bStreamEnded) && m_linkSerials.size() < kMostStreams &&
                   std::ranges::find(m_linkSerials, serial) == m_linkSerials.end()) {
            // After the stream read, one that none of the link's first pages began: a link whose first pages
            // were lost.
            m_bLost = true;
        }
        return true;
    }

    /// Every stream of the link before has begun and, where it was whole, ended.
    void BeginLink() {
        if (m_pCodec && !m_bStreamEnded) {
            m_bLost = true;
            m_bDeclaredKnown = false;
        }
        m_pCodec.reset();
        m_linkSerials.clear();
        m_bInFirstPages = true;
    }

    /// Takes the stream that `first` begins where it is of a codec that this knows.
    void TryStream(ogg_page& first) {
        ogg_stream_reset_serialno(&m_stream.state, ogg_page_serialno(&first));
        ogg_packet packet;
        if (ogg_stream_pagein(&m_stream.state, &first) != 0 ||
            ogg_stream_packetout(&m_stream.state, &packet) != 1) {
            return;
        }
        std::unique_ptr<OggCodec> codec;
        try {
            codec = OggCodecFor(packet);
        } catch (const Unreadable&) {
            if (m_nLinks == 0) {
                throw;
            }
            m_bLost = true;
            return;
        }
        if (!codec) {
            return;
        }
        const AudioFormat format = codec->Format();
        if (m_nLinks > 0 &&
            (format.channels != m_format.channels || format.sampleRate != m_format.sampleRate)) {
            m_leftOut = format;
            m_bDone = true;
            return;
        }
        if (m_nLinks++ == 0) {
            m_format = format;
            m_nFirstSerial = ogg_page_serialno(&first);
            m_nFirstDelay = codec->Delay();
        }
        m_pCodec = std::move(codec);
        m_nSerial = ogg_page_serialno(&first);
        m_bSoundBegun = false;
        m_bStreamEnded = false;
        m_bHoleBeforeSound = false;
        m_nStart.reset();
        m_nLastGranule = -1;
        m_nDelayLeft = m_pCodec->Delay();
    }

    /// Takes a page of the stream being read, and queues the packets of sound that end on it.
    void TakePage(ogg_page& page) {
        if (ogg_stream_pagein(&m_stream.state, &page) != 0) {
            return;
        }
        m_packets.clear();
        m_nNextPacket = 0;
        int64_t pageFrames = 0;
        ogg_packet packet;
        for (int got = 0; m_pCodec && (got = ogg_stream_packetout(&m_stream.state, &packet)) != 0;) {
            const ogg_packet* taken = got > 0 ? &packet : nullptr;
            // Pages were lost, where the codec can do without the headers that they held or among the sound.
            m_bHoleBeforeSound |= taken == nullptr && !m_nStart;
            if (!m_bSoundBegun && TakeHeader(taken)) {
                continue;
            }
            m_bSoundBegun = true;
            if (taken == nullptr) {
                m_bLost = true;
                m_nLastGranule = -1;
                m_nDelayLeft = std::max(m_nDelayLeft, m_pCodec->Resume());
                continue;
            }
            pageFrames += m_pCodec->PacketFrames(packet);
            m_packets.push_back(packet);
        }
        if (!m_pCodec) {
            return;
        }
        const int64_t granule = ogg_page_granulepos(&page);
        const bool ends = ogg_page_eos(&page) != 0;
        if (IsPosition(granule) && !m_packets.empty() && !m_nStart) {
            // Where the first page of sound ends before its packets do, the codec cuts its start, or keeps
            // it.
            const int64_t start = std::max<int64_t>(granule - pageFrames, 0);
            // Lost pages hide where the sound began, and where they were taken for headers, what they held.
            m_bLost |= m_bHoleBeforeSound && start > 0;
            m_nStart = m_bHoleBeforeSound ? 0 : start;
            if (m_nLinks == 1) {
                m_nFirstStart = m_nStart;
            }
        }
        m_nPageFramesLeft.reset();
        if (ends) {
            EndStream(granule, pageFrames);
        }
        if (IsPosition(granule) && !m_packets.empty()) {
            m_nLastGranule = granule;
        }
    }

    /// Answers whether the codec took the packet, or the hole where one was lost, as one of its headers.
    bool TakeHeader(const ogg_packet* packet) {
        try {
            return m_pCodec->TakeHeader(packet);
        } catch (const Unreadable&) {
            if (m_nLinks == 1) {
                throw;
            }
            // A later link that cannot be decoded is left out with its frames.
            m_bLost = true;
            m_pCodec.reset();
            return true;
        }
    }

    /// The page that ends the stream, at `granule`, whose packets of `pageFrames` are queued.
    void EndStream(int64_t granule, int64_t pageFrames) {
        m_bStreamEnded = true;
        if (!IsPosition(granule) || !m_nStart) {
            m_bDeclaredKnown = false;
            return;
        }
        // Where the page before was lost, or there was none, the page begins where its packets tell.
        const int64_t pageStart =
            IsPosition(m_nLastGranule) ? m_nLastGranule : std::max<int64_t>(granule - pageFrames, 0);
        if (granule < pageStart) {
            // The codec takes it for the end as far back as it can.
            m_bLost = true;
        }
        if (!m_pCodec->TrimsItsEnd()) {
            m_nPageFramesLeft = std::max<int64_t>(granule - pageStart, 0);
        }
        const int64_t declared = std::max<int64_t>(granule - *m_nStart - m_pCodec->Delay(), 0);
        m_nDeclared = declared > std::numeric_limits<int64_t>::max() - m_nDeclared
                          ? std::numeric_limits<int64_t>::max()
                          : m_nDeclared + declared;
    }

    /// Makes its frames pending, less those before the sound and, on the last page, those after its end.
    void DecodeNextPacket() {
        const ogg_packet& packet = m_packets[m_nNextPacket++];
        if (!m_pCodec->Decode(packet, m_frames)) {
            m_bLost = true;
            m_frames.clear();
        }
        const auto channels = static_cast<size_t>(m_format.channels);
        auto frames = static_cast<int64_t>(m_frames.size() / channels);
        if (m_nPageFramesLeft) {
            frames = std::min(frames, *m_nPageFramesLeft);
            *m_nPageFramesLeft -= frames;
        }
        const int64_t before = std::min(frames, m_nDelayLeft);
        m_nDelayLeft -= before;
        m_pending->Append(std::span(m_frames).subspan(static_cast<size_t>(before) * channels,
                                                      static_cast<size_t>(frames - before) * channels));
    }

    OggPages m_pages;
    PacketStream m_stream;
    AudioFormat m_format;
    std::optional<int64_t> m_nExpected;
    int m_nLinks = 0;  ///< begun, of a codec that this knows
    int m_nFirstSerial = 0;
    std::optional<int64_t> m_nFirstStart;
    int64_t m_nFirstDelay = 0;

    // The link being read.
    std::unique_ptr<OggCodec> m_pCodec;  ///< of its stream that is read, until it is left
    int m_nSerial = 0;
    std::vector<int> m_linkSerials;  ///< of its streams
    bool m_bInFirstPages = true;     ///< of its streams, which come before any other
    bool m_bSoundBegun = false;
    bool m_bStreamEnded = false;
    bool m_bHoleBeforeSound = false;
    std::optional<int64_t> m_nStart;  ///< the granule position where its sound begins
    int64_t m_nLastGranule = -1;      ///< of its page of sound before, unless lost
    int64_t m_nDelayLeft = 0;

    // The page being read.
    std::vector<ogg_packet> m_packets;  ///< of sound, which point into `m_stream` until its next page
    size_t m_nNextPacket = 0;
    std::optional<int64_t> m_nPageFramesLeft;  ///< on a last page, where the codec does not cut it itself
    std::vector<float> m_frames;               ///< interleaved, of the latest packet
    std::optional<PendingFrames> m_pending;    ///< once the format is known

    // All that has been read.
    int64_t m_nDeclared = 0;
    bool m_bDeclaredKnown = true;
    bool m_bEndMissing = false;
    bool m_bLost = false;
    bool m_bDone = false;
    std::optional<AudioFormat> m_leftOut;
};

}  // namespace

std::unique_ptr<SoundDecoder> OpenOgg(ByteInput& input) {
    return std::make_unique<OggDecoder>(input);
}
