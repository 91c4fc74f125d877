#include "app/window/TestArena.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace app {
namespace sg = sv::gl;
using sv::Color;
using sv::Matrix4;
using sv::Vector3;

namespace {
Matrix4 Trs(Vector3 p, Vector3 euler, Vector3 s) {
    return glm::translate(Matrix4(1), p) * glm::mat4_cast(sv::math::Euler(euler)) * glm::scale(Matrix4(1), s);
}
void Mesh(sg::ViewPass& pass, sg::Primitive m, Vector3 p, Vector3 euler, Vector3 s, Color c, uint8_t flags = 0) {
    pass.meshes.push_back({Trs(p, euler, s), c, m, flags});
}
}  // namespace

void TestArena::Submit(sg::FrameBuilder& frame) {
    sg::DrawList& list = frame.list();
    const float aspect = frame.aspect();

    // The arena from the player's eyes.
    sg::ViewPass world;
    const Vector3 eye(0, 1.7f, -9);
    const auto look = sv::math::Euler(8, 0, 0);
    world.view = sg::ViewMatrix(eye, look);
    world.projection = sg::PerspectiveProjection(60, aspect, 0.1f, 300);
    world.eye = eye;
    world.clear = sg::ClearMode::Sky;
    world.background = Color(0.35f, 0.55f, 0.85f);
    Mesh(world, sg::Primitive::Plane, {0, 0, 0}, {0, 0, 0}, {6, 1, 6}, Color(0.62f, 0.58f, 0.5f));
    const Color wall(0.7f, 0.7f, 0.72f), crate(0.55f, 0.38f, 0.2f);
    Mesh(world, sg::Primitive::Cube, {0, 1.5f, 30}, {0, 0, 0}, {60, 3, 1}, wall);
    Mesh(world, sg::Primitive::Cube, {-30, 1.5f, 0}, {0, 0, 0}, {1, 3, 60}, wall);
    Mesh(world, sg::Primitive::Cube, {30, 1.5f, 0}, {0, 0, 0}, {1, 3, 60}, wall);
    for (int i = 0; i < crates; ++i) {
        const float x = -12.0f + float(i % 6) * 5.0f, z = 6.0f + float(i / 6) * 6.0f;
        Mesh(world, sg::Primitive::Cube, {x, 0.6f, z}, {0, float(i) * 17.0f, 0}, {1.2f, 1.2f, 1.2f}, crate);
    }
    Mesh(world, sg::Primitive::Cylinder, {4, 0.6f, 4}, {0, 0, 0}, {0.8f, 0.6f, 0.8f}, Color(0.75f, 0.15f, 0.1f));
    Mesh(world, sg::Primitive::Cylinder, {5.2f, 0.6f, 4.6f}, {0, 0, 0}, {0.8f, 0.6f, 0.8f}, Color(0.75f, 0.15f, 0.1f));
    // Soldiers: a capsule body and a sphere head.
    const Color red(0.8f, 0.2f, 0.15f), green(0.2f, 0.6f, 0.25f), skin(0.85f, 0.7f, 0.55f);
    const Vector3 soldiers[] = {{-3, 0, 8}, {2, 0, 12}, {7, 0, 16}};
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = soldiers[i];
        Mesh(world, sg::Primitive::Capsule, p + Vector3(0, 0.9f, 0), {0, 0, 0}, {0.6f, 0.65f, 0.6f}, i == 1 ? green : red);
        Mesh(world, sg::Primitive::Sphere, p + Vector3(0, 1.75f, 0), {0, 0, 0}, {0.3f, 0.3f, 0.3f}, skin);
    }
    // A bullet hole on the floor, a tracer and some smoke.
    Mesh(world, sg::Primitive::Quad, {1, 0.001f, 3}, {90, 0, 0}, {0.4f, 0.4f, 1}, Color(0.1f, 0.1f, 0.1f, 0.8f),
         sg::kMeshDecal);
    sg::Ribbon tracer;
    tracer.points = {{0.4f, 1.4f, -7}, {2, 1.7f, 12}};
    tracer.startWidth = 0.03f;
    tracer.endWidth = 0.02f;
    tracer.startColor = Color(1, 0.9f, 0.5f, 0.9f);
    tracer.endColor = Color(1, 0.8f, 0.3f, 0.2f);
    world.ribbons.push_back(tracer);
    const sg::SpriteRegion smoke = frame.sprites().Get("Smoke");
    for (int i = 0; i < 6; ++i) {
        sg::Billboard b;
        b.position = Vector3(4.5f + float(i) * 0.15f, 1.2f + float(i) * 0.35f, 4.3f);
        b.size = 0.8f + float(i) * 0.2f;
        b.rotation = float(i) * 40.0f;
        b.color = Color(0.5f, 0.5f, 0.5f, 0.5f);
        b.sprite = smoke;
        world.billboards.push_back(b);
    }
    list.passes.push_back(std::move(world));

    // The weapon in hand, drawn over the world from its own camera.
    sg::ViewPass hands;
    hands.view = Matrix4(1);
    hands.projection = sg::PerspectiveProjection(50, aspect, 0.01f, 10);
    hands.clear = sg::ClearMode::DepthOnly;
    hands.fogDensity = 0;
    const Color metal(0.18f, 0.18f, 0.2f);
    Mesh(hands, sg::Primitive::Cube, {0.25f, -0.24f, 0.75f}, {0, -3, 0}, {0.06f, 0.08f, 0.36f}, metal);
    Mesh(hands, sg::Primitive::Cylinder, {0.24f, -0.215f, 1.0f}, {90, -3, 0}, {0.022f, 0.14f, 0.022f}, metal);
    Mesh(hands, sg::Primitive::Cube, {0.255f, -0.31f, 0.68f}, {15, -3, 0}, {0.045f, 0.11f, 0.06f}, metal);
    Mesh(hands, sg::Primitive::Cube, {0.25f, -0.19f, 0.78f}, {0, -3, 0}, {0.03f, 0.03f, 0.1f}, Color(0.1f, 0.1f, 0.1f));
    list.passes.push_back(std::move(hands));

    // The HUD.
    sg::UiBatch& ui = frame.ui();
    const float k = float(frame.height()) / kReferenceHeight;
    const float W = float(frame.width()), H = float(frame.height());
    const sg::SpriteRegion box = frame.sprites().Get("Panel"), white = frame.sprites().White();
    sg::ImageStyle sliced;
    sliced.mode = sg::ImageMode::Sliced;
    sliced.borderScale = k * 0.5f;

    healthBar = {24 * k, H - 56 * k, 300 * k, 30 * k};
    ui.AddImage(healthBar, box, Color(0, 0, 0, 0.55f), sliced);
    sg::ImageStyle fill;
    fill.mode = sg::ImageMode::Filled;
    fill.fillAmount = health;
    const sg::TextBox inner{healthBar.x + 4 * k, healthBar.y + 4 * k, healthBar.width - 8 * k, healthBar.height - 8 * k};
    ui.AddImage(inner, white, Color(0.2f, 0.85f, 0.3f), fill);
    ui.AddImage({healthBar.x + 6 * k, healthBar.y + 5 * k, 20 * k, 20 * k}, frame.sprites().Get("Health"), Color::White());

    clockBox = {W * 0.5f - 100 * k, H - 64 * k, 200 * k, 48 * k};
    ui.AddImage(clockBox, box, Color(0, 0, 0, 0.45f), sliced);
    sg::TextSettings centred;
    centred.anchor = sg::TextAnchor::MiddleCenter;
    const sg::TextLayoutResult clock = frame.AddText({{clockText, Color::White(), 34 * k, true}}, clockBox, centred);
    clockLines = clock.lines;
    clockInk = {clockBox.x + (clockBox.width - clock.width) * 0.5f, clockBox.y + (clockBox.height - clock.height) * 0.5f,
                clock.width, clock.height};

    sg::TextSettings right;
    right.anchor = sg::TextAnchor::LowerRight;
    frame.AddText({{"30", Color::White(), 40 * k, true}, {" / 90", Color(0.8f, 0.8f, 0.8f), 26 * k}},
                  {W - 330 * k, 24 * k, 300 * k, 60 * k}, right);
    sg::TextSettings left;
    frame.AddText({{"Kills ", Color::White(), 22 * k}, {"3", Color(1, 0.65f, 0), 22 * k, true}, {"/10", Color::White(), 22 * k}},
                  {24 * k, H - 110 * k, 300 * k, 40 * k}, left);

    // Crosshair, pause button, joystick and fire button.
    ui.AddImage({W * 0.5f - 20 * k, H * 0.5f - 20 * k, 40 * k, 40 * k}, frame.sprites().Get("Crosshair"),
                Color(1, 1, 1, 0.9f));
    pauseButton = {W - 84 * k, H - 84 * k, 60 * k, 60 * k};
    ui.AddImage(pauseButton, frame.sprites().Get("Circle"), Color(0, 0, 0, 0.5f));
    ui.AddImage({pauseButton.x + 15 * k, pauseButton.y + 15 * k, 30 * k, 30 * k}, frame.sprites().Get("Pause"),
                Color::White());
    ui.AddImage({40 * k, 40 * k, 200 * k, 200 * k}, frame.sprites().Get("Joystick"), Color(1, 1, 1, 0.5f));
    ui.AddImage({110 * k, 110 * k, 60 * k, 60 * k}, frame.sprites().Get("Knob"), Color(1, 1, 1, 0.7f));
    fireButton = {W - 200 * k, 120 * k, 130 * k, 130 * k};
    ui.AddImage(fireButton, frame.sprites().Get("Circle"), Color(0.85f, 0.2f, 0.15f, 0.6f));
    ui.AddImage({fireButton.x + 35 * k, fireButton.y + 35 * k, 60 * k, 60 * k}, frame.sprites().Get("Bullet"),
                Color::White());
}

}  // namespace app
