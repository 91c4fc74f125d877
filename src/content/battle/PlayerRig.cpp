/*
 * Builds the player as one tree of objects: the body at the root, the main camera at eye height
 * under it, the weapon camera under that, and the weapons under the weapon camera. The order of
 * the steps matters, since the weapon layer can be spread only once the weapons exist, and the
 * kill camera and inventory are given the weapon camera. Input and stance changes go through
 * callbacks that look up the input system or the match manager when they run, not while the player
 * is being built. The finished player is handed back switched off.
 */
#include "content/battle/PlayerRig.hpp"

#include <functional>

#include "content/GameData.hpp"
#include "content/battle/Arena.hpp"
#include "content/battle/PlayerMotionRig.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/kits/fps/KillCamera.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "player/LookAtScript.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"

namespace content::battle {

using sv::SceneObject;

SceneObject& BuildPlayer(const GameData& data, WeaponSet& weapons) {
    auto& player = sv::CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(kLayerPlayer);
    auto& cc = player.AddComponent<sv::CharacterController>();
    cc.SetRadius(0.35f);
    cc.SetStepOffset(0.35f);
    auto& capsule = player.AddComponent<sv::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
    // Half of the 1.8 height, so the capsule's foot sits at the player's origin and its top at
    // 1.8, a little above the camera at 1.65.
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetTrigger(true);
    // Team deathmatch setup finds this holder as the player's child 0, so no other child may be
    // created before it.
    auto& holder = sv::CreateObject("MainCamera", &player.transform());
    holder.SetTag("MainCamera");
    holder.transform().SetLocalPosition({0, 1.65f, 0});
    auto& cam = holder.AddComponent<sv::Camera>();
    cam.fieldOfView = 60;
    cam.nearClipPlane = 0.05f;
    holder.AddComponent<LookAtScript>();
    auto& weaponCam = sv::CreateObject("WeaponCamera", &holder.transform());
    auto& wc = weaponCam.AddComponent<sv::Camera>();
    wc.depth = 1;
    wc.clearFlags = sv::CameraClear::Depth;
    wc.fieldOfView = 60;  // the sights zoom it with the view
    wc.nearClipPlane = 0.01f;
    weapons = BuildWeapons(data.weapons, weaponCam.transform());
    // The weapon in hand is drawn by its own camera on top of the world, never by the main one.
    std::function<void(sv::Transform&)> toWeaponLayer = [&](sv::Transform& t) {
        t.object().SetLayer(kLayerWeapon);
        // The lambda has to call itself to reach every depth of a weapon's parts, which is why it
        // is held in a named std::function.
        for (sv::Transform* c : t.children()) toWeaponLayer(*c);
    };
    for (sv::Transform* w : weaponCam.transform().children()) toWeaponLayer(*w);
    // The two masks are exact complements, so a layer is drawn by one of these two cameras and not
    // by both.
    cam.cullingMask = ~(1 << kLayerWeapon);
    wc.cullingMask = 1 << kLayerWeapon;

    auto& fps = player.AddComponent<sv::FirstPersonController>();
    fps.cameraHolder = &holder.transform();
    fps.readInput = [] {
        sv::FpsInput in;
        auto& input = sv::engine().System<sv::InputSystem>();
        in.move = {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
        in.look = {input.GetAxis("Mouse X"), input.GetAxis("Mouse Y")};
        in.jumpDown = input.GetButtonDown("Jump");
        in.runHeld = input.GetButton("Run");
        in.crouchDown = input.GetButtonDown("Crouch");
        return in;
    };
    fps.onCrouchToggled = [](bool crouching) {
        // The capsule that shots hit and the crouch button follow the stance.
        if (auto* gm = GameManager::instance.get()) gm->SetCrouchParamters(crouching);
    };
    fps.onPeekChanged = [](bool left, bool right) {
        if (auto* gm = GameManager::instance.get()) {
            gm->shouldPeekLeft = gm->peekLeftBtnDown = left;
            gm->shouldPeekRight = gm->peekRightBtnDown = right;
        }
    };

    AddPlayerMotion(player);

    auto& kill = player.AddComponent<sv::KillCamera>();
    kill.offWhilePlaying = {sv::Ref<sv::Component>(&wc)};
    kill.playerModel = sv::Prefab{"PlayerBody", {}, sv::math::kIdentity, {1, 1, 1}, [](SceneObject& body) {
                                      // Made inside the build function, so each body built from
                                      // the prefab gets a material of its own.
                                      auto mat = std::make_shared<sv::Material>("PlayerBody");
                                      mat->color = {0.3f, 0.35f, 0.45f, 1};
                                      body.transform().SetLocalScale({0.5f, 0.9f, 0.5f});
                                      body.AddComponent<sv::MeshInstance>("Capsule", mat);
                                  }};
    auto& health = player.AddComponent<PlayerHealth>();
    health.killCamera = &kill;
    // The ranges meet end to end, 3 to 6, 6 to 10 and 10 to 1000, so moving one edge means moving
    // its neighbour's too.
    health.fallDamages = {{3.0f, 6.0f, 15}, {6.0f, 10.0f, 35}, {10.0f, 1000.0f, 100}};
    health.regenerationSettings = {1.0f, 1, 5.0f};
    player.AddComponent<PlayerInventory>().fpsCamera = &weaponCam.transform();
    player.SetActive(false);  // the match manager shows the player once it is placed
    return player;
}

}  // namespace content::battle
