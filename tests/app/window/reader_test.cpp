// What the drawer reads from the scene and the interface, checked on the draw list (no GL, no
// display): cameras and their layers, materials, decals, lines, particles, hidden things, and
// the canvas's images and texts with their clips and fades.
#include <gtest/gtest.h>

#include "app/window/TestArena.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineStrip.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/gl/CanvasReader.hpp"
#include "platform/render/gl/GlRenderSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace sg = sv::gl;
using sv::Color;
using sv::Vector3;

namespace {

// Builds small scenes in a test world and reads back the draw list the render system makes of
// them. The helpers create the objects; Frame() steps the engine and collects the result.
class ReaderTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The base SetUp has to run first, because the render system is fetched from its engine.
        // The pointer is borrowed, not owned.
        render = &engine->System<sg::GlRenderSystem>();
        render->SetDrawableSize(800, 600);
    }
    sv::Camera& MakeCamera(const char* name, float depth, int mask, sv::CameraClear clear) {
        auto& o = world().Create(name);
        auto& c = o.AddComponent<sv::Camera>();
        c.depth = depth;
        c.cullingMask = mask;
        c.clearFlags = clear;
        return c;
    }
    // The name goes to both the object and its material, and every call makes a material of its
    // own, so colouring one mesh leaves the others alone.
    sv::MeshInstance& MakeMesh(const char* name, const char* mesh, Color color, int layer = 0,
                               const char* shader = "Standard") {
        auto& o = world().Create(name);
        o.SetLayer(layer);
        auto m = std::make_shared<sv::Material>(name, shader);
        m->color = color;
        return o.AddComponent<sv::MeshInstance>(mesh, m);
    }
    // Steps one frame before building, so changes made by a test are in the list. Treat the result
    // as good only until the next call: a count needed later is copied first, as the cursor test
    // does with its unfocused size.
    const sg::DrawList& Frame() {
        Frames(1);
        return render->BuildFrame();
    }
    sg::GlRenderSystem* render = nullptr;
};

}  // namespace

// The weapon camera is created first but has the greater depth, 1 against 0, so the passes must be
// sorted by depth and not by creation. The masks are complements: bit 8 alone for the weapon,
// every other bit for the main camera, so each mesh lands in exactly one pass.
TEST_F(ReaderTest, CamerasDrawInDepthOrderWithTheirOwnLayers) {
    auto& gunCam = MakeCamera("Weapon", 1, 1 << 8, sv::CameraClear::Depth);
    auto& main = MakeCamera("Main", 0, ~(1 << 8), sv::CameraClear::SolidColor);
    main.backgroundColor = Color(0.1f, 0.2f, 0.3f);
    MakeMesh("Crate", "Cube", Color(0.5f, 0.3f, 0.1f));
    MakeMesh("Gun", "Cube", Color(0.2f, 0.2f, 0.2f), 8);
    const sg::DrawList& list = Frame();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_EQ(list.passes[0].clear, sg::ClearMode::SolidColor);
    EXPECT_EQ(list.passes[0].background, main.backgroundColor);
    EXPECT_EQ(list.passes[1].clear, sg::ClearMode::DepthOnly);
    ASSERT_EQ(list.passes[0].meshes.size(), 1u);
    // Both meshes are cubes, so the colour is what tells the crate from the gun.
    EXPECT_EQ(list.passes[0].meshes[0].color, Color(0.5f, 0.3f, 0.1f));
    ASSERT_EQ(list.passes[1].meshes.size(), 1u);
    EXPECT_EQ(list.passes[1].meshes[0].color, Color(0.2f, 0.2f, 0.2f));
    // The window's size reaches the cameras, so their projections have its shape.
    EXPECT_EQ(main.pixelWidth, 800);
    EXPECT_EQ(gunCam.pixelHeight, 600);
    EXPECT_EQ(list.passes[0].projection, main.projectionMatrix());
    // No camera, nothing of the world (the window shows black, and the interface if any).
    main.SetEnabled(false);
    // One camera goes by disabling its component and the other by deactivating its object; either
    // way its pass must vanish.
    gunCam.object().SetActive(false);
    EXPECT_TRUE(Frame().passes.empty());
}

