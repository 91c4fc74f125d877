// The weapons as the player sees them, in the game's own battle scene: every weapon of the
// table has a model of its kind, held by hands, under the transforms its pose moves, at the
// lower right of the view; its flash lights up and goes out again; firing reuses its effects.
#include <gtest/gtest.h>

#include "BattleWeapons.hpp"

#include <map>
#include <string>
#include <vector>

#include "content/GameData.hpp"
#include "content/art/WeaponEffects.hpp"
#include "content/art/WeaponIcons.hpp"
#include "content/art/WeaponSkins.hpp"
#include "content/battle/Arena.hpp"
#include "match/GameManager.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/EffectLight.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponAttackSystem.hpp"

namespace {

// What makes each kind of weapon recognisable, by the clip set the table gives it.
const std::map<std::string, std::vector<const char*>> kPartsByKind = {
    {"pistol", {"Slide", "Frame", "Barrel", "Grip", "Magazine", "TriggerGuard", "FrontSight", "RearSight"}},
    {"revolver", {"Frame", "Drum", "Barrel", "Grip", "Hammer", "FrontSight"}},
    {"smg", {"Receiver", "Barrel", "Handguard", "Magazine", "Grip", "Stock", "FrontSight", "RearSight"}},
    {"twin",
     {"RightGun/Receiver", "RightGun/Barrel", "RightGun/Magazine", "RightGun/Grip", "LeftGun/Receiver",
      "LeftGun/Barrel", "LeftGun/Magazine", "LeftGun/Grip"}},
    {"shotgun", {"Receiver", "Barrel", "Magazine", "Pump", "Grip", "Stock", "FrontSight"}},
    {"rifle", {"Receiver", "Handguard", "Barrel", "MuzzleBrake", "Magazine", "Grip", "Stock", "FrontSight"}},
    {"heavy", {"Receiver", "Barrel", "Magazine", "Grip", "Stock", "Bipod", "CarryHandle", "FrontSight"}},
    {"sniper", {"Receiver", "Barrel", "Magazine", "Grip", "Stock", "Bolt"}},
    {"crossbow", {"Stock", "Rail", "LimbLeft", "LimbRight", "StringLeft", "StringRight", "Bolt", "Sights"}},
    {"launcher", {"Tube", "Grip", "ForeGrip", "Sights", "Warhead"}},
    {"grenade", {"Body", "Lever", "Pin"}},
};

class WeaponLooksTest : public wtest::BattleWeapons {
  protected:
    // A stone slab across the view, `distance` ahead of the eye.
    void WallAhead(GameManager& gm, float distance) {
        sv::Transform& eye = *gm.Player->Find("MainCamera");
        auto& wall = sv::CreateObject("Wall");
        wall.transform().SetPosition(eye.position() + eye.forward() * distance);
        wall.transform().SetRotation(sv::math::LookRotation(eye.forward()));
        wall.AddComponent<sv::BoxCollider>(sv::Vector3(20, 20, 0.5f))
            .SetSharedMaterial(sv::PhysicsMaterial::Find("Stone"));
        sv::Physics::SyncTransforms();
    }
};

TEST_F(WeaponLooksTest, EveryWeaponHasAModelOfItsKindHeldInHand) {
    GameManager& gm = QuietLevel();
    for (const content::WeaponRecord& r : Data().weapons.weapons) {
        SCOPED_TRACE(r.object);
        sv::Transform& w = gm.Guns[static_cast<size_t>(r.number)]->transform();
        // The pose moves children 0 and 1 (the sights and the model) and the scope view hides
        // the model's renderers and the sights' "Scope": the parts must hang there.
        ASSERT_GE(w.childCount(), 2);
        sv::Transform* sights = w.GetChild(0)->Find("Sights");
        sv::Transform* model = w.GetChild(1);
        ASSERT_NE(sights, nullptr);
        ASSERT_EQ(model->object().name(), "Model");
        const auto kind = kPartsByKind.find(r.motion.clips);
        ASSERT_NE(kind, kPartsByKind.end()) << "no expected parts for kind " << r.motion.clips;
        for (const char* part : kind->second) {
            const sv::Transform* p = model->Find(part);
            ASSERT_NE(p, nullptr) << "missing " << part;
            EXPECT_NE(p->object().Get<sv::MeshInstance>(), nullptr) << part << " draws nothing";
        }
        const bool scoped = r.motion.clips == "sniper";
        EXPECT_EQ(sights->Find("Scope") != nullptr, scoped);
        if (scoped) {
            EXPECT_NE(sights->Find("Scope/Lens"), nullptr);
        }
        // Hands: a glove and a sleeve for the shooting hand, and a second hand for all but the
        // grenade (the twin guns have one hand each).
        EXPECT_NE(model->Find("Hands/RightHand/Palm"), nullptr);
        EXPECT_NE(model->Find("Hands/RightHand/Sleeve"), nullptr);
        EXPECT_EQ(model->Find("Hands/LeftHand/Palm") != nullptr, r.motion.clips != "grenade");
        // The finish bought in the store is on the model's body, and everything is drawn by
        // the weapon camera only.
        const auto body = content::art::WeaponBodyMaterial(r.number);
        int bodyParts = 0;
        for (const sv::Renderer* m : model->object().GetAllInChildren<sv::Renderer>(true)) {
            bodyParts += m->material() == body ? 1 : 0;
            EXPECT_EQ(m->object().layer(), content::kLayerWeapon) << m->object().name();
        }
        EXPECT_GE(bodyParts, 1) << "no part wears the weapon's finish";
    }
}

// In hand at rest the weapon fills the lower right; the middle of the view, where the
// crosshair is, stays clear.
TEST_F(WeaponLooksTest, HeldWeaponSitsLowRightAndLeavesTheCentreClear) {
    GameManager& gm = QuietLevel();
    const sv::Camera& cam = *gm.Player->Find("MainCamera/WeaponCamera")->object().Get<sv::Camera>();
    for (int n : {0, 4, 7, 11, 12, 14}) {
        SCOPED_TRACE(n);
        sv::SceneObject& w = InHand(gm, n);
        Frames(5);
        const sv::Vector3 grip = cam.ProjectToViewport(w.transform().GetChild(1)->position());
        EXPECT_GT(grip.x, 0.6f);
        EXPECT_LT(grip.y, 0.4f);
        for (const sv::Renderer* m : w.GetAllInChildren<sv::Renderer>(false)) {
            const sv::Vector3 at = cam.ProjectToViewport(m->transform().position());
            if (at.z <= 0) continue;
            EXPECT_GT(glm::length(sv::Vector2(at.x - 0.5f, at.y - 0.5f)), 0.1f) << m->object().name();
        }
    }
}

// A shot kicks the model back, shows the flash and lights its light for a moment; then the
// light goes out and the model settles again.
TEST_F(WeaponLooksTest, ShotKicksTheModelAndTheFlashLightGoesOut) {
    GameManager& gm = QuietLevel();
    sv::SceneObject& w = InHand(gm, 7);
    WallAhead(gm, 2.6f);
    sv::Transform& model = *w.transform().GetChild(1);
    const sv::Vector3 rest = model.localPosition();
    auto* attack = w.Get<WeaponAttackSystem>();
    sv::ParticleSystem* flash = attack->muzzleFlash.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->transform().IsChildOf(model)) << "the flash follows the model's kick";
    auto* light = flash->transform().Find("MuzzleLight")->object().Get<EffectLight>();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->lit());

    sv::Input().scripted().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return flash->particleCount() > 0; }, 10));
    EXPECT_TRUE(light->lit());
    Frames(2);
    EXPECT_GT(attack->cartridgeEjection->particleCount(), 0) << "a shell is thrown out";
    EXPECT_LT(model.localPosition().z, rest.z - 0.002f) << "the kick moves the model back";
    sv::Input().scripted().Release("Fire");
    Frames(30);
    EXPECT_FALSE(light->lit());
    EXPECT_EQ(flash->particleCount(), 0);
    EXPECT_NEAR(glm::length(model.localPosition() - rest), 0.0f, 0.01f);
}

