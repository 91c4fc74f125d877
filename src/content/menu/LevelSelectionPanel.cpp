// Level selection: a chapter page of twenty level buttons on a path that scrolls sideways,
// the chosen level's objectives and least reward, and the button on to the pre-combat panel.
//
// Layout the controller reads: a level list's child 0 is the selection frame and children
// 1..20 the level buttons; a level button's child 1 is its lock and child 2 its star row,
// whose three places each hold the filled star as child 0. The list's grandparent is the page.
#include "content/GameData.hpp"
#include "content/menu/MenuPanels.hpp"
#include "match/LevelStats.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/MenuWidgets.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Control.hpp"

namespace content::menu {

namespace {
constexpr int kLevels = 20;
constexpr float kStep = 150;  // between level buttons
constexpr float kEdge = 100;  // page margin left and right
constexpr float kPageHeight = 250;
const sv::Vector2 kButton{116, 116};

sv::SceneObject& LevelButton(MenuBuild& b, sv::Transform& list, int chapter, int level) {
    const float x = kEdge + float(level - 1) * kStep;
    const float y = level % 2 == 1 ? 30.0f : -36.0f;
    auto& btn = MakeButton(list, "Level" + std::to_string(level), std::to_string(level), {0, 0.5f}, {x, y},
                           kButton, {0.18f, 0.26f, 0.36f, 1}, 40);
    auto& r = *btn.Get<sv::UiRect>();
    r.pivot = {0.5f, 0.5f};
    r.SetAnchoredPosition({x, y});
    btn.SetTag("Level");
    btn.AddComponent<ignoreTransparentBtn>();
    btn.Get<sv::Image>()->sprite = "circle";
    auto& number = btn.transform().GetChild(0)->object();
    number.Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    number.Get<sv::UiRect>()->SetAnchoredPosition({0, 8});
    // 1: the lock, over the number, until the level opens.
    auto& lock = Fill(btn.transform(), "Lock", "circle", {0.03f, 0.04f, 0.06f, 0.72f});
    Picture(lock.transform(), "LockIcon", "lock", palette::TextDim, {0.5f, 0.5f}, {0, 6}, {52, 52});
    // 2: three star places under the number; the filled star is each place's child 0.
    auto& row = sv::CreateRect("Stars", btn.transform(), {96, 30});
    Place(row, {0.5f, 0}, {0, -14}, {96, 30});
    for (int s = 0; s < 3; ++s) {
        auto& place = Picture(row.object().transform(), "Star" + std::to_string(s + 1), "star",
                              palette::StarEmpty, {0.5f, 0.5f}, {float(s - 1) * 32, 0}, {30, 30});
        auto& pr = *place.Get<sv::UiRect>();
        pr.pivot = {0.5f, 0.5f};
        pr.SetAnchoredPosition({float(s - 1) * 32, s == 1 ? 6.0f : 0.0f});
        Fill(place.transform(), "Filled", "star", palette::Star).SetActive(false);
    }
    btn.Get<sv::Button>()->SetInteractable(false);
    OnClick(btn, b.menu, "onLevelClick", (chapter - 1) * kLevels + level);
    return btn;
}
}  // namespace

void BuildLevelSelectionPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& panel = FullPanel(b.canvas, "LevelSelectionPanel", "CHAPTER  1");
    m.ChapNoText = panel.transform().GetChild(0)->object().Get<sv::Text>();
    sv::Transform& content = panel.transform().GetChild(1)->object().transform();

    // Completion, over the combat button.
    Label(content, "CompletedLabel", "COMPLETED", 18, {1, 0}, {-110, 150}, {170, 30},
          sv::TextAlign::MiddleRight, palette::TextDim);
    m.ChapCompletedText = Label(content, "ChapCompletedText", "5%", 32, {1, 0}, {0, 146}, {110, 40},
                                sv::TextAlign::MiddleRight, palette::Accent)
                              .Get<sv::Text>();

