// The menu's 3D background: three of the battle environments (one shown at a time, changed
// by the background's animation behind a short fade), each with a soldier walking a loop of
// three marker volumes on its navigation mesh, seen by the menu camera.
#include <algorithm>
#include <cmath>

#include "content/battle/Arena.hpp"
#include "content/GameData.hpp"
#include "content/menu/MenuAnimators.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/MenuEnvironment.hpp"
#include "menus/MenuWidgets.hpp"
#include "menus/PlayerWalkMainMenu.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content::menu {

namespace {
// Arenas stand apart so that their colliders never meet; only the shown one is awake.
constexpr float kSpacing = 400;

void Part(sv::SceneObject& parent, const char* name, const char* mesh,
          const std::shared_ptr<sv::Material>& mat, sv::Vector3 pos, sv::Vector3 scale) {
    auto& o = sv::CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalScale(scale);
    o.AddComponent<sv::MeshInstance>(mesh, mat);
}

// Swings the greybox soldier's legs and arms while its animator says it walks.
class Gait : public sv::Component {
  public:
    sv::Ref<sv::Animator> animator;
    sv::Ref<sv::Transform> legL, legR, armL, armR;
    float phase = 0;
    void OnFrame() override {
        auto* a = animator.get();
        const bool walking = a && a->GetBool("walk");
        phase = walking ? phase + sv::Time().FrameTime() * 7.0f : 0.0f;
        const float swing = walking ? 28.0f * std::sin(phase) : 0.0f;
        // Limbs turn about their tops: the pivot is the part's centre, so it is moved too.
        auto set = [](sv::Transform* t, float angle, float top, float half, float z) {
            if (!t) return;
            const float r = angle * sv::math::kDeg2Rad;
            t->SetLocalPosition({t->localPosition().x, top - half * std::cos(r), z + half * std::sin(r)});
            t->SetLocalRotation(sv::math::Euler(angle, 0, 0));
        };
        set(legL.get(), swing, 0.9f, 0.45f, 0);
        set(legR.get(), -swing, 0.9f, 0.45f, 0);
        set(armL.get(), -swing * 0.6f, 1.52f, 0.32f, 0.12f);
        set(armR.get(), swing * 0.3f, 1.52f, 0.32f, 0.12f);
    }
};

// A soldier in greybox: legs, body, head, and a rifle held across the chest.
sv::SceneObject& Figure(sv::Transform& parent, sv::Vector3 at) {
    auto& fig = sv::CreateObject("PlayerWalkMainMenu", &parent);
    fig.transform().SetPosition(at);
    auto uniform = std::make_shared<sv::Material>("MenuSoldier");
    uniform->color = {0.32f, 0.38f, 0.28f, 1};
    auto dark = std::make_shared<sv::Material>("MenuSoldierGear");
    dark->color = {0.12f, 0.12f, 0.13f, 1};
    auto skin = std::make_shared<sv::Material>("MenuSoldierSkin");
    skin->color = {0.78f, 0.6f, 0.48f, 1};
    auto& body = sv::CreateObject("Body", &fig.transform());
    Part(body, "LegL", "Capsule", uniform, {-0.13f, 0.45f, 0}, {0.2f, 0.45f, 0.2f});
    Part(body, "LegR", "Capsule", uniform, {0.13f, 0.45f, 0}, {0.2f, 0.45f, 0.2f});
    Part(body, "Torso", "Cube", uniform, {0, 1.2f, 0}, {0.5f, 0.62f, 0.28f});
    Part(body, "Vest", "Cube", dark, {0, 1.22f, 0.02f}, {0.54f, 0.42f, 0.3f});
    Part(body, "Head", "Sphere", skin, {0, 1.68f, 0}, {0.24f, 0.27f, 0.24f});
    Part(body, "Helmet", "Sphere", uniform, {0, 1.76f, 0}, {0.28f, 0.18f, 0.28f});
    Part(body, "ArmL", "Capsule", uniform, {-0.3f, 1.2f, 0.12f}, {0.13f, 0.32f, 0.13f});
    Part(body, "ArmR", "Capsule", uniform, {0.3f, 1.2f, 0.12f}, {0.13f, 0.32f, 0.13f});
    Part(body, "Rifle", "Cube", dark, {0.05f, 1.22f, 0.32f}, {0.08f, 0.1f, 0.75f});
    fig.AddComponent<sv::Animator>(MenuWalkerController()).applyRootMotion = false;
    auto& agent = fig.AddComponent<sv::NavAgent>();
    agent.speed = 1.6f;
    agent.radius = 0.35f;
    agent.height = 1.8f;
    agent.stoppingDistance = 0.3f;
    // The figure is a kinematic body so that its capsule meets the marker volumes.
    auto& col = fig.AddComponent<sv::CapsuleCollider>();
    col.SetRadius(0.3f);
    col.SetHeight(1.8f);
    col.SetCenter({0, 0.9f, 0});
    fig.AddComponent<sv::Rigidbody>().SetKinematic(true);
    fig.AddComponent<PlayerWalkMainMenu>();
    auto& gait = fig.AddComponent<Gait>();
    gait.animator = fig.Get<sv::Animator>();
    gait.legL = body.transform().Find("LegL");
    gait.legR = body.transform().Find("LegR");
    gait.armL = body.transform().Find("ArmL");
    gait.armR = body.transform().Find("ArmR");
    return fig;
}

// Three standing places near the first spawn point, a few metres apart, for the walk.
std::vector<sv::Vector3> Markers(const Environment& env) {
    const sv::Vector3 first = env.playerSpawns.empty() ? sv::Vector3(0) : env.playerSpawns[0].position;
    std::vector<sv::Vector3> near;
    for (const SpawnPoint& s : env.playerSpawns) {
        const float d = glm::length(s.position - first);
        if (d > 5 && d < 18) near.push_back(s.position);
    }
    std::sort(near.begin(), near.end(), [&](const sv::Vector3& a, const sv::Vector3& b) {
        return glm::length(a - first) < glm::length(b - first);
    });
    std::vector<sv::Vector3> out = {first};
    for (const sv::Vector3& p : near) {
        if (out.size() == 3) break;
        if (out.size() == 2 && glm::length(p - out[1]) < 4) continue;
        out.push_back(p);
    }
    // A table without enough nearby spawns still gets a triangle around the first one.
    while (out.size() < 3) out.push_back(first + sv::Vector3(out.size() == 1 ? 6.0f : 0.0f, 0, 6.0f));
    return out;
}
// Whether the segment from a to b passes through any box of the arena.
bool Blocked(const Environment& env, sv::Vector3 a, sv::Vector3 b) {
    for (const ArenaBox& box : env.boxes) {
        // The box turned by its yaw, as an upright box around it.
        const float c = std::fabs(std::cos(box.yaw * sv::math::kDeg2Rad)),
                    s = std::fabs(std::sin(box.yaw * sv::math::kDeg2Rad));
        const sv::Vector3 half(0.5f * (c * box.size.x + s * box.size.z), 0.5f * box.size.y,
                               0.5f * (s * box.size.x + c * box.size.z));
        const sv::Vector3 lo = box.center - half, hi = box.center + half;
        float t0 = 0, t1 = 1;
        bool hit = true;
        for (int k = 0; k < 3 && hit; ++k) {
            const float d = b[k] - a[k];
            if (std::fabs(d) < 1e-6f) {
                hit = a[k] >= lo[k] && a[k] <= hi[k];
                continue;
            }
            float u0 = (lo[k] - a[k]) / d, u1 = (hi[k] - a[k]) / d;
            if (u0 > u1) std::swap(u0, u1);
            t0 = std::max(t0, u0);
            t1 = std::min(t1, u1);
            hit = t0 <= t1;
        }
        if (hit) return true;
    }
    return false;
}

// Where the camera stands: with the sun at its back (the arena's sun shines toward +z and -x),
// a little above head height, on the side nearest to that from which nothing stands between
// it and the walk.
sv::Vector3 CameraSpot(const Environment& env, sv::Vector3 centre) {
    const sv::Vector3 target = centre + sv::Vector3(0, 1.2f, 0);
    const float best = std::atan2(-0.87f, 0.5f);
    for (int i = 0; i < 16; ++i) {
        const float a = best + sv::math::kPi * float((i + 1) / 2) / 8.0f * (i % 2 ? 1.0f : -1.0f);
        const sv::Vector3 dir(std::cos(a), 0, std::sin(a));
        const sv::Vector3 spot = centre + dir * 12.0f + sv::Vector3(0, 2.6f, 0);
        const sv::Vector3 side = glm::cross(dir, sv::Vector3(0, 1, 0)) * 1.5f;
        if (std::fabs(spot.x) > env.halfSize - 1 || std::fabs(spot.z) > env.halfSize - 1) continue;
        if (!Blocked(env, spot, target) && !Blocked(env, spot + side, target + side) &&
            !Blocked(env, spot - side, target - side))
            return spot;
    }
    return centre + sv::Vector3(0, 8, -6);  // from high above when every side is walled
}
}  // namespace

