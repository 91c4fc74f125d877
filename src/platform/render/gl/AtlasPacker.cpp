/*
 * Packs rectangles left to right on shelves stacked from y = 0, each shelf as tall as the padded
 * rectangle that opened it.
 */
#include "platform/render/gl/AtlasPacker.hpp"

namespace sv::gl {

std::optional<AtlasSlot> AtlasPacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0) return AtlasSlot{0, 0, 0, 0};
    const int pw = w + padding_, ph = h + padding_;
    if (pw > width_ || ph > height_) return std::nullopt;
    // The lowest shelf that is tall enough without wasting more than half its height.
    Shelf* best = nullptr;
    // Heights include the padding: with padding 1, a shelf of 11 takes a rectangle 5 high (6,
    // limit 12) but not one 4 high (5, limit 10), which needs another shelf.
    for (Shelf& s : shelves_)
        if (s.height >= ph && s.height <= ph * 2 && s.nextX + pw <= width_ &&
            (!best || s.height < best->height))
            best = &s;
    if (!best) {
        const int y = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (y + ph > height_) return std::nullopt;
        shelves_.push_back({y, ph, 0});
        best = &shelves_.back();
    }
    AtlasSlot slot{best->nextX, best->y, w, h};
    best->nextX += pw;
    return slot;
}

void AtlasPacker::Clear() {
    shelves_.clear();
}

int AtlasPacker::usedHeight() const {
    return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
}

}  // namespace sv::gl
