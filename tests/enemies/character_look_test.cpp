// The drawn body over the enemy rig: it leaves the rig's bones and colliders as the game uses
// them, its limbs follow what the body and the animator do, it falls with the rag doll, and
// the two teams stay apart in either palette by colour and by shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "SoldierFixture.hpp"
#include "content/art/CharacterPose.hpp"
#include "content/art/EnemyAnimators.hpp"
#include "content/art/EnemyRig.hpp"
#include "content/practice/BasicAgent.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

using sv::Vector3;

namespace {

// Green weighs about ten times as much as blue: pure green gives 0.7152 and pure blue 0.0722. Two
// colours with equal channel sums can therefore still differ clearly in lightness.
float Luma(const sv::Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Degrees the joint is turned from its rest about the side axis (+ bends the limb back).
float PitchOf(const sv::Transform& t) {
    // The limb's rest direction, straight down, is turned by the joint and its angle read in the
    // y-z plane. At rest it is (0, -1, 0), which gives 0; a limb pointing along -z is (0, 0, -1),
    // which gives 90.
    const Vector3 down = t.localRotation() * Vector3(0, -1, 0);
    return std::atan2(-down.z, -down.y) * 57.29578f;
}

// Tests of single movements use the bare Mannequin, while those that need a template, damage or a
// rag doll call Arena first and spawn into it.
class CharacterLookTest : public svtest::SoldierFixture {
  protected:
    // A bare body on the soldier's controller, moved by hand: no mind, no agent.
    content::CharacterPose& Mannequin(sv::Animator** animator = nullptr) {
        auto& root = sv::CreateObject("Mannequin");
        content::EnemyLook look;
        const content::EnemyRig rig = content::BuildEnemyRig(root, look, 0);
        auto& anim = root.AddComponent<sv::Animator>(content::SoldierController());
        // With root motion off, only the test moves the root, so the distance covered is exactly
        // what it sets.
        anim.applyRootMotion = false;
        if (animator) *animator = &anim;
        return content::AddCharacterPose(root, rig, anim);
    }
};

TEST_F(CharacterLookTest, EveryKindKeepsTheRigsCollidersAndItsBodyHasNone) {
    Arena({0, 0, 20});
    struct Case {
        const char* name;
        sv::Prefab prefab;
        std::string path;  // to the rig's root
    };
    // The squad soldiers carry their rig under a "Model" child and the others directly on the
    // spawned object. The path prefix lets one set of lookups serve all five.
    const Case cases[] = {{"soldier", content::SoldierNPCPrefab(NPCType::Human), ""},
                          {"zombie", content::SoldierNPCPrefab(NPCType::Zombie), ""},
                          {"green", content::SquadSoldierPrefab(1), "Model/"},
                          {"red", content::SquadSoldierPrefab(2), "Model/"},
                          {"agent", content::BasicAgentPrefab(), ""}};
    float x = -8;
    for (const Case& c : cases) {
        // x grows before each spawn, so the bodies stand 3 apart at -5, -2, 1, 4 and 7.
        sv::SceneObject& o = sv::Spawn(c.prefab, {x += 3, 0, 0}, sv::math::kIdentity);
        Frames(1);
        const std::string& p = c.path;
        for (const char* part :
             {"Hips/Lower", "Hips/Spine/Upper", "Hips/Spine/Chest", "Hips/Spine/Chest/Neck/Head"})
            EXPECT_NE(o.transform().Find(p + part), nullptr) << c.name << " " << part;
        // Colliders only where the rig put them; the body's pieces and joints carry none.
        std::multiset<std::string> colliders;
        // Colliders on the spawned object itself are skipped, as they belong to the character and
        // not to the rig. The names go into a multiset, so a second collider on a part fails the
        // comparison as surely as a stray one on a limb.
        for (auto* col : o.GetAllInChildren<sv::Collider>(true))
            if (&col->object() != &o) colliders.insert(col->object().name());
        const std::multiset<std::string> rig = {"Lower", "Upper",     "Chest", "Neck",
                                                "Head",  "GunHolder", "AIBox"};
        EXPECT_EQ(colliders, rig) << c.name;
        std::set<std::string> bodies;
        for (auto* rb : o.GetAllInChildren<sv::Rigidbody>(true))
            if (&rb->object() != &o) bodies.insert(rb->object().name());
        EXPECT_EQ(bodies, (std::set<std::string>{"Lower", "Upper", "Chest", "Head"})) << c.name;
        // The limbs are the animator's bones, and each is drawn.
        const auto* anim = o.GetInChildren<sv::Animator>();
        ASSERT_NE(anim, nullptr) << c.name;
        // One segment from each of the four limbs is enough: the upper ones on the left, the lower
        // ones on the right.
        for (sv::Bone b : {sv::Bone::LeftUpperArm, sv::Bone::RightLowerArm, sv::Bone::LeftUpperLeg,
                           sv::Bone::RightLowerLeg}) {
            const sv::Transform* bone = anim->BoneTransform(b);
            ASSERT_NE(bone, nullptr) << c.name;
            EXPECT_NE(bone->object().GetInChildren<sv::MeshInstance>(), nullptr)
                << c.name << " " << bone->object().name();
        }
    }
}

TEST_F(CharacterLookTest, TheLegsStrideWithTheDistanceCoveredAndRestWhenStill) {
    content::CharacterPose& pose = Mannequin();
    sv::Transform& root = pose.transform();
    const sv::Transform* hip = pose.limbs.leftHip.get();
    ASSERT_NE(hip, nullptr);
    // Walks the root forward at a steady speed and returns how many degrees the left hip swept
    // between its two extremes. At 1.5 m/s each frame moves it 0.025 m, so 70 frames cover 1.75 m.
    // A negative speed walks it backwards.
    auto swing = [&](float metresPerSecond, int frames) {
        // The limits start reversed and far out, so the first sample replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < frames; ++i) {
            root.SetPosition(root.position() + root.forward() * (metresPerSecond / 60.0f));
            Frames(1);
            lo = std::min(lo, PitchOf(*hip));
            hi = std::max(hi, PitchOf(*hip));
        }
        return hi - lo;
    };
    EXPECT_LT(swing(0, 30), 1.0f) << "standing still";
    // The result is dropped on purpose: these 20 frames take the body from standing into its walk,
    // so the next measurement starts in motion.
    swing(1.5f, 20);  // into the walk
    const float walk = swing(1.5f, 70);
    EXPECT_GT(walk, 30.0f);
    const float run = swing(4.5f, 70);
    EXPECT_GT(run, walk + 10) << "a run swings wider";
    // Backwards, the cycle runs the other way.
    const float before = pose.stridePhase();
    swing(-1.5f, 20);
    // Removing the nearest whole number gives the shorter way round the cycle, so a wrap does not
    // hide the direction. From 0.1 back to 0.9 the difference is 0.8, and 0.8 - 1 = -0.2, still
    // backwards.
    const float back = pose.stridePhase() - before;
    EXPECT_LT(back - std::round(back), 0.0f);
    // A placement across the map is no stride.
    root.SetPosition(root.position() + Vector3(200, 0, 0));
    // Read as movement, 200 m in one frame would be 12000 m/s. A speed below 5 shows the jump was
    // left out.
    Frames(1);
    EXPECT_LT(pose.speed(), 5.0f);
}

TEST_F(CharacterLookTest, ShotReloadHitAndCrouchMoveTheGunTheHandTheTorsoAndTheKnees) {
    sv::Animator* anim = nullptr;
    content::CharacterPose& pose = Mannequin(&anim);
    // Shot, Reload and Hit are all played on layer 1, so it gets full weight before the rest pose
    // is taken.
    anim->SetLayerWeight(1, 1);
    Frames(2);
    const content::CharacterPose::Gun& gun = pose.guns[0];
    const sv::Transform& hand = *pose.limbs.leftHand;
    // The rest values are copies taken before any state plays. The hand is compared in world
    // space, which works because the root stays put in this test.
    const Vector3 handAtRest = hand.position();
    const Vector3 gunAtRest = gun.look->localPosition();
    const sv::Quaternion torsoAtRest = pose.limbs.torso->localRotation();

    anim->Play("Shot", 1, 0.0f);
    // The kick has to show on the very next frame, at least 0.02 back along the gun's local z.
    Frames(1);
    EXPECT_LT(gun.look->localPosition().z, gunAtRest.z - 0.02f) << "the shot kicks the gun back";
    Frames(30);
    EXPECT_NEAR(gun.look->localPosition().z, gunAtRest.z, 1e-4f) << "and it comes back";

    anim->Play("Reload", 1, 0.0f);
    Frames(66);  // about halfway through the 2.2 s reload: the hand at the pouch
    EXPECT_GT(sv::math::Distance(hand.position(), handAtRest), 0.15f);
    // 66 + 90 frames make 2.6 s, which is 0.4 s past the end of the reload.
    Frames(90);
    EXPECT_LT(sv::math::Distance(hand.position(), handAtRest), 0.02f) << "back on the gun";

    anim->Play("Hit", 1, 0.0f);
    Frames(15);
    // The inverse of the rest rotation times the present one is the turn made since rest, so its
    // angle counts a jolt about any axis.
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(torsoAtRest) * pose.limbs.torso->localRotation())), 5.0f);

    // The knee is checked nearly straight first, so the bend a frame later can only come from the
    // crouch.
    EXPECT_LT(PitchOf(*pose.limbs.leftKnee), 5.0f);
    anim->Set("Crouch", true);
    Frames(1);
    EXPECT_GT(PitchOf(*pose.limbs.leftKnee), 20.0f) << "a crouch bends the knees";
}

