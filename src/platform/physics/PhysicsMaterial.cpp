/*
 * Builds immutable surface materials handed out by shared pointer, and keeps the built-in ones in
 * a table that is filled on the first lookup by name.
 */
#include "platform/physics/PhysicsMaterial.hpp"

#include <algorithm>
#include <vector>

namespace sv {

namespace {
const std::vector<PhysicsMaterialRef>& Library() {
    static const std::vector<PhysicsMaterialRef> lib = {
        PhysicsMaterial::Create("Wood", 0.5f, 0.1f),
        PhysicsMaterial::Create("Sand", 0.9f, 0.0f),
        PhysicsMaterial::Create("Stone", 0.7f, 0.05f),
        PhysicsMaterial::Create("Metal", 0.35f, 0.15f),
    };
    return lib;
}
}  // namespace

// Out-of-range input is pulled in, not rejected: friction -0.2 becomes 0 but has no upper limit,
// while bounciness 1.5 becomes 1.
PhysicsMaterial::PhysicsMaterial(std::string name, float friction, float bounciness)
    : name_(std::move(name)),
      friction_(std::max(friction, 0.0f)),
      bounciness_(std::clamp(bounciness, 0.0f, 1.0f)) {}

PhysicsMaterialRef PhysicsMaterial::Create(std::string name, float friction, float bounciness) {
    return std::make_shared<const PhysicsMaterial>(std::move(name), friction, bounciness);
}

PhysicsMaterialRef PhysicsMaterial::Find(std::string_view name) {
    // The match is exact and case-sensitive, so "wood" finds nothing.
    for (auto& m : Library())
        if (m->name() == name) return m;
    return nullptr;
}

}  // namespace sv