// The indices below follow creation order: barrel 0, marker 1, bullet hole 2, sign 3, rifle 4. A
// mesh added in between shifts them. The mask of -1 has all bits set, so no layer is left out.
TEST_F(ReaderTest, MeshesCarryTheirShapeMaterialAndPlace) {
    MakeCamera("Main", 0, -1, sv::CameraClear::Skybox);
    auto& barrel = MakeMesh("Barrel", "Cylinder", Color::Red());
    barrel.transform().SetPosition({1, 2, 3});
    MakeMesh("Marker", "Sphere", Color::Yellow(), 0, "Unlit/Color");
    MakeMesh("BulletHole", "Quad", Color(0, 0, 0, 1));
    MakeMesh("Sign", "Quad", Color::White());
    auto& model = MakeMesh("Rifle", "AK47_Model", Color::Black());
    // The second vector holds half sizes, so a z of 0.4 must come out as a box 0.8 long, centred
    // at 0.2. The mystery mesh below is given no bounds and is expected to be left out.
    model.meshBounds = sv::Bounds{Vector3(0, 0, 0.2f), Vector3(0.05f, 0.1f, 0.4f)};
    MakeMesh("Mystery", "NoSuchModel", Color::Black());
    auto& hidden = MakeMesh("Hidden", "Cube", Color::Green());
    hidden.SetEnabled(false);
    MakeMesh("Gone", "Cube", Color::Green()).object().SetActive(false);
    const auto& meshes = Frame().passes.at(0).meshes;
    ASSERT_EQ(meshes.size(), 5u) << "the unknown model and the hidden ones are not drawn";
    EXPECT_EQ(meshes[0].mesh, sg::Primitive::Cylinder);
    EXPECT_EQ(Vector3(meshes[0].model[3]), Vector3(1, 2, 3));
    EXPECT_FALSE(meshes[0].flags & sg::kMeshUnlit);
    EXPECT_TRUE(meshes[1].flags & sg::kMeshUnlit);
    EXPECT_TRUE(meshes[2].flags & sg::kMeshDecal) << "a bullet hole lies on its surface";
    EXPECT_FALSE(meshes[3].flags & sg::kMeshDecal);
    // A modelled mesh shows as its bounding box.
    EXPECT_EQ(meshes[4].mesh, sg::Primitive::Cube);
    // Column 2 of the matrix is the box's z axis, and its length is the scale along z; column 3
    // holds the position.
    EXPECT_NEAR(glm::length(Vector3(meshes[4].model[2])), 0.8f, 1e-5f);
    EXPECT_NEAR(meshes[4].model[3].z, 0.2f, 1e-5f);
}

