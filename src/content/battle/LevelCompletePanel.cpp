// The complete panel: the mission, its stars, the tallies of the match, the experience bar,
// the total reward with the offer to double it, and the level-up announcement.
#include "content/art/GameAudio.hpp"
#include "content/battle/BattleUi.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/AnimationEventHandler.hpp"
#include "match/GameManager.hpp"
#include "match/OnLevelFinish.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {

using sv::Vector2;

// As a const at namespace scope this stays private to this file, so the failed panel writes the
// same four numbers out for its own gold.
const sv::Color kGold{1.0f, 0.78f, 0.2f, 1};

// Builds one tally line, 640 by 40, hung from the top centre of the parent. The row object stays
// active while its label, count and score start hidden, so whoever reveals the row has to activate
// its children. The texts go back through `count` and `score`, and a null pointer there means that
// text isn't made. The failed panel's file declares this function by hand, so a change to the
// parameters must be made in both places.
sv::SceneObject& ResultRow(sv::Transform& parent, const char* name, const char* label, float y,
                           sv::Ref<sv::SceneObject>* count, sv::Ref<sv::SceneObject>* score) {
    auto& row = sv::CreateRect(name, parent, {640, 40});
    Place(row, {0.5f, 1}, {0, y}, {640, 40});
    sv::Transform& t = row.object().transform();
    auto& l = MakeText(t, "Label", label, 24, {0, 0.5f}, {40, 0}, {260, 40}, sv::TextAlign::MiddleLeft);
    l.SetActive(false);
    if (count) {
        *count = &MakeText(t, "Count", "", 24, {0.5f, 0.5f}, {50, 0}, {120, 40});
        (*count)->SetActive(false);
    }
    if (score) {
        *score = &MakeText(t, "Score", "0", 26, {1, 0.5f}, {-40, 0}, {180, 40}, sv::TextAlign::MiddleRight);
        (*score)->Get<sv::Text>()->color = kGold;
        (*score)->SetActive(false);
    }
    return row.object();
}

// Returns the amount, not a row around it. The caption is a child of the amount, so one SetActive
// on the returned object shows or hides both, and moving the amount moves the caption with it. It
// is handed back hidden. LevelFailedPanel.cpp declares this one by hand too.
sv::SceneObject& TotalRewardText(sv::Transform& parent, float y) {
    auto& total =
        MakeText(parent, "TotalReward", "0", 36, {0.5f, 1}, {150, y}, {240, 48}, sv::TextAlign::MiddleRight);
    total.Get<sv::Text>()->color = kGold;
    total.Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    MakeText(total.transform(), "Label", "TOTAL REWARD", 26, {0, 0.5f}, {-180, 0}, {300, 48},
             sv::TextAlign::MiddleLeft);
    total.SetActive(false);
    return total;
}

