#pragma once
// Text glyphs rendered by SDL2_ttf from the DejaVu fonts into one coverage sheet, at the exact
// pixel sizes the interface asks for, so text is sharp at every window size. Works without a
// window (SDL2_ttf needs no display), so layouts can be tested headless.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/render/gl/AtlasPacker.hpp"
#include "platform/render/gl/Image.hpp"

typedef struct _TTF_Font TTF_Font;

namespace sv::gl {

enum class FontFace : uint8_t { Regular, Bold, Italic, BoldItalic };

struct Glyph {
    float advance = 0;
    // The glyph's box relative to the pen on the baseline, in pixels, y up.
    float left = 0, bottom = 0, width = 0, height = 0;
    // Texture coordinates on the sheet (v downwards); empty for blanks.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible() const { return width > 0 && height > 0; }
};

struct FontMetrics {
    float ascent = 0;   // above the baseline
    float descent = 0;  // below the baseline, positive
    float lineSkip = 0;
};

class FontAtlas {
  public:
    // Looks for the DejaVu fonts in the usual folders (or in fontFolder when given).
    explicit FontAtlas(std::filesystem::path fontFolder = {});
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False when no font could be opened; error() says what is missing. Text is then skipped.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Pixel sizes are clamped to what the sheet can hold (4 to 200).
    static int ClampSize(float px);
    FontMetrics Metrics(FontFace face, int px);
    // By value: emptying a full sheet invalidates what was fetched before.
    Glyph GetGlyph(FontFace face, int px, char32_t codepoint);
    float Kerning(FontFace face, int px, char32_t left, char32_t right);

    const Image& image() const { return image_; }
    uint64_t version() const { return version_; }
    // Bumped when the sheet was emptied to make room: glyphs fetched before are stale.
    uint64_t generation() const { return generation_; }

  private:
    TTF_Font* Font(FontFace face, int px);
    Glyph Render(FontFace face, int px, char32_t cp);

    bool ok_ = false;
    bool ttfStarted_ = false;
    std::string error_;
    std::filesystem::path files_[4];
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    Image image_;
    AtlasPacker packer_;
    uint64_t version_ = 1, generation_ = 0;
};

}  // namespace sv::gl