TEST_F(ReaderTest, LinesParticlesAndTheSun) {
    MakeCamera("Main", 0, -1, sv::CameraClear::Skybox);
    auto& sun = world().Create("Sun");
    // A pitch of 90 degrees turns the forward axis to -y, which is the light direction expected
    // below.
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down
    sun.AddComponent<sv::Light>().intensity = 0.5f;
    auto& lineObj = world().Create("Tracer");
    auto& line = lineObj.AddComponent<sv::LineStrip>();
    const Vector3 pts[] = {{0, 0, 0}, {0, 0, 10}, {5, 0, 10}};
    line.SetPositions(pts);
    line.startWidth = 0.2f;
    line.endWidth = 0.1f;
    line.loop = true;
    auto& fxObj = world().Create("MuzzleFlash");
    // playOnAwake matters only if it is set before the component wakes, so the settings are made
    // inside the batch and Play() comes after it ends.
    world().BeginBatch();
    auto& fx = fxObj.AddComponent<sv::ParticleSystem>();
    fx.playOnAwake = false;
    // With no steady rate the burst is the only source, so exactly 5 billboards are expected; a
    // lifetime of 1 keeps them alive through the single frame.
    fx.rateOverTime = 0;
    fx.burstCount = 5;
    fx.startLifetime = 1;
    world().EndBatch();
    fx.Play();
    const sg::ViewPass& pass = Frame().passes.at(0);
    EXPECT_NEAR(pass.light.direction.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(pass.light.intensity, 0.5f);
    ASSERT_EQ(pass.ribbons.size(), 1u);
    EXPECT_EQ(pass.ribbons[0].points.size(), 4u) << "a loop returns to its first point";
    EXPECT_FLOAT_EQ(pass.ribbons[0].startWidth, 0.2f);
    ASSERT_EQ(pass.billboards.size(), 5u);
    EXPECT_TRUE(pass.billboards[0].additive) << "flashes glow";
    EXPECT_GT(pass.billboards[0].color.a, 0);
}

TEST_F(ReaderTest, InterfaceImagesAndTextsInDrawingOrder) {
    sv::Ui().SetScreenSize(800, 600);
    auto& canvasObj = world().Create("Canvas");
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::ScaleWithScreenSize;
    // 800 / 400 and 600 / 300 both give 2, so the scale is the same whichever side the canvas
    // matches.
    canvas.referenceResolution = {400, 300};  // twice as big on this screen
    canvas.matchWidthOrHeight = 1;
    auto& panel = sv::CreateRect("Panel", canvasObj.transform(), {100, 50});
    auto& img = panel.object().AddComponent<sv::Image>();
    img.sprite = "Panel";
    img.type = sv::ImageMode::Filled;
    img.fillMethod = sv::FillShape::Radial90;
    img.SetFillAmount(0.5f);
    auto& label = sv::CreateRect("Label", panel.transform(), {100, 50});
    auto& text = label.object().AddComponent<sv::Text>();
    text.SetText("Hi <color=red>there</color>");
    text.fontSize = 10;
    const sg::DrawList& list = Frame();
    EXPECT_TRUE(list.passes.empty());
    ASSERT_FALSE(list.ui.empty());
    // The panel's fan (a quarter-turn fill) comes first, the glyphs after it, on their sheet.
    const auto& v = list.ui.vertices();
    // The first vertex belongs to the panel and the last to its child's text, so the two sheet
    // numbers prove the parent is drawn before the child.
    EXPECT_EQ(v.front().sheet, 0.0f);
    EXPECT_EQ(v.back().sheet, 1.0f);
    // Text size follows the canvas's scale: 10 units are 20 pixels here.
    const sv::Text& t = text;
    const auto spans = sg::CanvasReader::SpansOf(t, canvas.ScaleFactor(), 1);
    // The colour tag splits the string in two: "Hi " in the text's own colour, then "there" in
    // red.
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_FLOAT_EQ(spans[0].size, 20);
    EXPECT_EQ(spans[1].color.r, 1.0f);
    EXPECT_EQ(sg::CanvasReader::StyleOf(img, 2).fillMethod, sg::FillShape::Radial90);
    // A faded group fades everything below it; a hidden panel draws nothing.
    auto& group = panel.object().AddComponent<sv::UiGroup>();
    group.alpha = 0.5f;
    const auto& faded = Frame().ui.vertices();
    ASSERT_FALSE(faded.empty());
    // Half of 255 is 127.5, so the limit of 128 allows for rounding either way.
    EXPECT_LE(faded.front().a, 128);
    panel.object().SetActive(false);
    EXPECT_TRUE(Frame().ui.empty());
}

// One line at size 40 is already taller than the 30-unit box, so the text fits only if its size is
// really reduced. Only the vertical extent is checked, with 3 pixels of slack at each edge.
TEST_F(ReaderTest, BestFitShrinksTextIntoItsBox) {
    sv::Ui().SetScreenSize(800, 600);
    auto& canvasObj = world().Create("Canvas");
    canvasObj.AddComponent<sv::Canvas>();
    auto& box = sv::CreateRect("Box", canvasObj.transform(), {120, 30});
    auto& text = box.object().AddComponent<sv::Text>();
    text.SetText("A rather long line of words");
    text.fontSize = 40;
    text.bestFit = true;
    text.bestFitMinSize = 6;
    const auto& v = Frame().ui.vertices();
    ASSERT_FALSE(v.empty());
    const sv::Rect r = box.ScreenRect();
    for (const auto& vert : v) {
        EXPECT_GE(vert.y, r.y - 3);
        EXPECT_LE(vert.y, r.y + r.height + 3);
    }
}

// The world pass is checked loosely, so the arena can gain props, but the gun's pass is exact: a
// fifth mesh there would mean that layers leak between cameras.
TEST_F(ReaderTest, TheArenaFillsTwoPassesAndAHud) {
    const app::TestArena arena = app::BuildTestArena(*engine, 6);
    const sg::DrawList& list = Frame();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_GT(list.passes[0].meshes.size(), 10u);
    EXPECT_EQ(list.passes[1].meshes.size(), 4u) << "the gun's four pieces, and only them";
    EXPECT_EQ(list.passes[0].ribbons.size(), 1u);
    EXPECT_GT(list.ui.vertices().size(), 100u);
}

// A component derived from DrawSource puts its own quad into the frame. One quad is two triangles
// of three vertices, hence 6.
TEST_F(ReaderTest, DrawSourcesAddTheirOwnThings) {
    struct Marker : sg::DrawSource {
        void Submit(sg::FrameBuilder& f) override {
            f.ui().AddQuad(0, 0, 10, 10, 0, 0, 1, 1, Color::Red(), sg::Sheet::Sprites);
        }
    };
    auto& m = world().Create("Marker").AddComponent<Marker>();
    EXPECT_EQ(Frame().ui.vertices().size(), 6u);
    m.SetEnabled(false);
    EXPECT_TRUE(Frame().ui.empty());
    // Enabled again before it is destroyed, so that the empty list afterwards is due to the
    // destruction and not to the earlier disabling.
    m.SetEnabled(true);
    Destroy(m.object());
    EXPECT_TRUE(Frame().ui.empty());
}

TEST_F(ReaderTest, TheFocusedTextFieldShowsABlinkingCursor) {
    sv::Ui().SetScreenSize(800, 600);
    auto& canvasObj = world().Create("Canvas");
    canvasObj.AddComponent<sv::Canvas>();
    auto& fieldRt = sv::CreateRect("Name", canvasObj.transform(), {300, 40});
    fieldRt.object().AddComponent<sv::Image>().color = Color::Clear();
    auto& textRt = sv::CreateRect("Text", fieldRt.transform(), {300, 40});
    auto& text = textRt.object().AddComponent<sv::Text>();
    auto& field = fieldRt.object().AddComponent<sv::TextField>();
    field.textComponent = text;
    field.SetText("Ab");
    const size_t unfocused = Frame().ui.vertices().size();
    field.ActivateInputField();
    const auto& v = Frame().ui.vertices();
    ASSERT_EQ(v.size(), unfocused + 6) << "one quad more: the cursor";
    // It stands after the last letter, and blinks on real time.
    EXPECT_GE(v.back().x, v[v.size() - 7].x);
    Frames(30);
    // BuildFrame() is called directly because Frame() would step one frame more and move the blink
    // on. After these 30 frames the cursor must be in its hidden phase.
    EXPECT_EQ(render->BuildFrame().ui.vertices().size(), unfocused);
    field.DeactivateInputField();
    // The cursor was already hidden just before, so checking at once would prove little; another
    // 30 frames give it time to reappear if the field still had the focus.
    Frames(30);
    EXPECT_EQ(render->BuildFrame().ui.vertices().size(), unfocused);
}
