#include "match/Crosshair.hpp"

void Crosshair::ActiveCrossHair() {
    active = true;
    for (auto& p : pieces)
        if (auto* o = p.get()) o->SetActive(true);
}

void Crosshair::DeActiveCrossHair() {
    active = false;
    for (auto& p : pieces)
        if (auto* o = p.get()) o->SetActive(false);
}
