#include "platform/render/gl/SpriteAtlas.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/render/gl/ProceduralSprites.hpp"

namespace sv::gl {

SpriteAtlas::SpriteAtlas(int width, int height, int maxHeight)
    : image_(width, height, 4), packer_(width, height, 2), maxHeight_(std::max(height, maxHeight)) {}

SpriteRegion SpriteAtlas::RegionOf(const Entry& e) const {
    SpriteRegion r;
    const float w = float(image_.width), h = float(image_.height);
    const AtlasSlot& s = e.slot;
    r.width = s.width;
    r.height = s.height;
    // Sample half a texel inside so that neighbours never bleed in under filtering; the white
    // square is sampled at its centre only.
    const bool tiny = s.width <= 4;
    const float inset = tiny ? float(s.width) * 0.5f : 0.5f;
    r.u0 = (float(s.x) + inset) / w;
    r.u1 = (float(s.x + s.width) - inset) / w;
    r.v0 = (float(s.y) + inset) / h;
    r.v1 = (float(s.y + s.height) - inset) / h;
    std::copy(std::begin(e.border), std::end(e.border), r.border);
    return r;
}

bool SpriteAtlas::Place(std::string_view name) {
    SpriteImage sprite;
    uint64_t paintedVersion = 0;
    // A picture the game painted under this name shows as it is; anything else is drawn here.
    if (const TextureImage* painted = textures::Find(name); painted && painted->width > 0) {
        sprite.image = Image(painted->width, painted->height, 4);
        sprite.image.pixels = painted->rgba;
        sprite.shape = "painted";
        paintedVersion = painted->version + 1;
    } else {
        sprite = MakeSprite(name.empty() ? "white" : name);
    }
    std::optional<AtlasSlot> slot = packer_.Insert(sprite.image.width, sprite.image.height);
    while (!slot && image_.height < maxHeight_) {
        // Taller sheet: old rows keep their place, so only texture coordinates change.
        Image taller(image_.width, std::min(image_.height * 2, maxHeight_), 4);
        taller.Blit(image_, 0, 0);
        image_ = std::move(taller);
        packer_.GrowHeight(image_.height);
        slot = packer_.Insert(sprite.image.width, sprite.image.height);
    }
    if (!slot) {
        Log::Warning("sprite sheet is full; '" + std::string(name) + "' is drawn as a white square");
        if (name != "white") slots_[std::string(name)] = slots_.at("white");
        return false;
    }
    image_.Blit(sprite.image, slot->x, slot->y);
    Entry e{*slot, {}, paintedVersion};
    std::copy(std::begin(sprite.border), std::end(sprite.border), e.border);
    slots_[std::string(name)] = e;
    ++version_;
    return true;
}

void SpriteAtlas::RefreshPainted() {
    texturesSeen_ = textures::Version();
    for (auto& [name, e] : slots_) {
        if (e.paintedVersion == 0) continue;
        const TextureImage* painted = textures::Find(name);
        if (!painted || painted->version + 1 == e.paintedVersion) continue;
        if (painted->width != e.slot.width || painted->height != e.slot.height)
            continue;  // keeps its first size
        Image img(painted->width, painted->height, 4);
        img.pixels = painted->rgba;
        image_.Blit(img, e.slot.x, e.slot.y);
        e.paintedVersion = painted->version + 1;
        ++version_;
    }
}

SpriteRegion SpriteAtlas::Get(std::string_view name) {
    if (name.empty()) name = "white";
    // One counter compare a lookup; the walk happens only after the game painted something.
    if (texturesSeen_ != textures::Version()) RefreshPainted();
    if (slots_.empty()) Place("white");
    auto it = slots_.find(name);
    if (it == slots_.end()) {
        Place(name);
        it = slots_.find(name);
    }
    return RegionOf(it->second);
}

}  // namespace sv::gl
