#include <FLAC/stream_decoder.h>
#include <gmock/gmock.h>
#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "fuzz/Checksums.h"
#include "fuzz/WrittenFiles.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kOggChecksumAt = 22;
constexpr size_t kFlacFrameChecksumBytes = 2;

/// Made once for each test, which runs in a process of its own.
const std::vector<WrittenFile>& Files() {
    static const TempFolder folder;
    static const std::vector<WrittenFile> files = WriteFiles(folder.Path());
    return files;
}

std::vector<WrittenFile> FilesEndingIn(std::initializer_list<std::string_view> extensions) {
    std::vector<WrittenFile> chosen;
    for (const WrittenFile& file : Files()) {
        if (std::ranges::any_of(extensions, [&](std::string_view end) { return file.name.ends_with(end); })) {
            chosen.push_back(file);
        }
    }
    return chosen;
}

Bytes BytesOf(const WrittenFile& file) {
    return {file.bytes.begin(), file.bytes.end()};
}

std::vector<ChecksumField> FieldsOf(Bytes bytes) {
    return RepairChecksums(bytes);
}

/// Where the checksum of each page lies that the codec's own library finds.
std::vector<ChecksumField> OggPageChecksums(Bytes bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::memcpy(ogg_sync_buffer(&sync, std::ssize(bytes)), bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, std::ssize(bytes));
    std::vector<ChecksumField> fields;
    ogg_page page;
    size_t at = 0;
    for (long got = 0; (got = ogg_sync_pageseek(&sync, &page)) != 0; at += std::abs(got)) {
        if (got > 0) {
            fields.push_back({at + kOggChecksumAt, 4});
        }
    }
    ogg_sync_clear(&sync);
    return fields;
}

/// Where each frame ends that the codec's own library finds, so that its CRC-16 takes the last two bytes.
std::vector<ChecksumField> FlacFrameChecksums(Bytes bytes) {
    const std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder*)> decoder(
        FLAC__stream_decoder_new(), FLAC__stream_decoder_delete);
    const auto onFrame = [](const FLAC__StreamDecoder*, const FLAC__Frame*, const FLAC__int32* const[],
                            void*) { return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE; };
    const auto onError = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    std::vector<ChecksumField> fields;
    if (FLAC__stream_decoder_init_FILE(decoder.get(), file, onFrame, nullptr, onError, nullptr) !=
            FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata(decoder.get())) {
        return fields;
    }
    FLAC__uint64 end = 0;
    while (FLAC__stream_decoder_skip_single_frame(decoder.get()) &&
           FLAC__stream_decoder_get_state(decoder.get()) != FLAC__STREAM_DECODER_END_OF_STREAM &&
           FLAC__stream_decoder_get_decode_position(decoder.get(), &end)) {
        fields.push_back({end - kFlacFrameChecksumBytes, kFlacFrameChecksumBytes});
    }
    return fields;
}

TEST(Checksums, ComeBackAsTheWritersWroteThemOnceZeroed) {
    for (const WrittenFile& file : Files()) {
        const Bytes written = BytesOf(file);
        Bytes zeroed = written;
        for (const ChecksumField& field : FieldsOf(written)) {
            std::fill_n(zeroed.begin() + static_cast<ptrdiff_t>(field.at), field.bytes, 0);
        }
        RepairChecksums(zeroed);
        EXPECT_TRUE(zeroed == written) << file.name;
    }
}

TEST(Checksums, AreFoundOnEveryOggPage) {
    const std::vector<WrittenFile> files = FilesEndingIn({".ogg", ".opus"});
    ASSERT_FALSE(files.empty());
    for (const WrittenFile& file : files) {
        const std::vector<ChecksumField> pages = OggPageChecksums(BytesOf(file));
        EXPECT_FALSE(pages.empty()) << file.name;
        EXPECT_EQ(FieldsOf(BytesOf(file)), pages) << file.name;
    }
}

TEST(Checksums, AreFoundInTheHeaderAndAtTheEndOfEveryFlacFrame) {
    const std::vector<WrittenFile> files = FilesEndingIn({".flac"});
    ASSERT_FALSE(files.empty());
    for (const WrittenFile& file : files) {
        const std::vector<ChecksumField> frameEnds = FlacFrameChecksums(BytesOf(file));
        EXPECT_FALSE(frameEnds.empty()) << file.name;
        std::vector<ChecksumField> ends;
        size_t headers = 0;
        for (const ChecksumField& field : FieldsOf(BytesOf(file))) {
            if (field.bytes == kFlacFrameChecksumBytes) {
                ends.push_back(field);
            } else {
                ++headers;
            }
        }
        EXPECT_EQ(ends, frameEnds) << file.name;
        EXPECT_EQ(headers, frameEnds.size()) << file.name;
    }
}

TEST(Checksums, AreFoundInTheTagOfAnMp3WrittenToAFile) {
    const std::vector<WrittenFile> files = FilesEndingIn({"file.mp3", "layer3.mp3"});
    ASSERT_FALSE(files.empty());
    for (const WrittenFile& file : files) {
        EXPECT_EQ(FieldsOf(BytesOf(file)).size(), 1) << file.name;
    }
}

}  // namespace
