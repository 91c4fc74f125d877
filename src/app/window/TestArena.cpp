/*
 * Builds a small shooter scene entirely in code: an arena with props and figures, a gun on its own
 * camera, looping music, touch input names and a HUD. Small helpers make materials, meshes,
 * pictures and labels, and the one public function strings them together in a fixed order, since
 * later objects hang from earlier ones. Whatever a caller needs to drive or inspect afterwards is
 * put into the returned struct along the way. Object creation runs inside one world batch, and the
 * slider's value is set once that batch is closed.
 */
#include "app/window/TestArena.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineStrip.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace app {

using sv::Color;
using sv::Vector2;
using sv::Vector3;

namespace {

// Shared by both camera masks and by the gun's objects. All three must agree, or the gun is drawn
// by the wrong camera or by neither.
constexpr int kWeaponLayer = 8;

// The result is shared: shapes given the same pointer use one material, so recolouring it later
// changes them all, as with the three walls.
std::shared_ptr<sv::Material> Paint(const char* name, Color c, const char* shader = "Standard") {
    auto m = std::make_shared<sv::Material>(name, shader);
    m->color = c;
    return m;
}

// Position, angles (in degrees) and scale are local, so with a parent they are relative to it and
// its scale multiplies in. Without a parent they are world values. The material pointer is taken
// by value and moved on, so the caller's own pointer stays usable for the next shape.
sv::SceneObject& Shape(sv::Engine& e, const char* name, const char* mesh, Vector3 p, Vector3 euler, Vector3 s,
                       std::shared_ptr<sv::Material> m, sv::Transform* parent = nullptr) {
    sv::SceneObject& o = e.world.Create(name, parent);
    o.transform().SetLocalPosition(p);
    o.transform().SetLocalEulerAngles(euler);
    o.transform().SetLocalScale(s);
    o.AddComponent<sv::MeshInstance>(mesh, std::move(m));
    return o;
}

// An interface rectangle anchored at a point of its parent (anchor in 0..1), its pivot there too.
sv::UiRect& Box(const char* name, sv::Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    return sv::CreateRect(name, parent, size).PinTo(anchor, pos, size);
}

// The returned image still catches the pointer unless the caller turns that off, which the callers
// do for icons and fills lying on top of a control.
sv::Image& Picture(sv::UiRect& rt, const char* sprite, Color c,
                   sv::ImageMode type = sv::ImageMode::Simple) {
    auto& img = rt.object().AddComponent<sv::Image>();
    img.sprite = sprite;
    img.color = c;
    img.type = type;
    return img;
}

// The text may carry inline tags; size and colour given here apply wherever no tag overrides them.
// Labels let the pointer through, so they take no touches from a control beneath.
sv::Text& Label(sv::UiRect& rt, const char* text, int size, Color c, sv::TextAlign a) {
    auto& t = rt.object().AddComponent<sv::Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = c;
    t.alignment = a;
    t.catchesPointer = false;
    return t;
}

}  // namespace

