#include "content/WeaponDisplay.hpp"

#include <algorithm>

#include "content/art/WeaponIcons.hpp"
#include "content/art/WeaponModels.hpp"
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

sv::SceneObject& BuildWeaponModel(sv::Transform& parent, const WeaponRecord& r, int layer) {
    auto& root = sv::CreateObject(r.object + "_Model", &parent);
    root.SetLayer(layer);
    // The parts hang about the model's middle, so that a turning display turns it in place,
    // and every long gun fills the display alike (a handgun or a grenade at half that).
    const art::WeaponShape shape = art::ShapeOf(r);
    const bool small = shape == art::WeaponShape::Pistol || shape == art::WeaponShape::Revolver ||
                       shape == art::WeaponShape::Grenade;
    const float scale = (small ? 0.5f : 1.0f) / std::max(art::ModelLength(r), 0.05f);
    auto& body = sv::CreateObject("Body", &root.transform());
    body.SetLayer(layer);
    body.transform().SetLocalPosition({0, 0, -art::ModelCentreZ(r) * scale});
    body.transform().SetLocalScale(sv::Vector3(scale));
    art::BuildWeaponParts(body.transform(), r, layer);
    art::BuildWeaponScope(body.transform(), r, layer);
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
    // The cards' picture: the model's side in that finish, painted when first shown.
    std::vector<std::string> looks;
    for (const SkinOffer& s : offer.skins) looks.push_back(s.look);
    v.skinPicture = [r, looks](int s) {
        return s >= 0 && static_cast<size_t>(s) < looks.size()
                   ? art::WeaponIcon(r, looks[static_cast<size_t>(s)])
                   : std::string();
    };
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
