// What lies on the ground to be collected: the coins, first aid and ammunition that fallen
// enemies drop, the supply crate, the medkit's glow, and the floating texts pickups show.
#include <memory>

#include "content/art/GameAudio.hpp"
#include "content/battle/BattleUi.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/FloatingPoints.hpp"
#include "match/Pickups.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {
namespace {

// Makes a new material on each call, so recolouring one object leaves the others alone.
std::shared_ptr<sv::Material> Paint(const std::string& name, sv::Color c) {
    auto m = std::make_shared<sv::Material>(name);
    m->color = c;
    return m;
}

// A box to walk into; the pickup's look sits on it.
sv::Prefab ItemPickup(const std::string& name, sv::Vector3 size, sv::Color color, bool money, bool ammo,
                      bool medKit) {
    // The builder runs when the prefab is spawned, long after this function has returned, so it
    // captures its parameters by value.
    return {name, {}, sv::math::kIdentity, {1, 1, 1}, [=](sv::SceneObject& o) {
                // A reach a little wider than the box, so walking over it collects it.
                o.AddComponent<sv::BoxCollider>(size + sv::Vector3(0.5f, 1.0f, 0.5f), sv::Vector3(0, 0.5f, 0))
                    .SetTrigger(true);
                // The look is a child so that its scale leaves the trigger alone. Raising it by
                // half its height rests it on the pickup's origin: a coin 0.08 high is centred at
                // 0.04, while its trigger is 0.85 wide and 1.08 high.
                auto& look = sv::CreateObject(name + "Look", &o.transform());
                look.transform().SetLocalPosition({0, size.y * 0.5f, 0});
                look.transform().SetLocalScale(size);
                look.AddComponent<sv::MeshInstance>(money ? "Cylinder" : "Cube", Paint(name, color));
                // Each of the three prefabs below sets exactly one of these flags; money also
                // picks the cylinder mesh above.
                auto& pickup = o.AddComponent<CollectMoney>();
                pickup.money = money;
                pickup.ammo = ammo;
                pickup.medKit = medKit;
                pickup.timeToDestroy = 30;
            }};
}

}  // namespace

// A flat gold disc, 0.35 across and 0.08 high.
sv::Prefab CoinPickupPrefab() {
    return ItemPickup("CoinPickup", {0.35f, 0.08f, 0.35f}, {1.0f, 0.8f, 0.15f, 1}, true, false, false);
}
sv::Prefab HealthPickupPrefab() {
    return ItemPickup("HealthPickup", {0.35f, 0.2f, 0.35f}, {0.92f, 0.92f, 0.92f, 1}, false, false, true);
}
sv::Prefab AmmoPickupPrefab() {
    return ItemPickup("AmmoPickup", {0.4f, 0.25f, 0.3f}, {0.35f, 0.4f, 0.2f, 1}, false, true, false);
}

sv::Prefab AirDropCratePrefab() {
    return {"AirDropCrate", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                // A crate standing under its parachute; walking up to it opens it.
                o.AddComponent<sv::BoxCollider>(sv::Vector3(2.2f, 2.2f, 2.2f), sv::Vector3(0, 1.1f, 0))
                    .SetTrigger(true);
                // Half the crate's height, so its base is level with the root and its top is at 1.
                auto& box = sv::CreateObject("Crate", &o.transform());
                box.transform().SetLocalPosition({0, 0.5f, 0});
                box.transform().SetLocalScale({1, 1, 1});
                box.AddComponent<sv::MeshInstance>("Cube", Paint("SupplyCrate", {0.55f, 0.42f, 0.22f, 1}));
                auto& chute = sv::CreateObject("Parachute", &o.transform());
                chute.transform().SetLocalPosition({0, 2.6f, 0});
                chute.transform().SetLocalScale({2.2f, 0.5f, 2.2f});
                chute.AddComponent<sv::MeshInstance>("Sphere", Paint("Parachute", {0.9f, 0.35f, 0.15f, 1}));
                // The smoke starts just above the crate's top. At 6 particles a second living 2.5
                // seconds each, about 15 are in the air at once.
                auto& beacon = sv::CreateObject("Smoke", &o.transform());
                beacon.transform().SetLocalPosition({0, 1.05f, 0});
                auto& smoke = beacon.AddComponent<sv::ParticleSystem>();
                smoke.loop = true;
                smoke.rateOverTime = 6;
                smoke.startLifetime = 2.5f;
                smoke.startSpeed = 1.2f;
                smoke.startSize = 0.5f;
                smoke.startColor = {0.9f, 0.3f, 0.2f, 0.6f};
                smoke.shapeAngle = 10;
                o.AddComponent<AirDropScript>().sound = GameClip("ui_coin");
            }};
}

// A short burst of green sparks around the player's middle. One run of 0.6 s emits about 18
// particles and the last fade by 1.4 s, so removing the object at 2.0 cuts none of them short.
sv::Prefab BoostUpPrefab() {
    return {"PlayerBoost", {0, 0.9f, 0}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                auto& p = o.AddComponent<sv::ParticleSystem>();
                p.duration = 0.6f;
                p.rateOverTime = 30;
                p.startLifetime = 0.8f;
                p.startSpeed = 1.0f;
                p.startSize = 0.08f;
                p.startColor = {0.4f, 1.0f, 0.5f, 0.8f};
                p.shapeAngle = 80;
                o.AddComponent<DestroyObject>().Time = 2.0f;
            }};
}

// Fills the first four slots of PickupTextPrefabs in table order: ammunition 0, health 1, coins 2,
// grenade 3. Reordering the rows would show the wrong text style for a pickup, and the array must
// already have room for four.
void GivePickupTexts(FloatingPoints& floating) {
    const struct {
        const char* name;
        sv::Color color;
        bool warning;
    } styles[] = {{"AmmoText", {1.0f, 0.9f, 0.45f, 1}, false},
                  {"HealthText", {0.5f, 1.0f, 0.55f, 1}, true},
                  {"CoinsText", {1.0f, 0.8f, 0.2f, 1}, false},
                  {"GrenadeText", {1.0f, 0.5f, 0.35f, 1}, true}};
    for (size_t i = 0; i < 4; ++i) {
        // A copy, because the builder below keeps it after the local table is gone. The name is a
        // string literal, so its pointer stays valid.
        const auto s = styles[i];
        floating.PickupTextPrefabs[i] =
            sv::Prefab{s.name, {}, sv::math::kIdentity, {1, 1, 1}, [s](sv::SceneObject& o) {
                           // The root needs a rectangle before the text is laid out inside it;
                           // both are 520 by 44 and centred on their parent.
                           auto& r = sv::EnsureRect(o);
                           r.anchorMin = r.anchorMax = {0.5f, 0.5f};
                           r.SetSize({520, 44});
                           auto& t = MakeText(o.transform(), "Text", "", 28, {0.5f, 0.5f}, {0, 0}, {520, 44});
                           t.Get<sv::Text>()->color = s.color;
                           t.Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
                           o.AddComponent<LerpPickupText>();
                           // Warnings clear their once-only flag when they go.
                           if (s.warning) o.AddComponent<DestroyObject>();
                       }};
    }
}

}  // namespace content::battle