// Call with an engine whose world can take new objects; zero or fewer crates simply leaves the
// crates out. The batch opened here is closed just before the end, so an early return added in
// between would have to close it too.
TestArena BuildTestArena(sv::Engine& e, int crates) {
    TestArena parts;
    e.world.BeginBatch();

    // Cameras: the world, and the weapon on its own layer over it.
    sv::SceneObject& camObj = e.world.Create("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({0, 1.7f, -9});
    camObj.transform().SetEulerAngles({8, 0, 0});
    auto& cam = camObj.AddComponent<sv::Camera>();
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = 300;
    cam.backgroundColor = Color(0.35f, 0.55f, 0.85f);
    // Everything but the weapon layer: the mask is all bits set except bit 8. The weapon camera's
    // mask is the exact opposite, so no object is drawn by both.
    cam.cullingMask = ~(1 << kWeaponLayer);
    parts.camera = cam;
    // A child of the main camera with no offset of its own, so the gun follows wherever the player
    // looks.
    sv::SceneObject& gunCamObj = e.world.Create("Weapon Camera", &camObj.transform());
    auto& gunCam = gunCamObj.AddComponent<sv::Camera>();
    gunCam.depth = 1;
    // Clears only depth, keeping the picture of the world already drawn. The gun is then tested
    // against nothing but itself and does not sink into a wall the player stands close to.
    gunCam.clearFlags = sv::CameraClear::Depth;
    gunCam.cullingMask = 1 << kWeaponLayer;
    gunCam.fieldOfView = 50;
    gunCam.nearClipPlane = 0.01f;
    gunCam.farClipPlane = 10;
    parts.weaponCamera = gunCam;

    sv::SceneObject& sun = e.world.Create("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<sv::Light>().intensity = 1.0f;

    // The arena.
    Shape(e, "Floor", "Plane", {0, 0, 0}, {0, 0, 0}, {6, 1, 6}, Paint("Sand", Color(0.62f, 0.58f, 0.5f)));
    // Walls close the north, west and east sides; the side behind the camera, towards negative z,
    // stays open. Each is 3 high and centred at 1.5, so it stands on the floor.
    auto wall = Paint("Concrete", Color(0.7f, 0.7f, 0.72f));
    Shape(e, "Wall N", "Cube", {0, 1.5f, 30}, {0, 0, 0}, {60, 3, 1}, wall);
    Shape(e, "Wall W", "Cube", {-30, 1.5f, 0}, {0, 0, 0}, {1, 3, 60}, wall);
    Shape(e, "Wall E", "Cube", {30, 1.5f, 0}, {0, 0, 0}, {1, 3, 60}, wall);
    auto wood = Paint("Wood", Color(0.55f, 0.38f, 0.2f));
    for (int i = 0; i < crates; ++i) {
        // Rows of six, 5 apart in x and 6 apart in z. Crate 7 is column 1 of row 1: x = -12 + 5 =
        // -7, z = 6 + 6 = 12, turned 119 degrees. The fourth row, crates 18 to 23, is at z = 24; a
        // fifth would be at z = 30, where the north wall stands.
        const float x = -12.0f + float(i % 6) * 5.0f, z = 6.0f + float(i / 6) * 6.0f;
        Shape(e, "Crate", "Cube", {x, 0.6f, z}, {0, float(i) * 17.0f, 0}, {1.2f, 1.2f, 1.2f}, wood);
    }
    auto red = Paint("Barrel", Color(0.75f, 0.15f, 0.1f));
    Shape(e, "Barrel", "Cylinder", {4, 0.6f, 4}, {0, 0, 0}, {0.8f, 0.6f, 0.8f}, red);
    Shape(e, "Barrel", "Cylinder", {5.2f, 0.6f, 4.6f}, {0, 0, 0}, {0.8f, 0.6f, 0.8f}, red);
    auto enemy = Paint("Enemy", Color(0.8f, 0.2f, 0.15f)),
         friendly = Paint("Friend", Color(0.2f, 0.6f, 0.25f));
    auto skin = Paint("Skin", Color(0.85f, 0.7f, 0.55f));
    const Vector3 soldiers[] = {{-3, 0, 8}, {2, 0, 12}, {7, 0, 16}};
    for (int i = 0; i < 3; ++i) {
        // Only the middle soldier gets the friendly colour. All three carry the same tag, so the
        // material is what tells them apart.
        auto& body = Shape(e, "Soldier", "Capsule", soldiers[i] + Vector3(0, 0.9f, 0), {0, 0, 0},
                           {0.6f, 0.65f, 0.6f}, i == 1 ? friendly : enemy);
        body.SetTag("AI");
        // The body's scale applies to the head: its height is 0.9 + 1.3 * 0.65 = 1.745 in the
        // world, and its scale comes to 0.5 * 0.6 = 0.30 by 0.46 * 0.65 = 0.299. The uneven
        // numbers cancel the body's stretch and keep the head round.
        Shape(e, "Head", "Sphere", {0, 1.3f, 0}, {0, 0, 0}, {0.5f, 0.46f, 0.5f}, skin, &body.transform());
    }
    // Lies flat, raised 0.002 above the floor so the two surfaces do not flicker through each
    // other.
    Shape(e, "BulletHole", "Quad", {1, 0.002f, 3}, {90, 0, 0}, {0.4f, 0.4f, 1},
          Paint("Decal", Color(0.1f, 0.1f, 0.1f, 0.8f)));

    sv::SceneObject& tracerObj = e.world.Create("Tracer");
    auto& tracer = tracerObj.AddComponent<sv::LineStrip>();
    const Vector3 line[] = {{0.4f, 1.4f, -7}, {2, 1.7f, 12}};
    tracer.SetPositions(line);
    tracer.startWidth = 0.03f;
    tracer.endWidth = 0.02f;
    tracer.startColor = Color(1, 0.9f, 0.5f, 0.9f);
    tracer.endColor = Color(1, 0.8f, 0.3f, 0.2f);

    sv::SceneObject& smokeObj = e.world.Create("Smoke");
    smokeObj.transform().SetPosition({4.6f, 1.2f, 4.3f});
    smokeObj.transform().SetEulerAngles({-90, 0, 0});  // rising
    auto& smoke = smokeObj.AddComponent<sv::ParticleSystem>();
    smoke.loop = true;
    smoke.duration = 2;
    smoke.startLifetime = 2.5f;
    smoke.startSpeed = 0.8f;
    smoke.startSize = 0.9f;
    smoke.startColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    // Eight puffs a second, each living 2.5 seconds, settle at about 20 alive at once. At 0.8
    // units a second a puff travels about 2 units.
    smoke.rateOverTime = 8;
    smoke.shapeAngle = 15;
    // Puffs already released stay where they are if the emitter is moved, instead of moving along
    // with it.
    smoke.simulationSpace = sv::ParticleSpace::World;

    // The weapon in hand, in the weapon camera's space.
    auto gunMetal = Paint("Gun", Color(0.18f, 0.18f, 0.2f));
    sv::SceneObject& gun = e.world.Create("Rifle", &gunCamObj.transform());
    gun.SetTag("Weapon");
    // In front of the weapon camera, well inside its 0.01 to 10 clip range. The gun object itself
    // is unscaled, so the sizes of the pieces below hold as written.
    gun.transform().SetLocalPosition({0.25f, -0.24f, 0.75f});
    gun.transform().SetLocalEulerAngles({0, -3, 0});
    const struct {
        const char* name;
        const char* mesh;
        Vector3 p, euler, s;
    } pieces[] = {{"Body", "Cube", {0, 0, 0}, {0, 0, 0}, {0.06f, 0.08f, 0.36f}},
                  {"Barrel", "Cylinder", {-0.01f, 0.025f, 0.25f}, {90, 0, 0}, {0.022f, 0.14f, 0.022f}},
                  {"Grip", "Cube", {0.005f, -0.07f, -0.07f}, {15, 0, 0}, {0.045f, 0.11f, 0.06f}},
                  {"Sight", "Cube", {0, 0.05f, 0.03f}, {0, 0, 0}, {0.03f, 0.03f, 0.1f}}};
    for (const auto& piece : pieces)
        Shape(e, piece.name, piece.mesh, piece.p, piece.euler, piece.s, gunMetal, &gun.transform());
    // The layer is set on each object by itself, so this must come after the pieces are made. It
    // reaches direct children only; a part nested deeper would need its own call.
    for (sv::Transform* t : gun.transform().children()) t->object().SetLayer(kWeaponLayer);
    gun.SetLayer(kWeaponLayer);

    // Sound: the battle music, looping.
    sv::SceneObject& musicObj = e.world.Create("Music");
    auto& music = musicObj.AddComponent<sv::AudioSource>();
    music.loop = true;
    music.SetVolume(0.4f);
    music.SetClip(sv::AudioClip::Create("BattleMusic", 4.0f));
    parts.music = music;

    // Input: the touch names the HUD's controls publish, as a scene's configuration has them.
    auto& config = e.System<sv::InputSystem>().CreateConfiguration("Touch");
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) config.CreateRemoteAxis(a);
    // A control's name must match one of these: the fire button below publishes as "Fire".
    for (const char* b : {"Fire", "Jump", "Reload", "Crouch"}) config.CreateRemoteButton(b);

    // The HUD, laid out for 1280 x 720 and scaled with the window's height.
    sv::SceneObject& canvasObj = e.world.Create("HUD");
    auto& canvas = canvasObj.AddComponent<sv::Canvas>();
    canvas.scaleMode = sv::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    // Scale follows height alone: a 1920 x 1080 window gives 1080 / 720 = 1.5. Extra width only
    // adds room between the controls anchored left and right.
    canvas.matchWidthOrHeight = 1;
    sv::Transform& hud = canvasObj.transform();

    // The look pad under everything else: the right half of the screen.
    auto& pad = sv::CreateRect("LookPad", hud);
    pad.anchorMin = {0.5f, 0};
    pad.anchorMax = {1, 1};
    pad.sizeDelta = {0, 0};
    pad.SetAnchoredPosition({0, 0});
    // Invisible, but it gives the pad a surface for the pointer to hit.
    Picture(pad, "", Color::Clear());
    parts.lookPad = pad.object().AddComponent<sv::TouchPad>();

    auto& bar = Box("HealthBar", hud, {0, 1}, {24, -26}, {300, 30});
    // With the pivot in the top left corner, the position places that corner: 24 in from the left
    // and 26 down from the top.
    bar.pivot = {0, 1};
    parts.healthBar = Picture(bar, "HealthBar", Color(0, 0, 0, 0.55f), sv::ImageMode::Sliced);
    auto& fill = sv::CreateRect("Fill", bar.transform());
    fill.Stretch();
    // Inset by 4 on every side, so the 300 x 30 bar leaves a fill of 292 x 22. Health then changes
    // the fill amount, here 72 percent, and not the rectangle.
    fill.SetOffsets({4, 4}, {-4, -4});
    auto& fillImg = Picture(fill, "", Color(0.2f, 0.85f, 0.3f), sv::ImageMode::Filled);
    fillImg.SetFillAmount(0.72f);
    fillImg.catchesPointer = false;
    parts.healthFill = fillImg;
    auto& icon = Box("Icon", bar.transform(), {0, 0.5f}, {6, 0}, {20, 20});
    icon.pivot = {0, 0.5f};
    Picture(icon, "Health", Color::White()).catchesPointer = false;

    auto& clockBox = Box("ClockPanel", hud, {0.5f, 1}, {0, -40}, {200, 48});
    Picture(clockBox, "Panel", Color(0, 0, 0, 0.45f), sv::ImageMode::Sliced);
    auto& clockText = sv::CreateRect("Clock", clockBox.transform());
    clockText.Stretch();
    auto& clock = Label(clockText, "02:35", 34, Color::White(), sv::TextAlign::MiddleCenter);
    clock.fontStyle = sv::FontStyle::Bold;
    parts.clock = clock;

    auto& kills = Box("Kills", hud, {0, 1}, {24, -90}, {300, 40});
    kills.pivot = {0, 1};
    Label(kills, "Kills <color=orange><b>3</b></color>/10", 22, Color::White(), sv::TextAlign::UpperLeft);
    auto& ammo = Box("Ammo", hud, {1, 0}, {-30, 24}, {300, 60});
    ammo.pivot = {1, 0};
    // The tags enlarge the rounds in the magazine to 40 and grey the reserve, which keeps the base
    // size of 26.
    parts.ammo = Label(ammo, "<size=40><b>30</b></size><color=#CCCCCC> / 90</color>", 26, Color::White(),
                       sv::TextAlign::LowerRight);

    auto& cross = Box("Crosshair", hud, {0.5f, 0.5f}, {0, 0}, {40, 40});
    Picture(cross, "Crosshair", Color(1, 1, 1, 0.9f)).catchesPointer = false;

    auto& pauseRt = Box("PauseBtn", hud, {1, 1}, {-54, -54}, {60, 60});
    Picture(pauseRt, "Circle", Color(0, 0, 0, 0.5f));
    auto& pause = pauseRt.object().AddComponent<sv::Button>();
    auto pauseIcon = &Box("Icon", pauseRt.transform(), {0.5f, 0.5f}, {0, 0}, {30, 30});
    Picture(*pauseIcon, "Pause", Color::White()).catchesPointer = false;
    std::shared_ptr<int> clicks = parts.pauseClicks;
    sv::Engine* eng = &e;
    // The counter is captured as a shared pointer, so it outlives the returned struct; it must not
    // be null. The engine is a plain pointer and must outlive the button. Each click flips between
    // stopped and normal time: a scale of 0.5 goes to 0, and the next click gives 1, not 0.5.
    pause.onClick.AddListener([clicks, eng] {
        ++*clicks;
        eng->clock.SetTimeScale(eng->clock.TimeScale() > 0 ? 0.0f : 1.0f);
    });
    parts.pauseButton = pause;

    auto& sliderRt = Box("Volume", hud, {1, 1}, {-250, -54}, {200, 16});
    Picture(sliderRt, "SliderTrack", Color(0, 0, 0, 0.5f), sv::ImageMode::Sliced);
    // The fill and the handle each sit in a stretched area as large as the track, and the slider
    // is handed the inner rectangles to move within them.
    auto& fillArea = sv::CreateRect("Fill Area", sliderRt.transform());
    fillArea.Stretch();
    auto& sliderFill = sv::CreateRect("Fill", fillArea.transform());
    sliderFill.Stretch();
    Picture(sliderFill, "SliderFill", Color(1, 0.75f, 0.2f), sv::ImageMode::Sliced);
    auto& handleArea = sv::CreateRect("Handle Area", sliderRt.transform());
    handleArea.Stretch();
    auto& handle = sv::CreateRect("Handle", handleArea.transform(), {24, 24});
    Picture(handle, "Knob", Color::White());
    auto& slider = sliderRt.object().AddComponent<sv::Slider>();
    slider.fillRect = sliderFill;
    slider.handleRect = handle;
    parts.volume = slider;

    auto& ring = Box("Joystick", hud, {0, 0}, {140, 140}, {200, 200});
    Picture(ring, "Joystick", Color(1, 1, 1, 0.5f));
    auto& knob = Box("Knob", ring.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    // The knob lets the pointer through, so a drag that begins on it still reaches the ring, which
    // holds the joystick.
    Picture(knob, "Knob", Color(1, 1, 1, 0.7f)).catchesPointer = false;
    auto& stick = ring.object().AddComponent<sv::TouchJoystick>();
    stick.handleRect = knob;
    parts.joystick = stick;

    auto& fireRt = Box("FireBtn", hud, {1, 0}, {-135, 185}, {130, 130});
    Picture(fireRt, "Circle", Color(0.85f, 0.2f, 0.15f, 0.6f));
    auto& bullet = Box("Icon", fireRt.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    Picture(bullet, "Bullet", Color::White()).catchesPointer = false;
    auto& fire = fireRt.object().AddComponent<sv::TouchButton>();
    fire.buttonName = "Fire";
    parts.fireButton = fire;

    e.world.EndBatch();
    // By now the slider has its fill and handle, so both can show the value. No change listeners
    // are called for this starting value.
    slider.SetValueWithoutNotify(0.6f);
    return parts;
}

}  // namespace app