// Bullets into stone throw sparks and dust from a pooled mark; tracers, marks and their
// effects come back to their pools, so a second burst of fire makes no new objects.
TEST_F(WeaponLooksTest, FiringReusesItsEffects) {
    GameManager& gm = QuietLevel();
    InHand(gm, 7);
    // Nearer than the crates around the spawn point, farther than a tracer needs.
    WallAhead(gm, 2.6f);
    auto burst = [&](int frames) {
        sv::Input().scripted().Press("Fire");
        Frames(frames);
        sv::Input().scripted().Release("Fire");
    };
    sv::Input().scripted().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return world().Find("BulletHole_Stone(Clone)") != nullptr; }, 20));
    const sv::SceneObject* mark = world().Find("BulletHole_Stone(Clone)");
    Frames(1);
    const sv::Transform* sparks = mark->transform().Find("Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->object().Get<sv::ParticleSystem>()->IsAlive());
    EXPECT_NE(mark->transform().Find("Dust"), nullptr);
    burst(40);
    // The marks last eight seconds: after that everything the burst used is back.
    Frames(9 * 60);
    const size_t warm = world().ObjectCount();
    // A shorter burst needs no more than the first one made: while its marks are still up,
    // nothing has been added.
    burst(30);
    EXPECT_LE(world().ObjectCount(), warm);
    Frames(9 * 60);
    EXPECT_EQ(world().ObjectCount(), warm);
}