TEST_F(CharacterLookTest, AHitJoltsTheTorsoOfABodyWithoutAHitState) {
    Arena({0, 0, 30});
    sv::SceneObject& agent = sv::Spawn(content::BasicAgentPrefab(), {0, 0, 0}, sv::math::kIdentity);
    Frames(5);
    const auto* pose = agent.Get<content::CharacterPose>();
    ASSERT_NE(pose, nullptr);
    const sv::Quaternion before = pose->limbs.torso->localRotation();
    // Shoot() takes an NPC, which this agent is not handled as here, so the same hit-box call is
    // written out. The hit lands on "Lower" while the torso is measured, so the jolt has to come
    // from the pose's reaction to damage.
    for (auto* box : agent.GetAllInChildren<sv::squad::HitBox>())
        if (box->object().name() == "Lower") box->ApplyDamage(10, 2.0f, {0, 0, 1}, true);
    Frames(10);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(before) * pose->limbs.torso->localRotation())), 5.0f);
}

TEST_F(CharacterLookTest, ADeadSoldiersBodyFallsInOnePieceWithTheRagDoll) {
    Arena({0, 0, 12});
    NPC& n = Soldier({0, 0, 0});
    // The player stands 12 ahead along +z, the way an unturned soldier faces.
    Frames(20);  // it aims at the player
    const sv::Transform& root = n.transform();
    const sv::Transform* head = root.Find("Hips/Spine/Chest/Neck/Head");
    const sv::Transform* chest = root.Find("Hips/Spine/Chest");
    const sv::Transform* lower = root.Find("Hips/Lower");
    const auto* pose = n.Get<content::CharacterPose>();
    // Each lookup yields null when its path is gone, so all four are checked before the first is
    // used.
    ASSERT_TRUE(head && chest && lower && pose);
    // Upright while aiming: the head over the chest.
    EXPECT_GT(head->position().y, chest->position().y + 0.25f);
    const sv::Transform& hand = *pose->limbs.rightHand;
    const sv::Transform& boot = *pose->limbs.leftKnee->Find("Boot");
    // The height is copied before the shot, because the head transform itself moves with the fall.
    const float headTop = head->position().y;
    Shoot(n, "Head", 250);
    Frames(60);
    ASSERT_TRUE(n.dead());
    EXPECT_TRUE(pose->slack());
    EXPECT_LT(head->position().y, headTop - 0.4f) << "the body falls";
    // Limbs stay on their parts: the hand within an arm of the chest, the boot a leg from the hips.
    EXPECT_LT(sv::math::Distance(hand.position(), chest->position()), 0.75f);
    EXPECT_LT(sv::math::Distance(boot.position(), lower->position()), 0.95f);
    // The drawn head must sit on the rig's head to within a centimetre, or the helmet and face
    // would part from the falling body.
    EXPECT_LT(sv::math::Distance(pose->limbs.headLook->position(), head->position()), 0.01f);
}

