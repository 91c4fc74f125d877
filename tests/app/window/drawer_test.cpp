// The drawer's pieces that need no display: shapes, sheets, text layout, the interface batch
// and the projections.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/Renderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/render/gl/AtlasPacker.hpp"
#include "platform/render/gl/DrawList.hpp"
#include "platform/render/gl/FontAtlas.hpp"
#include "platform/render/gl/PrimitiveMeshes.hpp"
#include "platform/render/gl/ProceduralSprites.hpp"
#include "platform/render/gl/SpriteAtlas.hpp"
#include "platform/render/gl/TextLayout.hpp"
#include "platform/render/gl/UiBatch.hpp"

namespace sg = sv::gl;
using sv::Color;
using sv::Vector2;
using sv::Vector3;

namespace {

// Area covered by the batch's triangles (clipping ignored).
float Area(const sg::UiBatch& b) {
    float a = 0;
    const auto& v = b.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                       (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
             0.5f;
    return a;
}

}  // namespace

TEST(PrimitiveMeshes, HaveTheUsualSizesAndFaceOutwards) {
    struct Case {
        const char* name;
        Vector3 size;
    };
    const Case cases[] = {{"Cube", {1, 1, 1}},     {"Sphere", {1, 1, 1}},  {"Capsule", {1, 2, 1}},
                          {"Cylinder", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The renderer's names and the drawer's shapes are the same list.
        auto type = sv::PrimitiveFromName(c.name);
        ASSERT_TRUE(type);
        auto p = std::optional<sg::Primitive>(static_cast<sg::Primitive>(*type));
        EXPECT_STREQ(sg::PrimitiveName(*p), c.name);
        const sg::MeshData m = sg::BuildPrimitive(*p);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        const sv::Bounds b = m.bounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-3f);
        EXPECT_NEAR(b.size().z, c.size.z, 1e-3f);
        EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-3f);
        // What is drawn is what the renderer says its bounds are (culling and picking use them).
        EXPECT_NEAR(glm::length(sv::PrimitiveBounds(*type).size() - b.size()), 0.0f, 1e-3f);
        // Every triangle winds so that its geometric normal agrees with its vertex normals
        // (the drawer culls the other side), and none is degenerate.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& bb = m.vertices[m.indices[i + 1]];
            const auto& cc = m.vertices[m.indices[i + 2]];
            const Vector3 n = glm::cross(bb.position - a.position, cc.position - a.position);
            ASSERT_GT(glm::length(n), 1e-7f) << "triangle " << i / 3;
            ASSERT_GT(glm::dot(n, a.normal + bb.normal + cc.normal), 0.0f) << "triangle " << i / 3;
        }
        for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(PrimitiveMeshes, QuadFacesACameraLookingAlongZ) {
    const sg::MeshData q = sg::BuildPrimitive(sg::Primitive::Quad);
    EXPECT_EQ(q.vertices[0].normal, Vector3(0, 0, -1));
    const sg::MeshData p = sg::BuildPrimitive(sg::Primitive::Plane);
    EXPECT_EQ(p.vertices[0].normal, Vector3(0, 1, 0));
}

TEST(AtlasPacker, PlacesWithoutOverlapAndReportsFull) {
    sg::AtlasPacker packer(64, 64, 1);
    std::vector<sg::AtlasSlot> slots;
    while (auto s = packer.Insert(10, 12)) slots.push_back(*s);
    EXPECT_EQ(slots.size(), 5u * 4u);  // 11-pixel columns and 13-pixel shelves
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_LE(slots[i].x + slots[i].width, 64);
        EXPECT_LE(slots[i].y + slots[i].height, 64);
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const auto &a = slots[i], &b = slots[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    EXPECT_FALSE(packer.Insert(100, 4));
    packer.GrowHeight(128);
    EXPECT_TRUE(packer.Insert(10, 12));
}

TEST(ProceduralSprites, NamesPickShapesByTheirWords) {
    struct Case {
        const char* name;
        const char* shape;
    };
    const Case cases[] = {
        {"HealthBar", "box"},       {"health_bar_fill", "box"},
        {"Background", "box"},      {"UISprite", "box"},
        {"Frame", "frame"},         {"WeaponFrame", "frame"},
        {"Padlock", "box"},         {"Lock", "lock"},
        {"Joystick", "ring"},       {"Knob", "circle"},
        {"Circle", "circle"},       {"Smoke", "soft"},
        {"MuzzleFlash", "burst"},   {"Crosshair", "crosshair"},
        {"Stars", "star"},          {"StartButton", "box"},
        {"Medkit", "plus"},         {"Health", "plus"},
        {"Pause", "pause"},         {"BackArrow", "arrow-left"},
        {"Next", "arrow-right"},    {"GrenadeIcon", "grenade"},
        {"Coins", "coin"},          {"Bullet", "bullet"},
        {"Settings", "gear"},       {"Tick", "tick"},
        {"Close", "close"},         {"White", "white"},
        {"ScopeOverlay", "scope"},  {"Cross", "plus"},
        {"UIPauseButton", "pause"}, {"HUDHealthIcon", "plus"},
    };
    for (const Case& c : cases) {
        const sg::SpriteImage s = sg::MakeSprite(c.name);
        EXPECT_EQ(s.shape, c.shape) << c.name;
        ASSERT_FALSE(s.image.empty()) << c.name;
        EXPECT_EQ(s.image.channels, 4);
        // Something is drawn, and (except for the plain square) something is left clear.
        int covered = 0, clear = 0, seams = 0;
        for (int y = 0; y < s.image.height; ++y)
            for (int x = 0; x < s.image.width; ++x) (s.image.at(x, y)[3] > 128 ? covered : clear)++;
        EXPECT_GT(covered, 0) << c.name;
        // No see-through seams inside a shape: a faint pixel between four solid ones.
        for (int y = 1; y + 1 < s.image.height; ++y)
            for (int x = 1; x + 1 < s.image.width; ++x) {
                auto a = [&](int dx, int dy) { return s.image.at(x + dx, y + dy)[3]; };
                if (a(0, 0) < 200 && a(-1, 0) == 255 && a(1, 0) == 255 && a(0, -1) == 255 && a(0, 1) == 255)
                    ++seams;
            }
        EXPECT_EQ(seams, 0) << c.name;
        if (s.shape != "white") {
            EXPECT_GT(clear, 0) << c.name;
        }
    }
    // Boxes and frames stretch by nine slices; icons do not.
    EXPECT_GT(sg::MakeSprite("Panel").border[0], 0);
    EXPECT_GT(sg::MakeSprite("Frame").border[3], 0);
    EXPECT_EQ(sg::MakeSprite("Star").border[0], 0);
}

TEST(SpriteAtlas, GrowsWithoutLosingSprites) {
    sg::SpriteAtlas atlas(256, 128, 1024);
    const sg::SpriteRegion white = atlas.White();
    EXPECT_EQ(white.width, 4);
    const uint64_t v = atlas.version();
    const sg::SpriteRegion star = atlas.Get("Star");
    EXPECT_GT(atlas.version(), v);
    // The same name is drawn once.
    const uint64_t v2 = atlas.version();
    atlas.Get("Star");
    EXPECT_EQ(atlas.version(), v2);
    // Enough icons to outgrow the first sheet.
    const char* names[] = {"Circle", "Ring", "Pause", "Coin",    "Lock",
                           "Gear",   "Tick", "Close", "Grenade", "Bullet"};
    for (const char* n : names) atlas.Get(n);
    EXPECT_GT(atlas.image().height, 128);
    // The star is still where its (re-scaled) coordinates say: its centre is covered.
    const sg::SpriteRegion again = atlas.Get("Star");
    EXPECT_EQ(again.width, star.width);
    const int cx = int((again.u0 + again.u1) * 0.5f * float(atlas.image().width));
    const int cy = int((again.v0 + again.v1) * 0.5f * float(atlas.image().height));
    EXPECT_GT(atlas.image().at(cx, cy)[3], 200);
    EXPECT_EQ(atlas.Get("").width, white.width);
}

// A video paints its frames into one picture: the sheet copies each new frame into the same
// place instead of piling up a slot per frame.
TEST(SpriteAtlas, APaintedPictureRepaintedInPlaceIsCopiedAgain) {
    const std::string name = "atlas-test-video";
    auto solid = [](uint8_t r) {
        std::vector<uint8_t> px(8 * 6 * 4, 255);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = r;
        return px;
    };
    sv::textures::Repaint(name, 8, 6, solid(10));
    sg::SpriteAtlas atlas(256, 128, 1024);
    const sg::SpriteRegion first = atlas.Get(name);
    const int cx = int((first.u0 + first.u1) * 0.5f * float(atlas.image().width));
    const int cy = int((first.v0 + first.v1) * 0.5f * float(atlas.image().height));
    EXPECT_EQ(atlas.image().at(cx, cy)[0], 10);
    const size_t slots = atlas.count();
    const uint64_t v = atlas.version();
    sv::textures::Repaint(name, 8, 6, solid(200));
    const sg::SpriteRegion again = atlas.Get(name);
    EXPECT_EQ(again.u0, first.u0);
    EXPECT_EQ(atlas.count(), slots);
    EXPECT_GT(atlas.version(), v) << "the drawer uploads the new frame";
    EXPECT_EQ(atlas.image().at(cx, cy)[0], 200);
    // Nothing painted since: no copy, no upload.
    const uint64_t v2 = atlas.version();
    atlas.Get(name);
    atlas.Get(name);
    EXPECT_EQ(atlas.version(), v2);
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fonts.ok()) GTEST_SKIP() << fonts.error();
    }
    sg::TextLayoutResult Lay(const std::vector<sg::TextSpan>& spans, sg::TextBox box,
                             sg::TextSettings st = {}) {
        quads.clear();
        return sg::LayoutText(fonts, spans, box, st, quads);
    }
    sg::FontAtlas fonts;
    std::vector<sg::GlyphQuad> quads;
};

