// Hands the HUD's controls and the furnished panels to the match manager and binds each
// control to its command.
#include "content/battle/BattleUi.hpp"
#include "content/battle/Hud.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/GameManager.hpp"
#include "match/HUDManager.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"

#include <string_view>

namespace content::battle {

namespace {
bool HasDescendant(const sv::Transform& t, std::string_view name) {
    for (const sv::Transform* c : t.children())
        if (c->object().name() == name || HasDescendant(*c, name)) return true;
    return false;
}
}  // namespace

void FurnishMatchPanels(Hud& hud, GameManager& gm) {
    FurnishPausePanel(gm);
    FurnishMatchSettingsPanel(gm);
    FurnishAirDropRewardPanel(gm);
    FurnishLevelCompletePanel(gm);
    FurnishLevelFailedPanel(gm);

    // The weapon panel stops the match: it always has a way back (its own cancel, or this one).
    if (sv::SceneObject* guns = gm.SelectGunsPanel.get();
        guns && !HasDescendant(guns->transform(), "CloseGuns") && !HasDescendant(guns->transform(), "GunsCancel")) {
        auto& close = MakeButton(guns->transform(), "CloseGuns", "BACK", {0.5f, 0}, {0, 60}, {220, 64});
        SendsCommand(close, "CloseGuns");
    }
    if (auto* b = hud.pauseBtn.get()) SendsCommand(*b, "Pause");
    if (auto* b = hud.aimAssistBtn.get()) SendsCommand(*b, "AimAssistGamePlay");
    if (auto* b = hud.autoShootBtn.get()) SendsCommand(*b, "AutoShootGamePlay");
    if (auto* b = hud.selectGun.get()) SendsCommand(*b, "SelectGun");
    if (auto* b = hud.grenadeBtn.get()) OnPress(*b, [](GameManager& m) { m.throwGernade(); });
    if (auto* b = hud.medkitBtn.get()) OnPress(*b, [](GameManager& m) { m.UseMedKit(); });
    if (auto* b = hud.peekLeft.get()) OnPress(*b, [](GameManager& m) { m.PeekLeft(); });
    if (auto* b = hud.peekRight.get()) OnPress(*b, [](GameManager& m) { m.PeekRight(); });
    if (auto* b = hud.crouch.get()) {
        // The button toggles the kit's crouch; the kit's hook then sets the indicator.
        OnPress(*b, [](GameManager& m) {
            if (sv::Transform* p = m.Player.get())
                if (auto* fps = p->object().Get<sv::FirstPersonController>()) fps->ToggleCrouch();
        });
        gm.CrouhBtn = b->Get<sv::Image>();
    }
    if (auto* a = hud.peekLeft.get()) gm.leftPeekArrow = a->Get<sv::Image>();
    if (auto* a = hud.peekRight.get()) gm.rightPeekArrow = a->Get<sv::Image>();
    for (auto* arrow : {gm.leftPeekArrow.get(), gm.rightPeekArrow.get()})
        if (arrow) arrow->color = gm.peekArrowNormal;

    if (auto* hm = hud.canvas ? hud.canvas->Get<HUDManager>() : nullptr) {
        hm->clipCount = hud.clip;
        hm->weaponName = hud.weaponName;
        if (auto* bar = hud.healthBar.get()) hm->HealthBar = bar->Get<sv::Image>();
    }
}

}  // namespace content::battle