TEST_F(CharacterLookTest, TheTeamsDifferInShapeAndLightnessInEitherPalette) {
    Arena({0, 0, 20});
    for (int colourBlind : {0, 1}) {
        // The palette is chosen before the spawns, so both bodies are built under it.
        engine->prefs.SetInt(menus::prefkey::ColorBlindMode, colourBlind);
        sv::SceneObject& green = sv::Spawn(content::SquadSoldierPrefab(1), {-3, 0, 0}, sv::math::kIdentity);
        sv::SceneObject& red = sv::Spawn(content::SquadSoldierPrefab(2), {3, 0, 0}, sv::math::kIdentity);
        // The ribs' material stands for the uniform colour, read in the same way from either team.
        auto uniform = [](sv::SceneObject& o) {
            return o.transform()
                .Find("Model/Hips/Spine/Chest/Torso/Ribs")
                ->object()
                .Get<sv::MeshInstance>()
                ->material()
                ->color;
        };
        const sv::Color g = uniform(green), r = uniform(red);
        // Lightness is compared apart from hue, so the teams can be told apart even where the two
        // hues look alike.
        EXPECT_GT(std::fabs(Luma(g) - Luma(r)), 0.12f) << "told apart by lightness, palette " << colourBlind;
        if (colourBlind) {
            EXPECT_GT(g.b, g.r) << "blue";
            EXPECT_GT(r.r, r.b) << "orange";
            EXPECT_LT(std::fabs(g.g - r.g) + std::fabs(g.r - r.r), 2.0f);
        } else {
            EXPECT_GT(g.g, g.r);
            EXPECT_GT(r.r, r.g);
        }
        // Shapes: green's round helmet and arm bands, red's square crested helmet and straps.
        const std::string head = "Model/Hips/Spine/Chest/Neck/Head/HeadLook/";
        // Arm bands and cross straps are checked both ways, present on one team and absent on the
        // other, so a shape given to both would fail.
        EXPECT_NE(green.transform().Find(head + "RoundHelmet"), nullptr);
        EXPECT_NE(green.transform().Find("Model/Hips/Spine/Chest/Torso/LeftShoulder/LeftBand"), nullptr);
        EXPECT_EQ(green.transform().Find("Model/Hips/Spine/Chest/Torso/CrossStrap"), nullptr);
        EXPECT_NE(red.transform().Find(head + "SquareHelmet"), nullptr);
        EXPECT_NE(red.transform().Find(head + "Crest"), nullptr);
        EXPECT_NE(red.transform().Find("Model/Hips/Spine/Chest/Torso/CrossStrap"), nullptr);
        EXPECT_EQ(red.transform().Find("Model/Hips/Spine/Chest/Torso/LeftShoulder/LeftBand"), nullptr);
        sv::Destroy(green);
        sv::Destroy(red);
        Frames(1);
    }
}

}  // namespace
