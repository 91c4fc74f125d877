/*
 * Rasterises glyphs on demand and packs their coverage into one growing single-channel sheet.
 * GetGlyph answers from a cache and calls Render on a miss; Render gets the opened font from Font,
 * trims the rendered surface to its inked box and copies that into a slot from the packer. The
 * glyph cache, the image and the packer describe the same sheet, so growing or emptying it must
 * change them together. The version counter tells the drawer to upload again; the generation
 * counter tells holders of glyph copies that the sheet was emptied.
 */
#include "platform/render/gl/FontAtlas.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace sv::gl {
namespace {

constexpr const char* kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                   "DejaVuSans-BoldOblique.ttf"};
constexpr int kSheet = 1024;
constexpr int kMaxSheet = 4096;

// Packs the code point into the low 24 bits, the size from bit 24 and the face from bit 40: face
// 1, 16 px, 'A' (0x41) gives 0x10010000041. Sizes must stay below 65536 or they would run into the
// face.
uint64_t Key(FontFace face, int px, char32_t cp) {
    return (uint64_t(face) << 40) | (uint64_t(px) << 24) | uint64_t(cp & 0xFFFFFF);
}

}  // namespace

FontAtlas::FontAtlas(std::filesystem::path fontFolder)
    : image_(kSheet, kSheet, 1), packer_(kSheet, kSheet, 1) {
    std::vector<std::filesystem::path> folders;
    if (!fontFolder.empty()) folders.push_back(fontFolder);
    for (const char* f : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                          "/usr/share/fonts/TTF", "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
        folders.emplace_back(f);
    // For each face the first folder that has the file wins, so fontFolder overrides the system
    // ones.
    for (int i = 0; i < 4; ++i) {
        for (const auto& dir : folders) {
            // Passing an error code makes an unreadable folder count as "not there" instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(dir / kFiles[i], ec)) {
                files_[i] = dir / kFiles[i];
                break;
            }
        }
    }
    if (files_[0].empty()) {
        error_ = "font DejaVuSans.ttf not found (install fonts-dejavu-core); texts are not drawn";
        return;
    }
    // Faces that are missing fall back to the regular one.
    for (auto& f : files_)
        if (f.empty()) f = files_[0];
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start the font renderer: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
    ok_ = true;
}

FontAtlas::~FontAtlas() {
    // Fonts must be closed before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

int FontAtlas::ClampSize(float px) {
    return std::clamp(static_cast<int>(std::lround(px)), 4, 200);
}

TTF_Font* FontAtlas::Font(FontFace face, int px) {
    if (!ok_) return nullptr;
    const auto key = std::make_pair(int(face), px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(files_[int(face)].c_str(), px);
    if (!f)
        Log::Error("cannot open font " + files_[int(face)].string() + ": " + TTF_GetError());
    else
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;  // a failure is remembered too, so it is reported once
    return f;
}

FontMetrics FontAtlas::Metrics(FontFace face, int px) {
    TTF_Font* f = Font(face, px);
    if (!f) return {float(px) * 0.8f, float(px) * 0.2f, float(px)};
    // SDL_ttf reports the descent as a negative number; it is negated to suit FontMetrics.
    return {float(TTF_FontAscent(f)), float(-TTF_FontDescent(f)), float(TTF_FontLineSkip(f))};
}

float FontAtlas::Kerning(FontFace face, int px, char32_t left, char32_t right) {
    TTF_Font* f = Font(face, px);
    return f ? float(TTF_GetFontKerningSizeGlyphs32(f, left, right)) : 0.0f;
}

Glyph FontAtlas::GetGlyph(FontFace face, int px, char32_t cp) {
    const uint64_t key = Key(face, px, cp);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // Render may rescale or empty glyphs_, so it has to finish before the new entry goes in; the
    // iterator from the lookup is not used again.
    return glyphs_.emplace(key, Render(face, px, cp)).first->second;
}

Glyph FontAtlas::Render(FontFace face, int px, char32_t cp) {
    Glyph g;
    TTF_Font* f = Font(face, px);
    if (!f) return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return g;
    // Set before the early returns, so a blank such as a space still moves the pen.
    g.advance = float(adv);
    if (maxx <= minx || maxy <= miny) return g;  // a blank
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_LockSurface(s);
    // The surface holds the glyph on a line box: its top is the ascent above the baseline and
    // its left edge sits at the pen (or at the glyph's own left when that reaches back).
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    const uint32_t amask = s->format->Amask;
    const int ashift = s->format->Ashift;
    auto alphaAt = [&](int x, int y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        return static_cast<uint8_t>((row[x] & amask) >> ashift);
    };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < x0) {
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return g;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::optional<AtlasSlot> slot = packer_.Insert(w, h);
    // Doubles the height, 1024 to 2048 to 4096; the width stays, so slots keep their pixel
    // positions and u needs no correction.
    if (!slot && image_.height < kMaxSheet) {
        const int oldHeight = image_.height;
        Image taller(image_.width, std::min(oldHeight * 2, kMaxSheet), 1);
        taller.Blit(image_, 0, 0);
        image_ = std::move(taller);
        packer_.GrowHeight(image_.height);
        // Texture coordinates of every glyph so far were made for the shorter sheet.
        const float scale = float(oldHeight) / float(image_.height);
        for (auto& [k, old] : glyphs_) {
            old.v0 *= scale;
            old.v1 *= scale;
        }
        slot = packer_.Insert(w, h);
    }
    if (!slot) {
        // Full at its largest: start over. Texts laid out this frame may show stale glyphs
        // for one frame.
        Log::Info("glyph sheet full; emptied");
        glyphs_.clear();
        packer_.Clear();
        std::fill(image_.pixels.begin(), image_.pixels.end(), uint8_t{0});
        ++generation_;
        slot = packer_.Insert(w, h);
    }
    if (slot) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) *image_.at(slot->x + x, slot->y + y) = alphaAt(x0 + x, y0 + y);
        const int ascent = TTF_FontAscent(f);
        // With minx -2 the surface starts at -2, so ink in column 0 gives left -2; with minx 3 it
        // starts at the pen and x0 already holds the gap.
        g.left = float(std::min(minx, 0) + x0);
        g.width = float(w);
        g.height = float(h);
        // Rows count down from the ascent: with ascent 20, a last inked row of 19 gives bottom 0
        // (on the baseline), and 24 gives -5.
        g.bottom = float(ascent - (y1 + 1));
        g.u0 = float(slot->x) / float(image_.width);
        g.u1 = float(slot->x + w) / float(image_.width);
        g.v0 = float(slot->y) / float(image_.height);
        g.v1 = float(slot->y + h) / float(image_.height);
        ++version_;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

}  // namespace sv::gl
