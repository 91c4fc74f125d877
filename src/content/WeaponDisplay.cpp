#include "content/WeaponDisplay.hpp"

#include <algorithm>

#include "content/art/WeaponSkins.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/StoreWidgets.hpp"
#include "menus/WeaponStatsUI.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content {

void FillWeaponStats(WeaponStatsUI& s, const WeaponRecord& r, const WeaponOffer& offer) {
    s.weaponName = r.displayName;
    s.weaponType = offer.type;
    s.weaponTypeIconNum = offer.icon;
    const int shot = r.attack == AttackType::Physics ? r.projectile.damage : r.damage * std::max(1, r.rays);
    s.Damage = std::clamp(shot, 1, 100);
    s.ClipSize = std::clamp(r.magazine, 1, 100);
    // 0.06 s between shots is the fastest weapon of the table.
    s.FireRate = std::clamp(0.06f / std::max(r.delay, 0.01f), 0.03f, 1.0f);
    const float reload =
        r.reloadType == ReloadType::Default ? r.reloadTime : r.startTime + r.iterationTime * 4;
    s.RefillTime = std::clamp(reload / 4.0f, 0.05f, 1.0f);
}

namespace {
void Box(sv::Transform& parent, const char* name, sv::Vector3 at, sv::Vector3 size,
         const std::shared_ptr<sv::Material>& mat, int layer, const char* mesh = "Cube") {
    auto& o = sv::CreateObject(name, &parent);
    o.SetLayer(layer);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(size);
    o.AddComponent<sv::MeshInstance>(mesh, mat);
}
}  // namespace

sv::SceneObject& BuildWeaponModel(sv::Transform& parent, const WeaponRecord& r, int layer) {
    auto& root = sv::CreateObject(r.object + "_Model", &parent);
    root.SetLayer(layer);
    sv::Transform& t = root.transform();
    auto body = art::WeaponBodyMaterial(r.number);
    const bool pistol = r.number < WeaponTable::kPistols;
    const bool launcher = r.attack == AttackType::Physics;
    const bool scoped = r.object.find("niper") != std::string::npos;
    const float length = pistol ? 0.34f : launcher ? 1.1f : r.magazine >= 100 ? 1.0f : 0.85f;
    if (launcher) {
        Box(t, "Tube", {0, 0, 0}, {0.16f, length * 0.5f, 0.16f}, body, layer, "Cylinder");
        root.transform().GetChild(0)->SetLocalRotation(sv::math::Euler(90, 0, 0));
        Box(t, "Grip", {0, -0.12f, -0.05f}, {0.05f, 0.14f, 0.06f}, body, layer);
        Box(t, "Sight", {0.09f, 0.06f, 0.1f}, {0.04f, 0.06f, 0.12f}, body, layer);
        return root;
    }
    Box(t, "Receiver", {0, 0, 0}, {0.07f, 0.12f, length * 0.5f}, body, layer);
    auto& barrel = sv::CreateObject("Barrel", &t);
    barrel.SetLayer(layer);
    barrel.transform().SetLocalPosition({0, 0.02f, length * 0.45f});
    barrel.transform().SetLocalRotation(sv::math::Euler(90, 0, 0));
    barrel.transform().SetLocalScale({0.03f, length * 0.2f, 0.03f});
    barrel.AddComponent<sv::MeshInstance>("Cylinder", body);
    Box(t, "Grip", {0, -0.11f, pistol ? -0.06f : -0.02f}, {0.05f, 0.14f, 0.06f}, body, layer);
    if (!pistol) {
        Box(t, "Magazine", {0, -0.13f, length * 0.12f}, {0.045f, 0.16f, 0.07f}, body, layer);
        Box(t, "Stock", {0, -0.02f, -length * 0.34f}, {0.06f, 0.11f, length * 0.2f}, body, layer);
    }
    if (scoped) {
        auto& scope = sv::CreateObject("Scope", &t);
        scope.SetLayer(layer);
        scope.transform().SetLocalPosition({0, 0.11f, 0.02f});
        scope.transform().SetLocalRotation(sv::math::Euler(90, 0, 0));
        scope.transform().SetLocalScale({0.045f, 0.14f, 0.045f});
        scope.AddComponent<sv::MeshInstance>("Cylinder", art::WeaponScopeMaterial(r.number));
    }
    return root;
}

void FillSkins(Rotator& v, const WeaponRecord& r, const WeaponOffer& offer) {
    art::PaintWeaponSkins();
    const bool scoped = r.object.find("niper") != std::string::npos;
    v.Skins.clear();
    v.scopeSkins.clear();
    v.SkinPrice.clear();
    for (const SkinOffer& s : offer.skins) {
        v.Skins.push_back(art::SkinBaseTexture(s.look));
        v.Skins.push_back(art::SkinGlossTexture(s.look));
        // A scope keeps the black of optics except on metal finishes, which cover it too.
        const bool metal = s.look == "gold" || s.look == "chrome";
        if (scoped) {
            v.scopeSkins.push_back(art::SkinBaseTexture(metal ? s.look : "carbon"));
            v.scopeSkins.push_back(art::SkinGlossTexture(metal ? s.look : "carbon"));
        }
        v.SkinPrice.push_back(s.price);
    }
    v.weaponMat = art::WeaponBodyMaterial(r.number);
    v.scopeMat = art::WeaponScopeMaterial(r.number);
}

void ApplyEquippedFinishes(const StoreTable& store, const WeaponTable& weapons) {
    for (const WeaponOffer& o : store.weapons) {
        if (static_cast<size_t>(o.number) >= weapons.weapons.size()) continue;
        auto& host = sv::CreateObject("FinishApplier");
        auto& v = host.AddComponent<Rotator>();
        FillSkins(v, weapons.Number(o.number), o);
        int s = sv::Preferences().GetInt(menus::prefkey::WeaponSkin(o.number));
        if (s < 0 || s >= v.skinCount()) s = 0;
        v.ApplySkin(s);
        sv::Destroy(host);
    }
}

}  // namespace content
