/*
 * Gives its object a timed spell of protection: enabling swaps the body's materials and raises a
 * flag on the health, and a scheduled call undoes both.
 */
#include "match/ProtectionMaterial.hpp"

#include "platform/kits/squad/SoldierHealth.hpp"
#include "platform/render/Renderer.hpp"

void ProtectionMaterial::OnCreate() {
    Expose("RemoveProtection", &ProtectionMaterial::RemoveProtection);
    if (!health) health = Get<sv::squad::SoldierHealth>();
    // Lists of equal length count as already recorded; otherwise they are rebuilt with null for a
    // missing renderer, so indexes match.
    if (orgMat.size() != mesh.size()) {
        orgMat.clear();
        for (const auto& r : mesh) orgMat.push_back(r ? r->material() : nullptr);
    }
}

void ProtectionMaterial::OnEnabled() {
    if (ProtectoinMat)
        for (const auto& r : mesh)
            if (sv::Renderer* m = r.get()) m->SetMaterial(ProtectoinMat);
    if (auto* h = health.get()) h->isProtectionActive = true;
    Schedule("RemoveProtection", protetctionTime);
}

void ProtectionMaterial::RemoveProtection() {
    if (auto* h = health.get()) h->isProtectionActive = false;
    for (size_t i = 0; i < mesh.size() && i < orgMat.size(); ++i)
        if (sv::Renderer* m = mesh[i].get(); m && orgMat[i]) m->SetMaterial(orgMat[i]);
}
