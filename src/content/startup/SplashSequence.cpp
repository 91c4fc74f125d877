/*
 * Paints the title animation in code, pixel by pixel, and builds the splash screen that plays it.
 * TitleSequence turns a frame index into a time in seconds and lays emblem, name and underline
 * over a stored background, each part following its own time window. TitleSequenceClip wraps it as
 * a video clip. BuildSplash paints the first and last frames into two named pictures, gives the
 * clip to a video player that targets the first of them, and connects everything to the Splash
 * component.
 */
#include "content/startup/SplashSequence.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/GameAudio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "services/Splash.hpp"

namespace content {
namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Eases from 0 at time a to 1 at time b and holds outside them. It divides by b - a, so the two
// must differ. Smooth(0, 0.5, 0.125) has x = 0.25 and gives about 0.16.
float Smooth(float a, float b, float t) {
    const float x = Clamp01((t - a) / (b - a));
    return x * x * (3 - 2 * x);
}
// Rises from 0 to 1 but overshoots on the way, peaking at about 1.1 near x = 0.58. Users must
// allow for values above 1: the ring of 46 pixels briefly reaches about 50.6.
float EaseOutBack(float x) {
    x = Clamp01(x);
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(x - 1, 3.0f) + c1 * std::pow(x - 1, 2.0f);
}
float EaseOutCubic(float x) {
    x = Clamp01(x);
    return 1 - std::pow(1 - x, 3.0f);
}

// Colour parts run from 0 to 1 and become bytes only at the end of PaintFrame.
struct Rgb {
    float r, g, b;
};
constexpr Rgb kAccent{1.0f, 0.55f, 0.12f};
constexpr Rgb kTitleTop{0.97f, 0.97f, 0.99f};
constexpr Rgb kTitleBottom{0.78f, 0.82f, 0.90f};

// The letters of the name on a 5 x 7 grid.
constexpr int kGlyphW = 5, kGlyphH = 7;
using Glyph = std::array<const char*, kGlyphH>;
// A '#' is a filled cell. Only the letters of the name are here; any other gives null, and
// PaintTitle then leaves its place blank, so a new name needs its letters added.
const Glyph* GlyphFor(char c) {
    static const Glyph S{".####", "#....", "#....", ".###.", "....#", "....#", "####."};
    static const Glyph A{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const Glyph R{"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
    static const Glyph V{"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."};
    static const Glyph O{".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const Glyph K{"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"};
    switch (c) {
        case 'S':
            return &S;
        case 'A':
            return &A;
        case 'R':
            return &R;
        case 'V':
            return &V;
        case 'O':
            return &O;
        case 'K':
            return &K;
        default:
            return nullptr;
    }
}

class TitleSequence final : public sv::VideoFrameSource {
  public:
    // Every pixel of the working picture is rewritten from the stored background, so a frame
    // depends only on its index and frames can be asked for in any order. The parts then blend in
    // turn, later ones covering earlier ones.
    void PaintFrame(int index, std::vector<uint8_t>& rgba) override {
        if (background_.empty()) Prepare();
        const float t = static_cast<float>(index / kSplashFrameRate);
        color_.resize(background_.size());
        // Only the background fades in here; the parts carry their own opacity.
        const float fade = Smooth(0.0f, 0.5f, t);
        for (size_t i = 0; i < background_.size(); ++i) color_[i] = background_[i] * fade;
        PaintEmblem(t);
        PaintTitle(t);
        PaintUnderline(t);
        const size_t pixels = static_cast<size_t>(kSplashWidth) * kSplashHeight;
        rgba.resize(pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
            // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. Clamping first keeps the
            // result in range: 1 gives 255.5, which is cut to 255.
            for (int c = 0; c < 3; ++c)
                rgba[i * 4 + c] = static_cast<uint8_t>(Clamp01(color_[i * 3 + c]) * 255 + 0.5f);
            rgba[i * 4 + 3] = 255;
        }
    }

  private:
    static constexpr float kEmblemX = kSplashWidth * 0.5f, kEmblemY = 92, kRing = 46;
    static constexpr int kCell = 7;  // pixels a grid cell of a letter
    static constexpr const char* kName = "SARVORAK";
    static constexpr float kTitleY = 168;

    // What does not move, made on the first frame asked for.
    void Prepare() {
        background_.resize(static_cast<size_t>(kSplashWidth) * kSplashHeight * 3);
        for (int y = 0; y < kSplashHeight; ++y)
            for (int x = 0; x < kSplashWidth; ++x) {
                // Distances are fractions of the width and height, so the glow is stretched to the
                // picture's shape. Blue is 0.225 at its centre and about 0.07 halfway down the
                // left or right side.
                const float dx = (x - kEmblemX) / kSplashWidth,
                            dy = (y - kSplashHeight * 0.45f) / kSplashHeight;
                const float glow = std::exp(-(dx * dx + dy * dy) * 7.0f);
                float* p = &background_[(static_cast<size_t>(y) * kSplashWidth + x) * 3];
                p[0] = 0.015f + 0.09f * glow;
                p[1] = 0.02f + 0.12f * glow;
                p[2] = 0.035f + 0.19f * glow;
            }
    }

    // Moves a pixel towards the colour by the fraction a. Callers may pass points outside the
    // picture or an opacity above 1: the first are dropped before the index is formed, the second
    // is clamped.
    void Blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= kSplashWidth || y >= kSplashHeight || a <= 0) return;
        a = Clamp01(a);
        float* p = &color_[(static_cast<size_t>(y) * kSplashWidth + x) * 3];
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }

    // The reticle: a ring drawn clockwise from the top, four ticks sliding in and turning into
    // place, and a dot that lands last.
    void PaintEmblem(float t) {
        const float grow = EaseOutBack((t - 0.1f) / 0.6f);
        const float radius = kRing * grow, half = 2.8f;
        const float sweep = 2 * kPi * Smooth(0.15f, 0.9f, t);
        // From 0.45 to 1.05 seconds the ticks come in from 122 pixels to 62 from the centre while
        // turning back through a quarter circle.
        const float ticksIn = EaseOutCubic((t - 0.45f) / 0.6f);
        const float tickTurn = (1 - ticksIn) * kPi * 0.5f;
        const float tickOut = kRing + 16 + (1 - ticksIn) * 60;
        const float dot = EaseOutBack((t - 0.9f) / 0.35f) * 6.0f;
        struct Tick {
            float ux, uy, cx, cy;  // outwards, and the centre
        } ticks[4];
        for (int k = 0; k < 4; ++k) {
            const float a = k * kPi * 0.5f + tickTurn;
            // Rows count downwards, so "up" is negative y. With the turn finished, tick 0 points
            // to {0, -1}, the top, and the rest follow clockwise.
            ticks[k].ux = std::sin(a);
            ticks[k].uy = -std::cos(a);
            ticks[k].cx = ticks[k].ux * tickOut;
            ticks[k].cy = ticks[k].uy * tickOut;
        }
        const float tickAlpha = Clamp01(ticksIn * 1.5f);
        // Only the pixels something can cover.
        const float extent = ticksIn > 0 ? tickOut + 12 : std::max(radius + half + 2, dot + 2);
        // With the ticks settled this is 62 + 12 = 74 pixels each way, past their outer ends at 71
        // and the whole ring. While they slide in it can be 134, which passes the top of the
        // picture, so rows are checked below.
        const int reach = static_cast<int>(std::ceil(extent));
        for (int y = static_cast<int>(kEmblemY) - reach; y <= static_cast<int>(kEmblemY) + reach; ++y) {
            if (y < 0 || y >= kSplashHeight) continue;
            for (int x = static_cast<int>(kEmblemX) - reach; x <= static_cast<int>(kEmblemX) + reach; ++x) {
                const float dx = x + 0.5f - kEmblemX, dy = y + 0.5f - kEmblemY;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Full strength within 2.3 pixels of the radius, fading to nothing at 3.3, which
                // gives the ring smooth edges.
                const float ring = Clamp01(half + 0.5f - std::fabs(d - radius));
                if (radius > 0.5f && sweep > 0 && ring > 0) {
                    // Angle from the top, clockwise on screen.
                    float ang = std::atan2(dx, -dy);
                    // The left half comes out negative and is moved up a full turn, so nine
                    // o'clock becomes three quarters of a circle and the angle can be compared
                    // with the sweep.
                    if (ang < 0) ang += 2 * kPi;
                    // Multiplying by the radius turns the angle still to go into pixels along the
                    // ring, so its moving end is about one pixel soft at any size.
                    const float arc = Clamp01((sweep - ang) * std::max(radius, 1.0f) + 0.5f);
                    Blend(x, y, kAccent, ring * arc);
                }
                // A cheap test before the four ticks: a tick reaches under 10 pixels either side
                // of this distance.
                if (ticksIn > 0 && std::fabs(d - tickOut) < 11) {
                    for (const Tick& k : ticks) {
                        const float lx = dx - k.cx, ly = dy - k.cy;
                        // The offset from the tick's centre, measured along the tick and across
                        // it, so one upright box test serves all four directions.
                        const float along = lx * k.ux + ly * k.uy, across = -lx * k.uy + ly * k.ux;
                        // Below zero inside a box 18 long and 5 wide, above zero outside. The half
                        // pixel either side of zero becomes the soft edge.
                        const float sd = std::max(std::fabs(along) - 9.0f, std::fabs(across) - 2.5f);
                        if (sd < 0.5f) Blend(x, y, kTitleTop, Clamp01(0.5f - sd) * tickAlpha);
                    }
                }
                if (dot > 0.3f && d < dot + 0.5f) Blend(x, y, kTitleTop, Clamp01(dot + 0.5f - d));
            }
        }
    }

    // The name: each letter drops in and fades up after the one before; a band of light
    // crosses the whole word once all are down.
    void PaintTitle(float t) {
        // Must match the length of kName. Eight letters of 35 pixels and seven gaps of 7 make 329
        // pixels, centred below.
        const int letters = 8;
        const int width = letters * kGlyphW * kCell + (letters - 1) * kCell;
        const int left = (kSplashWidth - width) / 2;
        // The light starts 80 pixels left of the picture at 1.75 seconds and ends 80 past its
        // right side at 2.3.
        const float sweepX = -80 + (kSplashWidth + 160) * Smooth(1.75f, 2.3f, t);
        for (int i = 0; i < letters; ++i) {
            const Glyph* g = GlyphFor(kName[i]);
            if (!g) continue;
            // Letters start 0.08 seconds apart. The last starts at 1.51, is opaque at 1.81 and at
            // rest at 1.86.
            const float start = 0.95f + 0.08f * i;
            const float a = Smooth(start, start + 0.3f, t);
            if (a <= 0) continue;
            // Starts 16 pixels above the resting place and is rounded, because the letters are
            // drawn on whole pixels.
            const int drop = static_cast<int>(std::lround((1 - EaseOutCubic((t - start) / 0.35f)) * -16));
            const int x0 = left + i * (kGlyphW + 1) * kCell;
            const int y0 = static_cast<int>(kTitleY) + drop;
            for (int gy = 0; gy < kGlyphH; ++gy)
                for (int gx = 0; gx < kGlyphW; ++gx) {
                    if ((*g)[gy][gx] != '#') continue;
                    for (int py = 0; py < kCell; ++py)
                        for (int px = 0; px < kCell; ++px) {
                            const int x = x0 + gx * kCell + px, y = y0 + gy * kCell + py;
                            // Shadow first, then the face with a top-to-bottom shade.
                            Blend(x + 2, y + 3, {0, 0, 0}, a * 0.6f);
                        }
                }
            // The faces come after the letter's whole shadow and cover it where they meet. The
            // shadow reaches 2 pixels to the right, inside the 7-pixel gap, so it does not touch
            // the next letter.
            for (int gy = 0; gy < kGlyphH; ++gy)
                for (int gx = 0; gx < kGlyphW; ++gx) {
                    if ((*g)[gy][gx] != '#') continue;
                    for (int py = 0; py < kCell; ++py)
                        for (int px = 0; px < kCell; ++px) {
                            const int x = x0 + gx * kCell + px, y = y0 + gy * kCell + py;
                            const float v = float(gy * kCell + py) / float(kGlyphH * kCell);
                            Rgb c{kTitleTop.r + (kTitleBottom.r - kTitleTop.r) * v,
                                  kTitleTop.g + (kTitleBottom.g - kTitleTop.g) * v,
                                  kTitleTop.b + (kTitleBottom.b - kTitleTop.b) * v};
                            // The term in y slants the band: each row down shifts it half a pixel
                            // left, 24 pixels over the height of a letter.
                            const float band = std::fabs(float(x) + 0.5f * (float(y) - kTitleY) - sweepX);
                            const float shine = Clamp01(1 - band / 22.0f);
                            // Pulls the face towards a warm white, fully in red at the band's
                            // centre and by 60 percent in green and blue.
                            c = {c.r + (1.0f - c.r) * shine, c.g + (0.85f - c.g) * shine * 0.6f,
                                 c.b + (0.55f - c.b) * shine * 0.6f};
                            Blend(x, y, c, a);
                        }
                }
        }
    }

    void PaintUnderline(float t) {
        // Grows from the middle between 1.55 and 2 seconds, to 150 pixels each side, on rows 231
        // to 233.
        const float grow = EaseOutCubic((t - 1.55f) / 0.45f);
        if (grow <= 0) return;
        const float halfLen = 150 * grow;
        const int y0 = static_cast<int>(kTitleY) + kGlyphH * kCell + 14;
        for (int y = y0; y < y0 + 3; ++y)
            for (int x = 0; x < kSplashWidth; ++x) {
                const float off = std::fabs(x + 0.5f - kSplashWidth * 0.5f);
                Blend(x, y, kAccent, Clamp01(halfLen - off + 0.5f));
            }
    }

    // The background is made once, and being empty marks it as not made yet. The other buffer is
    // the working picture that Blend writes to.
    std::vector<float> background_, color_;
};

void Paint(const char* name, sv::VideoFrameSource& source, int frame) {
    std::vector<uint8_t> px;
    source.PaintFrame(frame, px);
    sv::textures::Repaint(name, kSplashWidth, kSplashHeight, px);
}

}  // namespace

// Each call gives a source with its own buffers.
std::shared_ptr<sv::VideoFrameSource> MakeTitleSequence() {
    return std::make_shared<TitleSequence>();
}

sv::VideoClip TitleSequenceClip() {
    sv::VideoClip clip("SarvorakTitle", kSplashSeconds, kSplashWidth, kSplashHeight);
    clip.frameRate = kSplashFrameRate;
    clip.frames = MakeTitleSequence();
    return clip;
}

Splash& BuildSplash(sv::Transform& canvas) {
    sv::Engine& engine = sv::Engine::Current();
    auto& root = sv::CreateRect("Splash", canvas);
    root.Stretch();
    auto& backdrop = root.object().AddComponent<sv::Image>();
    backdrop.sprite = "white";
    backdrop.color = {0, 0, 0, 1};

    auto picture = [&](const char* name, const char* sprite) -> sv::SceneObject& {
        auto& r = sv::CreateRect(name, root.object().transform());
        r.Stretch();
        auto& img = r.object().AddComponent<sv::Image>();
        img.sprite = sprite;
        img.preserveAspect = true;
        img.catchesPointer = false;
        return r.object();
    };
    // This picture bears the name the video player is told to paint below, so the playing frames
    // appear here. The other shows the last frame and starts hidden.
    sv::SceneObject& raw = picture("RawImg", kSplashVideoPicture);
    sv::SceneObject& still = picture("splashImg", kSplashStillPicture);
    still.SetActive(false);

    auto& soundObj = sv::CreateObject("SplashSound", &root.object().transform());
    auto& sound = soundObj.AddComponent<sv::AudioSource>();
    sound.playOnAwake = false;
    sound.SetClip(GameClip("splash_reward"));

    // Held here until both pictures are painted, because the move into the player takes the frame
    // source along.
    sv::VideoClip clip = TitleSequenceClip();
    if (!engine.app.headless()) {
        // Both pictures exist before the first frame is drawn; headless runs never paint.
        Paint(kSplashVideoPicture, *clip.frames, 0);
        Paint(kSplashStillPicture, *clip.frames, clip.frameCount() - 1);
    }
    auto& vpObj = sv::CreateObject("SplashVideoPlayer", &root.object().transform());
    engine.world.BeginBatch();  // the clip is set before the player wakes
    auto& vp = vpObj.AddComponent<sv::VideoPlayer>();
    vp.clip = std::move(clip);
    vp.targetPicture = kSplashVideoPicture;
    engine.world.EndBatch();

    auto& splash = root.object().AddComponent<Splash>();
    splash.VP = &vp;
    splash.splashImg = &still;
    splash.RawImg = &raw;
    splash.AudioSource = &soundObj;
    return splash;
}

}  // namespace content