// A blast: a fireball, smoke that outlasts it, and a light that is out within half a second.
TEST_F(WeaponLooksTest, ExplosionBurnsOutAndItsLightGoesOut) {
    QuietLevel();
    auto& blast = sv::CreateObject("Blast");
    content::art::AddExplosion(blast, 1.0f);
    Frames(2);
    auto* light = blast.transform().Find("BlastLight")->object().Get<EffectLight>();
    auto* fire = blast.transform().Find("ExplosionFireball")->object().Get<sv::ParticleSystem>();
    auto* smoke = blast.transform().Find("Smoke")->object().Get<sv::ParticleSystem>();
    EXPECT_TRUE(light->lit());
    EXPECT_GT(fire->particleCount(), 0);
    Frames(45);
    EXPECT_FALSE(light->lit());
    EXPECT_EQ(fire->particleCount(), 0);
    EXPECT_GT(smoke->particleCount(), 0);
}

// The cards' pictures: each weapon's side as a silhouette on a clear ground, in its finish.
TEST_F(WeaponLooksTest, CardPicturesShowEachWeaponsSideInItsFinish) {
    QuietLevel();
    auto opaque = [](const sv::TextureImage& t) {
        int n = 0;
        for (size_t i = 3; i < t.rgba.size(); i += 4) n += t.rgba[i] == 255 ? 1 : 0;
        return static_cast<float>(n) / static_cast<float>(t.width * t.height);
    };
    for (const content::WeaponRecord& r : Data().weapons.weapons) {
        SCOPED_TRACE(r.object);
        const sv::TextureImage* plain = sv::textures::Find(content::art::WeaponIcon(r, "factory"));
        const sv::TextureImage* gold = sv::textures::Find(content::art::WeaponIcon(r, "gold"));
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(gold, nullptr);
        EXPECT_EQ(plain->width, content::art::kWeaponIconWidth);
        EXPECT_GT(opaque(*plain), 0.08f) << "a silhouette, not a speck";
        EXPECT_LT(opaque(*plain), 0.8f) << "a silhouette, not a block";
        EXPECT_EQ(plain->rgba[3], 0) << "the corner is clear";
        EXPECT_NE(plain->rgba, gold->rgba) << "the finish shows";
    }
}

}  // namespace