void BuildBackground(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& main = sv::CreateObject("EnvironmentsMain");
    main.AddComponent<sv::Animator>(BackgroundCycleController()).applyRootMotion = false;
    main.AddComponent<MenuAnimationEvents>();
    const int count = std::min<int>(3, static_cast<int>(b.data.environments.environments.size()));
    for (int e = 1; e <= count; ++e) {
        const Environment& env = b.data.environments.Get(e);
        sv::SceneObject& arena = BuildArena(env);
        arena.SetName("MenuEnvironment" + std::to_string(e));
        // Its own component bakes the mesh each time the environment comes on.
        arena.Get<sv::NavSurface>()->bakeOnCreate = false;
        arena.transform().SetParent(&main.transform(), false);
        const sv::Vector3 offset{kSpacing * float(e - 1), 0, 0};
        arena.transform().SetLocalPosition(offset);
        const std::vector<sv::Vector3> marks = Markers(env);
        sv::Ref<sv::Transform> cubes[3];
        for (int k = 0; k < 3; ++k) {
            auto& cube = sv::CreateObject("Cube" + std::to_string(k + 1), &arena.transform());
            cube.transform().SetLocalPosition(marks[size_t(k)] + sv::Vector3(0, 1, 0));
            cube.AddComponent<sv::BoxCollider>(sv::Vector3(2.4f, 2, 2.4f)).SetTrigger(true);
            cubes[k] = &cube.transform();
        }
        auto& fig = Figure(arena.transform(), offset + marks[0]);
        auto& walk = *fig.Get<PlayerWalkMainMenu>();
        walk.cube1 = cubes[0];
        walk.cube2 = cubes[1];
        walk.cube3 = cubes[2];
        auto& me = arena.AddComponent<MenuEnvironment>();
        me.walker = fig.Get<sv::NavAgent>();
        me.walkerStart = offset + marks[0];
        // The camera of this environment: behind and above the walk, looking across it.
        const sv::Vector3 centre = offset + (marks[0] + marks[1] + marks[2]) / 3.0f;
        auto& camObj = sv::CreateObject("MenuCamera", &arena.transform());
        camObj.transform().SetPosition(offset + CameraSpot(env, centre - offset));
        // Looking a little to the left of the walk keeps the soldier right of the title.
        const sv::Vector3 toWalk = glm::normalize(centre - camObj.transform().position());
        const sv::Vector3 left = glm::cross(toWalk, sv::Vector3(0, 1, 0));
        camObj.transform().LookAt(centre + left * 2.5f + sv::Vector3(0, 1.6f, 0));
        auto& cam = camObj.AddComponent<sv::Camera>();
        cam.fieldOfView = 55;
        cam.clearFlags = sv::CameraClear::Skybox;
        cam.backgroundColor = {0.30f, 0.42f, 0.58f, 1};
        arena.SetActive(e == 1);
        m.environments.emplace_back(&arena);
    }
    // Behind the panels that hide the background: a plain dark view.
    auto& plain = sv::CreateObject("MenuBackdropCamera");
    auto& cam = plain.AddComponent<sv::Camera>();
    cam.depth = -10;
    cam.cullingMask = 0;
    cam.clearFlags = sv::CameraClear::SolidColor;
    cam.backgroundColor = {0.05f, 0.07f, 0.1f, 1};
    auto& weapons = sv::CreateObject("WeaponsMain");
    weapons.SetActive(false);
    m.weaponsMain = &weapons;
    m.environmentsMain = &main;
}

}  // namespace content::menu
