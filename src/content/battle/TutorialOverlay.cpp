// The first match's guide: three steps, each a dimmed screen with pointers at the controls it
// talks about and an OK button. The match is paused while it is up.
#include "content/battle/BattleUi.hpp"
#include "content/battle/MatchPanels.hpp"
#include "match/GamePlayTutorial.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {

using sv::Vector2;

sv::SceneObject& BuildTutorialOverlay(sv::Transform& canvas) {
    auto& root = sv::CreateRect("TutorialPanel", canvas);
    root.Stretch();
    // Takes every touch: the controls under it wait until the guide is done.
    auto& catcher = root.object().AddComponent<sv::Image>();
    catcher.sprite = "white";
    catcher.color = {0, 0, 0, 0.0f};
    auto& guide = root.object().AddComponent<GamePlayTutorial>();
    sv::Transform& t = root.object().transform();
    for (int i = 0; i < 3; ++i) {
        auto& back = MakeImage(t, ("BackPanel" + std::to_string(i)).c_str(), "white", {0, 0, 0, 0.5f},
                               {0.5f, 0.5f}, {0, 0}, {10, 10});
        back.Get<sv::UiRect>()->Stretch();
        back.Get<sv::Image>()->catchesPointer = false;
        back.SetActive(i == 0);
        guide.BackPanels.emplace_back(&back);
    }
    // Pointers: the stick and the view, the weapon in hand, then the weapons button and the
    // two item buttons.
    const struct {
        const char* sprite;
        Vector2 anchor, pos;
    } arrows[] = {{"left", {0, 0}, {290, 140}},
                  {"right", {1, 0}, {-340, 360}},
                  {"right", {1, 0}, {-380, 248}},
                  {"right", {1, 0}, {-380, 153}},
                  {"right", {1, 0}, {-380, 63}}};
    for (size_t i = 0; i < 5; ++i) {
        auto& a = MakeImage(t, ("Arrow" + std::to_string(i)).c_str(), arrows[i].sprite, {1.0f, 0.8f, 0.2f, 1},
                            arrows[i].anchor, arrows[i].pos, {64, 64});
        a.Get<sv::Image>()->catchesPointer = false;
        a.SetActive(i == 0);
        guide.Arrows.emplace_back(&a);
    }
    auto& card =
        MakeImage(t, "Card", "panel", {0.06f, 0.07f, 0.1f, 0.92f}, {0.5f, 0.5f}, {0, 40}, {660, 240});
    card.Get<sv::Image>()->catchesPointer = false;
    MakeText(card.transform(), "Title", "HOW TO PLAY", 24, {0.5f, 1}, {0, -26}, {600, 36})
        .Get<sv::Text>()
        ->color = {1.0f, 0.78f, 0.2f, 1};
    guide.txt = &MakeText(
        card.transform(), "Text",
        "Move with the left stick, look with the right side...!\nFire: the red button or left click", 22,
        {0.5f, 0.5f}, {0, 20}, {620, 70});
    auto& ok = MakeButton(card.transform(), "TutorialOk", "OK", {0.5f, 0}, {0, 36}, {180, 52});
    sv::Ref<GamePlayTutorial> ref(&guide);
    if (auto* b = ok.Get<sv::Button>())
        b->onClick.AddPersistentListener([ref] {
            if (auto* g = ref.get()) g->OnClickOK();
        });
    root.object().SetActive(false);
    return root.object();
}

}  // namespace content::battle
