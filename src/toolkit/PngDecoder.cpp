#include "toolkit/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

namespace VXUI {
namespace {

constexpr png_byte kOpaque = 255;

/// libpng reports an error by a jump to the latest `setjmp`, which skips destructors. So each step that can
/// fail is a function of its own that holds no object.
class PngReader {
public:
    explicit PngReader(std::span<const uint8_t> bytes) : m_unread(bytes) {}
    ~PngReader() { png_destroy_read_struct(&m_pPng, &m_pInfo, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool readHeader() {
        if (m_pInfo == nullptr) {
            return false;
        }
        if (setjmp(png_jmpbuf(m_pPng)) != 0) {
            return false;
        }
        png_set_read_fn(m_pPng, this, Read);
        png_read_info(m_pPng, m_pInfo);
        png_set_expand(m_pPng);
        png_set_gray_to_rgb(m_pPng);
        png_set_strip_16(m_pPng);
        png_set_filler(m_pPng, kOpaque, PNG_FILLER_AFTER);
        png_set_bgr(m_pPng);
        png_set_interlace_handling(m_pPng);
        png_read_update_info(m_pPng, m_pInfo);
        return png_get_rowbytes(m_pPng, m_pInfo) == width() * sizeof(BgraPixel);
    }

    bool readRows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(m_pPng)) != 0) {
            return false;
        }
        png_read_image(m_pPng, rows);
        png_read_end(m_pPng, nullptr);
        return true;
    }

    int width() const { return static_cast<int>(png_get_image_width(m_pPng, m_pInfo)); }
    int height() const { return static_cast<int>(png_get_image_height(m_pPng, m_pInfo)); }

private:
    static void Read(png_structp png, png_bytep out, size_t count) {
        std::span<const uint8_t>& unread = static_cast<PngReader*>(png_get_io_ptr(png))->m_unread;
        if (count > unread.size()) {
            png_error(png, "the image is cut short");
        }
        std::copy_n(unread.begin(), count, out);
        unread = unread.subspan(count);
    }

    // libpng's own handlers would write to the host's stderr.
    static void Fail(png_structp png, png_const_charp /*text*/) { png_longjmp(png, 1); }
    static void Warn(png_structp /*png*/, png_const_charp /*text*/) {}

    std::span<const uint8_t> m_unread;
    png_structp m_pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    png_infop m_pInfo = png_create_info_struct(m_pPng);
};

}  // namespace

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes) {
    PngReader reader(bytes);
    if (!reader.readHeader()) {
        return std::nullopt;
    }
    const size_t width = reader.width();
    DecodedImage image{reader.width(), reader.height(), std::vector<BgraPixel>(width * reader.height())};
    std::vector<png_bytep> rows;
    for (int row = image.height - 1; row >= 0; --row) {
        rows.push_back(reinterpret_cast<png_bytep>(&image.pixels[row * width]));
    }
    if (!reader.readRows(rows.data())) {
        return std::nullopt;
    }
    return image;
}

}  // namespace VXUI