TEST_F(TextLayoutTest, WrapsWordsInsideTheBox) {
    const sg::TextBox box{10, 20, 160, 400};
    auto r = Lay({{"the quick brown fox jumps over the lazy dog", Color::White(), 20}}, box);
    EXPECT_GT(r.lines, 2);
    EXPECT_LE(r.width, box.width);
    for (const auto& q : quads) {
        EXPECT_GE(q.x0, box.x - 2);
        EXPECT_LE(q.x1, box.x + box.width + 2);
        EXPECT_LE(q.y1, box.y + box.height + 1);
    }
    // Without wrapping it is one long line.
    sg::TextSettings st;
    st.wrap = false;
    r = Lay({{"the quick brown fox jumps over the lazy dog", Color::White(), 20}}, box, st);
    EXPECT_EQ(r.lines, 1);
    EXPECT_GT(r.width, box.width);
}

TEST_F(TextLayoutTest, BreaksLongWordsAndKeepsHardBreaks) {
    auto r = Lay({{"Supercalifragilistic", Color::White(), 24}}, {0, 0, 60, 500});
    EXPECT_GT(r.lines, 1);
    EXPECT_LE(r.width, 60);
    r = Lay({{"a\n\nb\n", Color::White(), 20}}, {0, 0, 300, 300});
    EXPECT_EQ(r.lines, 4);  // the empty line in the middle and the one after the last break count
    EXPECT_EQ(quads.size(), 2u);
    r = Lay({{"", Color::White(), 20}}, {0, 0, 300, 300});
    EXPECT_EQ(quads.size(), 0u);
    EXPECT_EQ(r.lines, 1);
}

