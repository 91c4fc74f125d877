#pragma once
// Every interface and particle sprite on one RGBA sheet, drawn on first use by name, so the
// whole interface draws from one texture.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/gl/AtlasPacker.hpp"
#include "platform/render/gl/Image.hpp"

namespace sv::gl {

// Where a sprite sits on the sheet, in texture coordinates (v grows downwards, as the rows of
// the image do), with its size and nine-slice borders in pixels.
struct SpriteRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top
    bool sliced() const { return border[0] + border[1] + border[2] + border[3] > 0; }
};

class SpriteAtlas {
  public:
    explicit SpriteAtlas(int width = 1024, int height = 512, int maxHeight = 4096);

    // The sprite of that name (see ProceduralSprites for the vocabulary); an empty name is the
    // plain white square.
    SpriteRegion Get(std::string_view name);
    SpriteRegion White() { return Get("white"); }
    size_t count() const { return slots_.size(); }

    const Image& image() const { return image_; }
    // Changes whenever pixels or the sheet's size change, so the drawer knows to upload.
    uint64_t version() const { return version_; }

  private:
    struct Entry {
        AtlasSlot slot;
        float border[4];
        uint64_t paintedVersion = 0;  // of the game's picture it copies; 0 for drawn sprites
    };
    SpriteRegion RegionOf(const Entry& e) const;
    bool Place(std::string_view name);
    // Copies again the game's pictures painted since they were placed (a playing video).
    void RefreshPainted();

    Image image_;
    AtlasPacker packer_;
    int maxHeight_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> slots_;
    uint64_t version_ = 1;
    uint64_t texturesSeen_ = 0;
};

}  // namespace sv::gl