    // The strip: the chapter's ground behind a sideways list.
    auto& strip = sv::CreateRect("LevelStrip", content);
    strip.anchorMin = {0, 1};
    strip.anchorMax = {1, 1};
    strip.pivot = {0.5f, 1};
    strip.sizeDelta = {0, kPageHeight + 20};
    strip.SetAnchoredPosition({0, -40});
    for (int c = 1; c <= 5; ++c) {
        const sv::Color ground = size_t(c) <= b.data.environments.environments.size()
                                     ? b.data.environments.Get(c).floorColor
                                     : sv::Color{0.3f, 0.3f, 0.3f, 1};
        auto& img = Fill(strip.object().transform(), "EnvImage" + std::to_string(c), "panel",
                         {ground.r * 0.6f, ground.g * 0.6f, ground.b * 0.6f, 0.9f});
        img.SetActive(false);
        m.envImages.emplace_back(&img);
    }
    auto& view = sv::CreateRect("LevelScroll", strip.object().transform());
    view.Stretch();
    auto& scroll = view.object().AddComponent<sv::ScrollView>();
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.movementType = sv::MovementType::Clamped;
    auto& viewport = sv::CreateRect("Viewport", view.object().transform());
    viewport.Stretch();
    viewport.object().AddComponent<sv::RectMask>();
    auto& touch = viewport.object().AddComponent<sv::Image>();
    touch.sprite = "white";
    touch.color = {0, 0, 0, 0.01f};
    viewport.object().AddComponent<Click>();
    scroll.viewport = &viewport;
    // Dragging the list also counts as touching it (a drag may begin on a level button).
    sv::Ref<sv::ScrollView> scrollRef(&scroll);
    scroll.onValueChanged.AddPersistentListener(
        [scrollRef](sv::Vector2) {
            if (auto* s = scrollRef.get(); s && s->dragging())
                if (auto* menu = MainMenuManager::instance.get()) menu->ScrollClick();
        },
        &scroll);
    m.scrollView = &scroll;

    const float pageWidth = 2 * kEdge + float(kLevels - 1) * kStep;
    for (int c = 1; c <= 5; ++c) {
        auto& page = sv::CreateRect("Chapter" + std::to_string(c) + "Page", viewport.object().transform());
        Place(page, {0.5f, 0.5f}, {0, 0}, {pageWidth, kPageHeight});
        page.pivot = {0.5f, 0.5f};
        page.SetAnchoredPosition({0, 0});
        auto& holder = sv::CreateRect("Levels", page.object().transform());
        holder.Stretch();
        auto& list = sv::CreateRect("LevelList" + std::to_string(c), holder.object().transform());
        list.Stretch();
        // 0: the selection frame, a ring around the chosen level.
        auto& frame = sv::CreateRect("SelectionFrame", list.object().transform(), kButton);
        Fill(frame.object().transform(), "Ring", "ring", palette::Accent, -14);
        for (int L = 1; L <= kLevels; ++L) LevelButton(b, list.object().transform(), c, L);
        page.object().SetActive(false);  // a chapter button opens its page
        m.ChapLevels.emplace_back(&list.object());
    }
    scroll.content = m.ChapLevels[0]->transform().parent()->parent()->object().Get<sv::UiRect>();

    // Objectives and least reward of the chosen level.
    auto& info = Picture(content, "LevelInfo", "panel", palette::Box, {0, 0}, {0, 0}, {660, 200});
    Label(info.transform(), "ObjectivesTitle", "OBJECTIVES", 22, {0, 1}, {20, -12}, {300, 30},
          sv::TextAlign::MiddleLeft, palette::Accent);
    m.ObjectiveText = Label(info.transform(), "ObjectiveText", "", 19, {0, 1}, {6, -46}, {420, 140},
                            sv::TextAlign::UpperLeft)
                          .Get<sv::Text>();
    Label(info.transform(), "RewardTitle", "LEAST REWARD", 22, {1, 1}, {-10, -12}, {210, 30},
          sv::TextAlign::MiddleLeft, palette::Accent);
    m.LeastRewardText = Label(info.transform(), "LeastRewardText", "", 19, {1, 1}, {-10, -46}, {210, 100},
                              sv::TextAlign::UpperLeft)
                            .Get<sv::Text>();
    auto& combat = MakeButton(content, "Combat", "COMBAT", {1, 0}, {0, 0}, {280, 96}, palette::Accent, 38);
    combat.transform().GetChild(0)->object().Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    OnClick(combat, m, "insidePanelsBtnClicks", std::string("Combat"));

    // The level records the objectives are read from, chapter by chapter.
    auto& stats = sv::CreateObject("ChapsStats", &panel.transform());
    for (size_t c = 0; c < b.data.levels.chapters.size(); ++c) {
        auto& chapter = sv::CreateObject("Chapter" + std::to_string(c + 1) + "Stats", &stats.transform());
        for (size_t L = 0; L < b.data.levels.chapters[c].size(); ++L) {
            auto& rec = sv::CreateObject("Level" + std::to_string(L + 1) + "Stats", &chapter.transform());
            b.data.levels.chapters[c][L].ApplyTo(rec.AddComponent<LevelStats>());
        }
        m.ChapsStats.emplace_back(&chapter);
    }
    m.levelSelectionPanel = &panel;
}

}  // namespace content::menu