TEST_F(TextLayoutTest, AnchorsPlaceTheBlock) {
    const sg::TextBox box{100, 100, 400, 200};
    struct Case {
        sg::TextAlign anchor;
        float wantX, wantY;  // where the ink's centre should be, roughly
    };
    const Case cases[] = {{sg::TextAlign::UpperLeft, 100, 300},  {sg::TextAlign::MiddleCenter, 300, 200},
                          {sg::TextAlign::LowerRight, 500, 100}, {sg::TextAlign::UpperCenter, 300, 300},
                          {sg::TextAlign::MiddleLeft, 100, 200}, {sg::TextAlign::LowerLeft, 100, 100}};
    for (const Case& c : cases) {
        sg::TextSettings st;
        st.anchor = c.anchor;
        Lay({{"Mid", Color::White(), 30}}, box, st);
        ASSERT_FALSE(quads.empty());
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& q : quads) {
            x0 = std::min(x0, q.x0);
            x1 = std::max(x1, q.x1);
            y0 = std::min(y0, q.y0);
            y1 = std::max(y1, q.y1);
        }
        EXPECT_GE(x0, box.x - 3);
        EXPECT_LE(x1, box.x + box.width + 3);
        EXPECT_GE(y0, box.y - 12);  // descenders may reach a little below
        EXPECT_LE(y1, box.y + box.height + 1);
        const float ink = x1 - x0, height = y1 - y0;
        // The ink hugs the side the anchor names.
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        EXPECT_NEAR(cx, std::clamp(c.wantX, box.x + ink * 0.5f, box.x + box.width - ink * 0.5f), 8)
            << int(c.anchor);
        EXPECT_NEAR(cy, std::clamp(c.wantY, box.y + height * 0.5f, box.y + box.height - height * 0.5f), 14)
            << int(c.anchor);
    }
}