// Fills the bare complete panel and stores what it makes in two places: OnLevelFinish gets the
// texts and rows of the results, GameManager gets the parts it drives itself. Does nothing when
// the panel isn't set. It has to run after the leaving buttons are on the panel, because the
// announcement at the end is raised above the children present at that moment.
void FurnishLevelCompletePanel(GameManager& gm) {
    sv::SceneObject* panel = gm.CompletePanel.get();
    if (!panel) return;
    sv::Transform& p = panel->transform();
    auto& results = panel->AddComponent<OnLevelFinish>();
    // Tells this results component apart from the one on the failed panel, which sets false.
    results.compPanel = true;
    results.MissionNum = &MakeText(p, "MissionNum", "", 24, {0.5f, 1}, {0, -146}, {500, 34});
    results.MissionNum->Get<sv::Text>()->color = kGold;

    // The stars: dim places for all three, the first always earned, star2 and star3 as won.
    auto& stars = sv::CreateRect("CompilationStats", p, {260, 70});
    Place(stars, {0.5f, 1}, {0, -186}, {260, 70});
    // The places sit at x = -80, 0 and 80 for i = 0, 1 and 2, the same spots and size the real
    // stars get below, so each star exactly covers its dim place.
    for (int i = 0; i < 3; ++i) {
        auto& place =
            MakeImage(stars.object().transform(), ("Place" + std::to_string(i + 1)).c_str(), "star",
                      {1, 1, 1, 0.15f}, {0.5f, 0.5f}, {-80.0f + 80.0f * static_cast<float>(i), 0}, {64, 64});
        place.Get<sv::Image>()->catchesPointer = false;
    }
    auto& star1 = MakeImage(stars.object().transform(), "Star1", "star", sv::Color::Yellow(), {0.5f, 0.5f},
                            {-80, 0}, {64, 64});
    star1.Get<sv::Image>()->catchesPointer = false;
    // Stars two and three already exist and belong to the manager, so they are moved under this
    // holder instead of being made here. Either may be missing and is then skipped, leaving its
    // dim place on view.
    for (auto [star, x] : {std::pair{gm.star2.get(), 0.0f}, std::pair{gm.star3.get(), 80.0f}}) {
        if (!star) continue;
        star->transform().SetParent(&stars.object().transform(), false);
        Place(*star->Get<sv::UiRect>(), {0.5f, 0.5f}, {x, 0}, {64, 64});
        star->Get<sv::Image>()->catchesPointer = false;
    }
    // The stars come in one by one while the results wait for them, each with its sound.
    auto& events = stars.object().AddComponent<AnimationEventHandler>();
    // Each clip is stored under its own name, so the same string serves as the key and as the name
    // the sound is loaded by.
    for (const char* clip : {"ui_star_1", "ui_star_2", "ui_star_3"})
        events.clips.emplace_back(clip, GameClip(clip));
    auto& reveal = stars.object().AddComponent<StarsReveal>();
    reveal.stars = {&star1.transform()};
    // The list keeps the order first, second, third. A star the manager lacks is left out instead
    // of being stored as an empty entry, so the list holds one to three transforms.
    for (sv::SceneObject* s : {gm.star2.get(), gm.star3.get()})
        if (s) reveal.stars.emplace_back(&s->transform());
    results.CompilationStats = &stars.object();

    // The rows step down by 38 units, from -268 to -382, slightly less than their height of 40,
    // which leaves room for the experience block and the total beneath.
    auto& r0 = ResultRow(p, "KillsRow", "ENEMIES KILLED", -268, &results.enemiesKilledCount,
                         &results.enmiesKilledScore);
    auto& r1 =
        ResultRow(p, "HeadshotsRow", "HEADSHOTS", -306, &results.headShotsCount, &results.headShotsScore);
    auto& r2 = ResultRow(p, "CoinsRow", "COINS PICKED UP", -344, &results.CashPickupsCount,
                         &results.cashPickupsScore);
    auto& r3 =
        ResultRow(p, "TimeRow", "TIME LEFT", -382, &results.TimeRemainingCount, &results.timeRemainingScore);
    // The experience block.
    auto& xp = sv::CreateRect("ExperienceRow", p, {640, 50});
    Place(xp, {0.5f, 1}, {0, -428}, {640, 50});
    sv::Transform& x = xp.object().transform();
    MakeText(x, "Label", "LEVEL", 22, {0, 0.5f}, {40, 0}, {80, 40}, sv::TextAlign::MiddleLeft)
        .SetActive(false);
    results.PlayerLevelText = &MakeText(x, "PlayerLevel", "0", 28, {0, 0.5f}, {110, 0}, {60, 40});
    results.PlayerLevelText->Get<sv::Text>()->color = kGold;
    auto& bar = MakeSlider(x, "ExperienceBar", {0.5f, 0.5f}, {20, 0}, {320, 16});
    // The bar only displays progress, so the player must not be able to drag it, and with no
    // transition it doesn't take on a disabled tint.
    bar.SetInteractable(false);
    bar.transition = sv::Transition::None;
    if (sv::Transform* h = bar.transform().GetChild(1))
        h->object().SetActive(false);  // no handle on a progress bar
    results.playerLevelSlider = &bar;
    results.PlayerLevelProgressText =
        &MakeText(x, "Progress", "", 20, {1, 0.5f}, {-20, 0}, {110, 40}, sv::TextAlign::MiddleRight);
    // Hides every part of the experience row but not the row itself, matching what ResultRow does.
    // It must stay after the last child is made: a part added below this loop would be visible
    // from the start.
    for (sv::Transform* c : x.children()) c->object().SetActive(false);
    // Order matters to whoever walks this list: kills, headshots, coins, time, experience. The
    // failed panel also supplies five entries, with its total in the fourth place.
    results.panelElements = {&r0, &r1, &r2, &r3, &xp.object()};
    results.totalReward = &TotalRewardText(p, -486);

    // Doubling through a rewarded advert; it hides itself once paid out.
    auto& twice = MakeButton(p, "DoubleReward", "DOUBLE  (AD)", {0.5f, 1}, {440, -483}, {240, 54});
    if (auto* img = twice.Get<sv::Image>()) img->color = {0.85f, 0.55f, 0.1f, 0.95f};
    OnPress(twice, [](GameManager& m) { m.DoubleRewardAD(); });
    gm.DoubleRewadBtn = &twice;

    // No advert ready: a short note over the results.
    auto& none = MakeImage(p, "ADNotAvailablePanel", "panel", {0.08f, 0.09f, 0.12f, 0.97f}, {0.5f, 0.5f},
                           {0, 0}, {560, 220});
    MakeText(none.transform(), "Text", "No advert is ready right now.\nTry again in a moment.", 24, {0.5f, 1},
             {0, -70}, {520, 90});
    auto& ok = MakeButton(none.transform(), "ADNotAvailablePanelClose", "OK", {0.5f, 0}, {0, 50}, {180, 56});
    // The listener keeps its own Ref, since the local reference is gone by the time the button is
    // pressed. An empty Ref makes the press do nothing.
    sv::Ref<sv::SceneObject> noneRef(&none);
    if (auto* b = ok.Get<sv::Button>())
        b->onClick.AddPersistentListener([noneRef] {
            if (auto* n = noneRef.get()) n->SetActive(false);
        });
    none.SetActive(false);
    gm.ADNotAvailablePanel = &none;

    // The level-up announcement comes over the results, their buttons included.
    if (sv::SceneObject* up = gm.LevelUpPanel.get()) {
        up->transform().SetParent(&p, false);
        // Later siblings draw on top, so this covers the results, the advert note and the leaving
        // buttons already on the panel.
        up->transform().SetAsLastSibling();
        if (auto* bg = up->Get<sv::Image>()) bg->color = {0.02f, 0.03f, 0.05f, 0.9f};
        sv::Transform& u = up->transform();
        gm.LevelUpTextInPanel = &MakeText(u, "LevelUpText", "Lv.1", 64, {0.5f, 0.5f}, {0, 60}, {500, 90});
        gm.LevelUpTextInPanel->Get<sv::Text>()->color = kGold;
        auto& coin = MakeImage(u, "CoinObjectInPanel", "coin", kGold, {0.5f, 0.5f}, {-130, -30}, {48, 48});
        coin.Get<sv::Image>()->catchesPointer = false;
        gm.CashTextInPanel =
            &MakeText(u, "CashText", "", 32, {0.5f, 0.5f}, {30, -30}, {300, 50}, sv::TextAlign::MiddleLeft);
        auto& close = MakeButton(u, "LevelUpOk", "OK", {0.5f, 0}, {0, 140}, {200, 60});
        // OK hides only the announcement. The results underneath stay up with their buttons, and
        // the object is kept so it can be shown again.
        sv::Ref<sv::SceneObject> upRef(up);
        if (auto* b = close.Get<sv::Button>())
            b->onClick.AddPersistentListener([upRef] {
                if (auto* o = upRef.get()) o->SetActive(false);
            });
    }
}

}  // namespace content::battle
