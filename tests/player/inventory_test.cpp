// The player's inventory: selecting by key, dropping, adding to full groups, and picking up
// weapons lying in the world.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Text.hpp"
#include "player/InputController.hpp"
#include "player/PickupWeapon.hpp"
#include "player/PlayerInventory.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::KeyCode;

// Builds the hierarchy the inventory works on: player, main camera, weapon camera. Weapon objects
// are children of the weapon camera, and their order there decides lookups by index.
class InventoryTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto& c = sv::Input().CreateConfiguration("Game");
        c.CreateRemoteButton("DropWeapon");
        c.CreateRemoteButton("Action_1");
        sv::Input().SetConfiguration(sv::PlayerID::One, "Game");
        sv::CreateObject("Input").AddComponent<StandaloneController>();
        auto& p = sv::CreateObject("Player");
        p.SetTag("Player");
        auto& cam = sv::CreateObject("MainCamera", &p.transform());
        cam.transform().SetLocalPosition({0, 1.6f, 0});
        auto& wc = sv::CreateObject("WeaponCamera", &cam.transform());
        inv = &p.AddComponent<PlayerInventory>();
        inv->fpsCamera = &wc.transform();
        player = &p;
    }
    // A weapon object under the camera, and its record.
    WeaponPtr Weapon(const std::string& name, const std::string& group, bool shown = false) {
        // The leading colons are needed because inside this class the plain name Weapon means the
        // helper function, not the record type.
        auto w = std::make_shared<::Weapon>();
        w->displayName = name;
        w->group = group;
        // The spawned copy is found later as the name plus "Drop(Clone)". Gravity is off so that
        // falling does not disturb the check of where the drop appears.
        w->drop = sv::Prefab{name + "Drop", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& o) {
                                 o.AddComponent<sv::Rigidbody>().SetUseGravity(false);
                                 o.AddComponent<sv::BoxCollider>(sv::Vector3(0.1f));
                             }};
        auto& obj = sv::CreateObject(name, inv->fpsCamera.get());
        obj.SetTag("Weapon");
        // This component ties the scene object to its record, which is how a lookup by the
        // record's id can arrive at this object.
        obj.AddComponent<WeaponIdentifier>().weapon = w;
        obj.SetActive(shown);
        return w;
    }
    // Groups are stored in call order, so the first call fills Slots(0) and the second Slots(1).
    void Group(const std::string& name, std::vector<WeaponCompartment> slots) {
        inv->inventoryGroups.push_back({name, std::move(slots)});
    }
    // An object that cannot be found counts as not shown.
    bool Shown(const WeaponPtr& w) {
        sv::Transform* t = inv->GetWeapon(w->id);
        return t && t->object().activeSelf();
    }
    // Runs one frame so that the tap is handled before the test goes on. Later frame counts have
    // to include it.
    void Tap(const char* button) {
        sv::Input().scripted().Tap(button);
        Frames(1);
    }
    // The reference points into inventoryGroups, so adding another group afterwards may invalidate
    // it.
    std::vector<WeaponCompartment>& Slots(int g = 0) {
        return inv->inventoryGroups[static_cast<size_t>(g)].weaponCompartment;
    }

    PlayerInventory* inv = nullptr;
    sv::SceneObject* player = nullptr;
};

// At 60 frames a second the firing hold of 0.1 s is 6 frames and the swap delay of 0.3 s is 18.
// The checks fall after 1, 7 and 19 frames: hold on, hold off with the rifle still up, then the
// smg in its place.
TEST_F(InventoryTest, KeySelectsTheSlotsWeapon) {
    auto rifle = Weapon("Rifle", "Primary", true);
    auto smg = Weapon("Smg", "Primary");
    Group("Primary", {{rifle, KeyCode::Alpha1}, {smg, KeyCode::Alpha2}, {nullptr, KeyCode::Alpha3}});
    Frames(1);
    sv::Input().scripted().TapKey(KeyCode::Alpha3);  // an empty slot: nothing
    // Half a second is longer than the swap delay, so a selection wrongly started by the empty
    // slot would have shown itself.
    Frames(30);
    EXPECT_FALSE(inv->isSelect);
    EXPECT_TRUE(Shown(rifle));

    sv::Input().scripted().TapKey(KeyCode::Alpha2);
    Frames(1);
    EXPECT_TRUE(inv->isSelect) << "firing holds still at first";
    Frames(6);
    EXPECT_FALSE(inv->isSelect) << "...but only for 0.1 s";
    EXPECT_TRUE(Shown(rifle));
    Frames(12);
    EXPECT_FALSE(Shown(rifle));
    EXPECT_TRUE(Shown(smg));
    EXPECT_EQ(inv->GetActiveWeapon(), inv->GetWeapon(smg->id));
}

