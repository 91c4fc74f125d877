#pragma once
// Pictures made by code and kept by name for the whole run: the game paints them once at
// start-up (weapon finishes and the like) and anything that draws looks them up by the name a
// material or an interface image carries. Names that are not here fall back to the drawer's
// own procedural sprites.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv {

struct TextureImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, four bytes a pixel
    Color average;              // the mean colour, for drawers that cannot sample the picture
    uint64_t version = 0;       // changes each time the picture is painted again
};

namespace textures {
// Adds or replaces a picture; its average is computed here.
void Add(std::string name, int width, int height, std::vector<uint8_t> rgba);
// Paints over a picture of the same size in place (a video's target, every frame it
// changes): nothing piles up. A new name or another size is an Add.
void Repaint(std::string_view name, int width, int height, const std::vector<uint8_t>& rgba);
// A picture made only when something first asks for it (Find): a run that never draws it
// (headless) never pays for painting it. The painter returns width x height RGBA pixels.
void AddPainter(std::string name, int width, int height, std::function<std::vector<uint8_t>()> paint);
// Whether a picture of that name is there or waits for its painter (nothing is painted).
bool Has(std::string_view name);
// The picture of that name, painted now if it was waiting; nullptr when there is none.
const TextureImage* Find(std::string_view name);
// Changes whenever a picture is added or replaced.
uint64_t Version();
}  // namespace textures

}  // namespace sv
