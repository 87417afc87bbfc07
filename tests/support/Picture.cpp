#include "support/Picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

Picture::Picture(int pictureWidth, int pictureHeight, CColor colour)
    : width(pictureWidth), height(pictureHeight), pixels(static_cast<size_t>(width) * height, colour) {}

Picture Picture::Pattern(int width, int height, uint8_t alpha) {
    Picture picture(width, height);
    for (int i = 0; i < width * height; ++i) {
        const int x = i % width;
        const int y = i / width;
        picture.pixels[i] = {static_cast<uint8_t>(x * 97 + 13), static_cast<uint8_t>(y * 89 + y / 256 + 7),
                             static_cast<uint8_t>((x + y) % 2 * 255), alpha};
    }
    return picture;
}

Picture Picture::Strip(int width, int frameHeight, const std::vector<CColor>& colours) {
    Picture picture(width, frameHeight * static_cast<int>(colours.size()));
    for (int frame = 0; frame < std::ssize(colours); ++frame) {
        picture.Fill(CRect::At({0, frame * frameHeight}, width, frameHeight), colours[frame]);
    }
    return picture;
}

Picture Picture::Crop(const CRect& area) const {
    Picture part(area.width(), area.height());
    for (int i = 0; i < part.width * part.height; ++i) {
        part.pixels[i] = At(area.left + i % part.width, area.top + i / part.width);
    }
    return part;
}

Picture& Picture::Fill(const CRect& area, CColor colour) {
    for (int i = 0; i < width * height; ++i) {
        if (area.pointInside({i % width, i / width})) {
            pixels[i] = colour;
        }
    }
    return *this;
}

int Picture::Count(CColor colour) const {
    return static_cast<int>(std::ranges::count(pixels, colour));
}

CRect Picture::InkBounds(CColor background) const {
    CRect bounds{width, height, 0, 0};
    for (int i = 0; i < width * height; ++i) {
        if (pixels[i] != background) {
            const int x = i % width;
            const int y = i / width;
            bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                      y + 1};
        }
    }
    return bounds.isEmpty() ? CRect{} : bounds;
}

int Picture::Distance(const Picture& other) const {
    int distance = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const CColor a = pixels[i];
        const CColor b = other.pixels.at(i);
        distance = std::max(
            {distance, std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
    }
    return distance;
}

std::vector<uint8_t> Picture::EncodePng() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error(image.message);
    }
    bytes.resize(size);
    return bytes;
}

void Picture::SavePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = EncodePng();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << " x " << picture.height << " pixels, not black in ";
    PrintTo(picture.InkBounds(), out);
}

void VXUI::PrintTo(const CColor& colour, std::ostream* out) {
    *out << "rgba(" << +colour.red << ", " << +colour.green << ", " << +colour.blue << ", " << +colour.alpha
         << ")";
}

void VXUI::PrintTo(const CPoint& point, std::ostream* out) {
    *out << "(" << point.h << ", " << point.v << ")";
}

void VXUI::PrintTo(const CRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
