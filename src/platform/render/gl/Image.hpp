#pragma once
// A plain pixel image in memory: rows top to bottom, 1 (coverage) or 4 (RGBA) bytes a pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sv::gl {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int ch) : width(w), height(h), channels(ch), pixels(size_t(w) * h * ch, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return pixels.data() + (size_t(y) * width + x) * channels; }
    const uint8_t* at(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * channels; }
    // Copies src into this image with its top-left corner at (x, y); both must have the same
    // channel count and src must fit.
    void Blit(const Image& src, int x, int y);
};

}  // namespace sv::gl
