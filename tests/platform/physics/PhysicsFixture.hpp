/*
 * Builds small physics scenes, advances them by whole fixed steps and records which reports an
 * object receives. Tests place static boxes and dynamic balls through the fixture, add a probe to
 * an object of interest, run the steps and then read the probe's counters. The counters only grow,
 * so a test that checks in stages has to compare with earlier values or reset them.
 */
#pragma once
// Small scenes for the physics tests: boxes, spheres and bodies placed in code.
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/TestWorld.hpp"

namespace svtest {

class PhysicsTest : public TestWorld {
  protected:
    // No Rigidbody is added here, unlike in Ball, so a box stays where it is put.
    sv::SceneObject& Box(const std::string& name, const sv::Vector3& pos, const sv::Vector3& size,
                         int layer = 0, bool trigger = false) {
        sv::SceneObject& o = sv::CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(pos);
        auto& c = o.AddComponent<sv::BoxCollider>(size);
        c.SetTrigger(trigger);
        return o;
    }
    sv::SceneObject& Ball(const std::string& name, const sv::Vector3& pos, float radius, float mass = 1) {
        sv::SceneObject& o = sv::CreateObject(name);
        o.transform().SetPosition(pos);
        o.AddComponent<sv::SphereCollider>(radius);
        o.AddComponent<sv::Rigidbody>().SetMass(mass);
        return o;
    }
    // The box is 1 m thick and centred half a metre lower, so y is the height of its top.
    sv::SceneObject& Floor(float y = 0) { return Box("Floor", {0, y - 0.5f, 0}, {40, 1, 40}); }
    // Runs whole physics steps (frames of 1/60 s until that many fixed steps have passed).
    void Steps(int n) {
        // Counts fixed steps, not frames, since a frame need not contain exactly one. The loop
        // ends only if time advances, so it must not be called while paused.
        auto& sys = sv::Physics::System();
        const uint64_t target = sys.stepCount() + static_cast<uint64_t>(n);
        while (sys.stepCount() < target) engine->Step();
    }
};

// Counts the reports a component hears.
struct Probe : sv::Component {
    int triggerBegin = 0, triggerStay = 0, triggerEnd = 0;
    int contactBegin = 0, contactStay = 0, contactEnd = 0;
    sv::Contact lastBegin;
    std::string lastOther;
    // Optional hook, run after the counters and the last contact are updated, so it sees the
    // current report.
    std::function<void(Probe&)> onContactBegin;
    void OnTriggerBegin(sv::Collider& other) override {
        ++triggerBegin;
        lastOther = other.object().name();
    }
    void OnTriggerStay(sv::Collider&) override { ++triggerStay; }
    void OnTriggerEnd(sv::Collider& other) override {
        ++triggerEnd;
        lastOther = other.object().name();
    }
    void OnContactBegin(const sv::Contact& c) override {
        ++contactBegin;
        lastBegin = c;
        // A contact may come without a collider; lastOther then keeps the name from an earlier
        // report.
        if (c.collider()) lastOther = c.collider()->object().name();
        if (onContactBegin) onContactBegin(*this);
    }
    void OnContactStay(const sv::Contact&) override { ++contactStay; }
    void OnContactEnd(const sv::Contact&) override { ++contactEnd; }
};

}  // namespace svtest
