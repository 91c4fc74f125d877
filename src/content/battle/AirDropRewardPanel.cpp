// The supply crate's reward panel: what the crate held (coins, a medkit or grenades) and the
// button that collects it. The crate itself sets the picture, the amount and the button.
#include "content/battle/BattleUi.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/GameManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {

void FurnishAirDropRewardPanel(GameManager& gm) {
    sv::SceneObject* panel = gm.RewardPanel.get();
    if (!panel) return;
    if (auto* bg = panel->Get<sv::Image>()) bg->color = {0.02f, 0.03f, 0.05f, 0.78f};
    // Content (child 1): 0 heading, 1 the crate, 2 the line under it, 3 to 5 one picture per kind
    // of reward (its first child the amount), 6 the collect button.
    sv::Transform& content = panel->transform().GetChild(1)->object().transform();
    Place(*content.object().Get<sv::UiRect>(), {0.5f, 0.5f}, {0, -10}, {560, 480});
    auto& card = content.object().AddComponent<sv::Image>();
    card.sprite = "panel";
    card.color = {0.16f, 0.2f, 0.16f, 0.92f};
    card.catchesPointer = false;
    MakeText(content, "Heading", "YOU FOUND", 26, {0.5f, 1}, {0, -36}, {500, 40});
    auto& crate =
        MakeImage(content, "Crate", "frame", {0.75f, 0.6f, 0.35f, 1}, {0.5f, 1}, {0, -80}, {90, 70});
    crate.Get<sv::Image>()->catchesPointer = false;
    MakeText(content, "Line", "A supply crate", 20, {0.5f, 1}, {0, -158}, {500, 30});
    const struct {
        const char* name;
        const char* sprite;
        sv::Color color;
    } kinds[] = {{"Coins", "coin", {1.0f, 0.82f, 0.2f, 1}},
                 {"Medkit", "medkit", {0.95f, 0.25f, 0.25f, 1}},
                 {"Grenades", "grenade", {0.55f, 0.7f, 0.35f, 1}}};
    for (const auto& k : kinds) {
        auto& picture = MakeImage(content, k.name, k.sprite, k.color, {0.5f, 0.5f}, {0, 10}, {96, 96});
        picture.Get<sv::Image>()->catchesPointer = false;
        MakeText(picture.transform(), "Amount", "", 34, {0.5f, 0}, {0, -56}, {500, 50});
        picture.SetActive(false);
    }
    auto& collect = MakeButton(content, "CollectReward", "COLLECT", {0.5f, 0}, {0, 40}, {240, 64});
    if (auto* img = collect.Get<sv::Image>()) img->color = {0.85f, 0.55f, 0.1f, 0.95f};
}

}  // namespace content::battle
