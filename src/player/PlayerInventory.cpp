#include "player/PlayerInventory.hpp"

sv::Transform* PlayerInventory::GetActiveWeapon() const {
    sv::Transform* cam = fpsCamera.get();
    if (!cam) return nullptr;
    for (sv::Transform* child : cam->children())
        if (child->object().CompareTag("Weapon") && child->object().activeSelf()) return child;
    return nullptr;
}