// The children are A, B and NotAWeapon at indices 0, 1 and 2. A lookup by index returns a child
// whether or not it is a weapon, and an index outside the range or an unknown id gives null.
TEST_F(InventoryTest, LookupsByIdIndexAndHand) {
    auto a = Weapon("A", "G", true);
    auto b = Weapon("B", "G", true);
    sv::CreateObject("NotAWeapon", inv->fpsCamera.get());
    EXPECT_EQ(&inv->GetActiveWeapon()->object(), &inv->GetWeapon(a->id)->object()) << "the lower child wins";
    EXPECT_EQ(inv->GetWeapon(2)->object().name(), "NotAWeapon");
    EXPECT_EQ(inv->GetWeapon(3), nullptr);
    EXPECT_EQ(inv->GetWeapon(-1), nullptr);
    EXPECT_EQ(inv->GetWeapon(std::string("nope")), nullptr);
    // Activating one weapon hides the other, so at this point a single weapon is in hand.
    inv->ActivateWeapon(b->id);
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(b));
    inv->DeactivateWeapon(b->id);
    EXPECT_EQ(inv->GetActiveWeapon(), nullptr);
    // A weapon is shown again first, so that hiding them all has something to do.
    inv->ActivateWeapon(a->id);
    inv->DeactivateAllWeapons();
    EXPECT_EQ(inv->GetActiveWeapon(), nullptr);
}

// A drop works in two stages. The slot is emptied at once, while the object in hand is hidden and
// its drop spawned after the delay.
TEST_F(InventoryTest, DropThrowsTheWeaponInHand) {
    auto rifle = Weapon("Rifle", "Primary", true);
    Group("Primary", {{rifle, KeyCode::Alpha1}});
    Frames(1);
    Tap("DropWeapon");
    EXPECT_EQ(Slots()[0].weapon, nullptr);
    EXPECT_EQ(Slots()[0].key, KeyCode::Alpha1) << "the slot keeps its key";
    EXPECT_TRUE(inv->isSelect);
    EXPECT_TRUE(Shown(rifle)) << "thrown 0.3 s later";
    // The tap already ran one frame, so this makes 19, just past the 18 frames of the delay.
    Frames(18);
    EXPECT_FALSE(Shown(rifle));
    sv::SceneObject* drop = world().Find("RifleDrop(Clone)");
    ASSERT_NE(drop, nullptr);
    const sv::Transform& cam = *inv->fpsCamera.get();
    // The drop appears one unit in front of the camera; the tolerance leaves room for the little
    // it may have flown since.
    EXPECT_NEAR(sv::math::Distance(drop->transform().position(), cam.position() + cam.forward()), 0, 0.05f);
    // A positive dot product asks for motion away from the player without fixing the speed.
    EXPECT_GT(glm::dot(drop->Get<sv::Rigidbody>()->velocity(), cam.forward()), 0);
    EXPECT_TRUE(inv->isSelect) << "until the next selection";
}

// Two cases with nothing to drop: a weapon in hand that no slot holds, and empty hands. The empty
// slot in the group must not be taken for a match in either.
TEST_F(InventoryTest, DropWithNothingToDropDoesNothing) {
    auto loose = Weapon("Loose", "Nowhere", true);  // in hand but in no slot
    Group("Primary", {{nullptr, KeyCode::Alpha1}});
    Frames(1);
    Tap("DropWeapon");
    Frames(30);
    EXPECT_TRUE(Shown(loose));
    // A refused drop must not leave the firing hold on, since no selection follows that would
    // release it.
    EXPECT_FALSE(inv->isSelect);
    inv->DeactivateAllWeapons();
    Tap("DropWeapon");
    Frames(30);
    EXPECT_EQ(world().Find("LooseDrop(Clone)"), nullptr);
}