TEST_F(TextLayoutTest, RunsKeepTheirOwnColourAndSize) {
    Lay({{"AB", Color::Red(), 20}, {"CD", Color::Green(), 40, true}}, {0, 0, 500, 100});
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, Color::Red());
    EXPECT_EQ(quads[3].color, Color::Green());
    EXPECT_GT(quads[3].y1 - quads[3].y0, (quads[0].y1 - quads[0].y0) * 1.5f);
    // Left to right, on one baseline: the big letters do not overlap the small ones.
    EXPECT_LE(quads[1].x1, quads[2].x0 + 1);
    EXPECT_NEAR(quads[0].y0, quads[2].y0, 2);
}

TEST_F(TextLayoutTest, LinesThatDoNotFitCanBeDropped) {
    sg::TextSettings st;
    st.truncateVertical = true;
    auto r = Lay({{"one\ntwo\nthree\nfour", Color::White(), 20}}, {0, 0, 300, 50}, st);
    EXPECT_EQ(r.lines, 2);
    st.truncateVertical = false;
    r = Lay({{"one\ntwo\nthree\nfour", Color::White(), 20}}, {0, 0, 300, 50}, st);
    EXPECT_EQ(r.lines, 4);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(sg::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00e9\u20ac\U0001F600");
    EXPECT_EQ(sg::DecodeUtf8("\xC3"), U"\uFFFD");                        // cut short
    EXPECT_EQ(sg::DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");              // overlong
    EXPECT_EQ(sg::DecodeUtf8("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx");  // surrogate
    EXPECT_EQ(sg::DecodeUtf8("\xFFok"), U"\uFFFDok");
}

TEST(UiBatch, FillsCoverTheirShareOfTheRectangle) {
    sg::SpriteAtlas atlas;
    const sg::SpriteRegion white = atlas.White();
    const sg::TextBox r{0, 0, 200, 100};
    struct Case {
        sg::FillShape method;
        int origin;
        float amount;
    };
    const Case cases[] = {{sg::FillShape::Horizontal, 0, 0.25f}, {sg::FillShape::Horizontal, 1, 0.5f},
                          {sg::FillShape::Vertical, 0, 0.3f},    {sg::FillShape::Vertical, 1, 1.0f},
                          {sg::FillShape::Radial360, 0, 0.5f},   {sg::FillShape::Radial360, 2, 0.125f},
                          {sg::FillShape::Radial360, 3, 0.75f},  {sg::FillShape::Radial360, 1, 1.0f},
                          {sg::FillShape::Radial360, 1, 0.375f}, {sg::FillShape::Radial90, 0, 0.5f},
                          {sg::FillShape::Radial90, 2, 1.0f},    {sg::FillShape::Radial180, 0, 0.5f},
                          {sg::FillShape::Radial180, 3, 0.5f},   {sg::FillShape::Radial180, 1, 1.0f}};
    for (const Case& c : cases) {
        sg::UiBatch b;
        sg::ImageStyle st;
        st.mode = sg::DrawMode::Filled;
        st.fillMethod = c.method;
        st.fillOrigin = c.origin;
        st.fillAmount = c.amount;
        b.AddImage(r, white, Color::White(), st);
        // Radial fills turn like a clock hand drawn on the box: from the centre every eighth of
        // a turn ends on a corner or an edge's middle, so multiples of an eighth cover that
        // much area; from a corner or an edge's middle, halves and wholes do.
        EXPECT_NEAR(Area(b), r.width * r.height * c.amount, 1.0f)
            << int(c.method) << " " << c.origin << " " << c.amount;
    }
    sg::UiBatch none;
    sg::ImageStyle empty;
    empty.mode = sg::DrawMode::Filled;
    empty.fillAmount = 0;
    none.AddImage(r, white, Color::White(), empty);
    EXPECT_TRUE(none.empty());
}

TEST(UiBatch, HorizontalFillFromTheRightKeepsTheRightEdge) {
    sg::SpriteAtlas atlas;
    sg::UiBatch b;
    sg::ImageStyle st;
    st.mode = sg::DrawMode::Filled;
    st.fillOrigin = 1;
    st.fillAmount = 0.5f;
    b.AddImage({0, 0, 200, 100}, atlas.White(), Color::White(), st);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : b.vertices()) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_FLOAT_EQ(minX, 100);
    EXPECT_FLOAT_EQ(maxX, 200);
}

TEST(UiBatch, SlicedKeepsCornersAndClipsCull) {
    sg::SpriteAtlas atlas;
    const sg::SpriteRegion panel = atlas.Get("Panel");
    ASSERT_TRUE(panel.sliced());
    sg::UiBatch b;
    sg::ImageStyle st;
    st.mode = sg::DrawMode::Sliced;
    b.AddImage({0, 0, 400, 100}, panel, Color::White(), st);
    EXPECT_EQ(b.vertices().size(), 9u * 6u);
    EXPECT_NEAR(Area(b), 400.0f * 100.0f, 0.5f);
    // The corner keeps its size in pixels however wide the box is.
    std::set<float> xs;
    for (const auto& v : b.vertices()) xs.insert(v.x);
    EXPECT_TRUE(xs.count(panel.border[0]));
    EXPECT_TRUE(xs.count(400 - panel.border[2]));
    // A box smaller than its corners shrinks them together.
    sg::UiBatch small;
    small.AddImage({0, 0, 10, 10}, panel, Color::White(), st);
    EXPECT_NEAR(Area(small), 100.0f, 0.1f);

    sg::UiBatch clipped;
    clipped.PushClip({0, 0, 50, 50});
    clipped.AddQuad(100, 100, 120, 120, 0, 0, 1, 1, Color::White(), sg::Sheet::Sprites);  // outside: dropped
    EXPECT_TRUE(clipped.empty());
    clipped.AddQuad(40, 40, 60, 60, 0, 0, 1, 1, Color::White(), sg::Sheet::Sprites);  // across: kept, clipped
    ASSERT_EQ(clipped.vertices().size(), 6u);
    EXPECT_FLOAT_EQ(clipped.vertices()[0].clip[2], 50);
    clipped.PopClip();
    clipped.AddQuad(100, 100, 120, 120, 0, 0, 1, 1, Color::White(), sg::Sheet::Sprites);
    EXPECT_EQ(clipped.vertices().size(), 12u);
    // Invisible things are not drawn at all.
    clipped.AddQuad(0, 0, 10, 10, 0, 0, 1, 1, Color(1, 1, 1, 0), sg::Sheet::Sprites);
    EXPECT_EQ(clipped.vertices().size(), 12u);
}

TEST(Projection, LooksAlongZWithYUp) {
    const sv::Matrix4 view = sg::ViewMatrix({0, 1, -5}, sv::math::kIdentity);
    const sv::Matrix4 proj = sg::PerspectiveProjection(60, 16.0f / 9.0f, 0.1f, 100);
    auto ndc = [&](Vector3 p) {
        const sv::Vector4 c = proj * view * sv::Vector4(p, 1);
        return Vector3(c) / c.w;
    };
    const Vector3 ahead = ndc({0, 1, 5});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(ndc({1, 1, 5}).x, 0);                  // right is right
    EXPECT_GT(ndc({0, 2, 5}).y, 0);                  // up is up
    EXPECT_LT(ndc({0, 1, 5}).z, ndc({0, 1, 50}).z);  // farther is deeper
    // A camera turned 90 degrees to the right sees +x ahead.
    const sv::Matrix4 turned = sg::ViewMatrix({0, 0, 0}, sv::math::Euler(0, 90, 0));
    const sv::Vector4 c = proj * turned * sv::Vector4(10, 0, 0, 1);
    EXPECT_NEAR(c.x / c.w, 0, 1e-4f);
    EXPECT_GT(c.w, 0);
}
