#include "menus/GunSelection.hpp"

void GunSelection::OnCreate() {
    if (!instance) instance = this;
}

void GunSelection::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void GunSelection::DoneBtn() {
    if (selectGun) selectGun(selectedGunsNum[1]);
}