// The pistol goes into the free slot of its own group. Primary is full and A, which belongs to it,
// is in hand, so C takes A's slot and key while B stays where it is.
TEST_F(InventoryTest, AddingToAFullGroupSwapsTheWeaponInHand) {
    auto a = Weapon("A", "Primary", true);
    auto b = Weapon("B", "Primary");
    auto c = Weapon("C", "Primary");
    auto pistol = Weapon("Pistol", "Backup");
    Group("Primary", {{a, KeyCode::Alpha1}, {b, KeyCode::Alpha2}});
    Group("Backup", {{nullptr, KeyCode::Alpha3}});
    inv->AddWeapon(pistol);
    EXPECT_EQ(Slots(1)[0].weapon, pistol) << "a free slot takes it";
    inv->AddWeapon(c);
    EXPECT_EQ(Slots(0)[0].weapon, c);
    EXPECT_EQ(Slots(0)[0].key, KeyCode::Alpha1);
    EXPECT_EQ(Slots(0)[1].weapon, b);
    // AddWeapon is called directly, without the frame a tap would run, so all 19 frames are waited
    // here.
    Frames(19);
    EXPECT_FALSE(Shown(a));
    EXPECT_NE(world().Find("ADrop(Clone)"), nullptr);
}

// The weapon in hand belongs to another group and cannot give up its slot to C. The last Primary
// slot, index 1, is used instead, so B is thrown out though it was not in hand.
TEST_F(InventoryTest, AddingToAFullGroupWhileHoldingAnotherGroupsWeapon) {
    auto a = Weapon("A", "Primary");
    auto b = Weapon("B", "Primary");
    auto c = Weapon("C", "Primary");
    auto pistol = Weapon("Pistol", "Backup", true);
    Group("Primary", {{a, KeyCode::Alpha1}, {b, KeyCode::Alpha2}});
    Group("Backup", {{pistol, KeyCode::Alpha3}});
    inv->AddWeapon(c);
    EXPECT_EQ(Slots(0)[1].weapon, c) << "the group's last slot takes it";
    EXPECT_EQ(Slots(1)[0].weapon, pistol) << "the pistol keeps its slot";
    Frames(19);
    EXPECT_TRUE(Shown(pistol));
    EXPECT_NE(world().Find("BDrop(Clone)"), nullptr) << "the weapon that lost its slot is thrown out";
    EXPECT_EQ(world().Find("PistolDrop(Clone)"), nullptr);
}

// With no weapon in hand there is nothing to swap, so a full group refuses the newcomer and keeps
// what it has.
TEST_F(InventoryTest, FullGroupWithEmptyHandsTakesNothing) {
    auto a = Weapon("A", "Primary");
    auto c = Weapon("C", "Primary");
    Group("Primary", {{a, KeyCode::Alpha1}});
    inv->AddWeapon(c);
    EXPECT_EQ(Slots()[0].weapon, a);
    EXPECT_FALSE(inv->Holds(c));
}

// No group is set up, so putting a weapon away does not depend on it having a slot. Unlike a
// selection by key, which releases the firing hold after 0.1 s, this leaves it on.
TEST_F(InventoryTest, PutAwayHidesTheWeaponAndHoldsStill) {
    auto a = Weapon("A", "Primary", true);
    inv->DeactivateActiveWeapon();
    EXPECT_TRUE(inv->isSelect);
    Frames(19);
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(inv->isSelect);
}

