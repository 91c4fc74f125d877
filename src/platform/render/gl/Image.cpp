/*
 * Copies one pixel image into another row by row, because their widths, and so the distance
 * between rows, may differ.
 */
#include "platform/render/gl/Image.hpp"

#include <cassert>
#include <cstring>

namespace sv::gl {

void Image::Blit(const Image& src, int x, int y) {
    assert(src.channels == channels && x >= 0 && y >= 0 && x + src.width <= width &&
           y + src.height <= height);
    const size_t row = size_t(src.width) * channels;
    for (int r = 0; r < src.height; ++r) std::memcpy(at(x, y + r), src.at(0, r), row);
}

}  // namespace sv::gl
