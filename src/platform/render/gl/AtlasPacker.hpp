#pragma once
// Places rectangles into a fixed-size sheet, shelf by shelf. Good enough for glyphs and
// sprites, which come in a few similar heights.
#include <optional>
#include <vector>

namespace sv::gl {

struct AtlasSlot {
    int x = 0, y = 0, width = 0, height = 0;
};

class AtlasPacker {
  public:
    AtlasPacker(int width, int height, int padding = 1) : width_(width), height_(height), padding_(padding) {}

    // A free slot of the given size, or nothing when the sheet is full.
    std::optional<AtlasSlot> Insert(int w, int h);
    void Clear();
    // Makes the sheet taller; slots already handed out stay where they are.
    void GrowHeight(int height) { height_ = height > height_ ? height : height_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows used so far, from the top (what an upload needs to cover).
    int usedHeight() const;

  private:
    struct Shelf {
        int y, height, nextX;
    };
    int width_, height_, padding_;
    std::vector<Shelf> shelves_;
};

}  // namespace sv::gl