// Adds a prompt panel and a pickup to the inventory fixture. A weapon that can be picked up has
// two objects sharing one record: the one lying in the world and the hidden one under the camera.
class PickupTest : public InventoryTest {
  protected:
    // A weapon lying in the world that stands for the record w.
    sv::SceneObject& Lying(const WeaponPtr& w, const sv::Vector3& at) {
        auto& obj = sv::CreateObject("Lying" + w->displayName);
        obj.SetTag("Weapon");
        obj.transform().SetPosition(at);
        obj.AddComponent<sv::BoxCollider>(sv::Vector3(0.6f, 0.2f, 0.2f));
        // Sharing the record lets the pickup hand the inventory something it can find again under
        // the camera.
        obj.AddComponent<WeaponIdentifier>().weapon = w;
        return obj;
    }
    void SetUp() override {
        // The base has to run first, since the pickup needs its player and inventory.
        InventoryTest::SetUp();
        auto& panelObj = sv::CreateObject("PickupPanel");
        panelObj.SetActive(false);
        text = &sv::CreateObject("Text", &panelObj.transform()).AddComponent<sv::Text>();
        pickup = std::make_shared<PickupWeapon>();
        pickup->radius = 2;
        pickup->panel = &panelObj;
        pickup->textMessage = text;
        pickup->prefixMessage = "Pick up ";
        // The controller owns the pickup and runs it on every update.
        auto& fps = player->AddComponent<sv::FirstPersonController>();
        // Init comes before the callback is set, so Handler cannot run without its player and
        // inventory.
        pickup->Init(&player->transform(), inv);
        // The callback holds its own shared pointer, which keeps the pickup alive for as long as
        // the controller may call it.
        fps.onUpdate = [p = pickup] { p->Handler(); };
        panel = &panelObj;
    }
    std::shared_ptr<PickupWeapon> pickup;
    sv::Text* text = nullptr;
    sv::SceneObject* panel = nullptr;
};

// Follows one pickup through: the prompt names the weapon, the tap fills the free second slot and
// closes the panel, the lying object is gone a frame later, and the new weapon replaces the rifle
// once the delay has passed.
TEST_F(PickupTest, PromptsAndPicksUp) {
    auto held = Weapon("Rifle", "Primary", true);
    auto record = Weapon("Shotgun", "Primary");  // its object under the camera
    Group("Primary", {{held, KeyCode::Alpha1}, {nullptr, KeyCode::Alpha2}});
    auto& lying = Lying(record, {1, 0.5f, 0});
    Frames(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text(), "Pick up Shotgun");
    // The reference turns false when the object is destroyed, whereas using the plain C++
    // reference after that would be invalid.
    sv::Ref<sv::SceneObject> ref(&lying);
    Tap("Action_1");
    EXPECT_EQ(Slots()[1].weapon, record);
    EXPECT_FALSE(panel->activeSelf());
    Frames(1);
    EXPECT_FALSE(ref) << "taken out of the world";
    Frames(18);
    EXPECT_TRUE(Shown(record));
    EXPECT_FALSE(Shown(held));
}

// The reach is 2. At x = 1.5 the weapon is inside it. At 2.3 its box, 0.6 wide, still begins at x
// = 2.0, but its centre is too far away, and the centre decides.
TEST_F(PickupTest, PromptGoesWhenTheWeaponIsOutOfReach) {
    auto record = Weapon("Shotgun", "Primary");
    Group("Primary", {{nullptr, KeyCode::Alpha1}});
    auto& lying = Lying(record, {1.5f, 0.5f, 0});
    Frames(2);
    EXPECT_TRUE(panel->activeSelf());
    lying.transform().SetPosition({2.3f, 0.5f, 0});  // still touching the sphere, its centre beyond
    // The transform was moved by hand, so physics must be told before the next search uses the
    // colliders.
    sv::Physics::SyncTransforms();
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(text->text(), "");
    // The remembered weapon has to go together with the prompt, or a later tap could still refer
    // to it.
    EXPECT_FALSE(pickup->weaponID);
}

// The lying object may be removed from the world only when the inventory has taken the weapon;
// otherwise the player would lose it.
TEST_F(PickupTest, NothingIsTakenThatTheInventoryCannotHold) {
    auto record = Weapon("Shotgun", "Primary");
    auto& lying = Lying(record, {1, 0.5f, 0});  // no groups at all
    sv::Ref<sv::SceneObject> ref(&lying);
    Frames(2);
    Tap("Action_1");
    Frames(30);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(Shown(record));
}

}  // namespace
