// Mode selection: the five campaign chapters as cards (locked ones offer the advertisement
// unlock) and the two other modes.
#include <algorithm>
#include <cctype>

#include "content/GameData.hpp"
#include "content/menu/MenuAnimators.hpp"
#include "content/menu/MenuPanels.hpp"
#include "match/PracticeArena.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/MenuWidgets.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Slider.hpp"

namespace content::menu {

namespace {
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
}  // namespace

void BuildModeSelectionPanel(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    auto& panel = FullPanel(b.canvas, "ModeSelectionPanel", "SELECT MISSION");
    panel.AddComponent<sv::Animator>(PanelOpenController(false)).applyRootMotion = false;
    panel.AddComponent<MenuAnimationEvents>();
    sv::Transform& content = panel.transform().GetChild(1)->object().transform();

    Label(content, "CampaignLabel", "CAMPAIGN", 22, {0.5f, 1}, {0, -2}, {600, 30},
          sv::TextAlign::MiddleCenter, palette::Accent);
    const sv::Vector2 card{200, 290};
    const float gap = 18;
    const float width = 5 * card.x + 4 * gap;
    for (int c = 1; c <= 5; ++c) {
        const float x = -width / 2 + card.x / 2 + float(c - 1) * (card.x + gap);
        const std::string name = "Chapter" + std::to_string(c);
        auto& btn = MakeButton(content, name, "", {0.5f, 1}, {x, -40}, card, {0.13f, 0.18f, 0.25f, 1});
        btn.Get<sv::UiRect>()->pivot = {0.5f, 1};
        btn.Get<sv::UiRect>()->SetAnchoredPosition({x, -40});
        OnClick(btn, m, "OnChapBtnClick", c);
        sv::Transform& t = btn.transform();
        // Child 0: the card's face (replaces the plain label).
        auto& face = t.GetChild(0)->object();
        face.Get<sv::Text>()->SetText("");
        const std::string env = b.data.environments.environments.size() >= size_t(c)
                                    ? Upper(b.data.environments.Get(c).name)
                                    : std::string();
        Picture(face.transform(), "Art", "panel", {0.22f + 0.05f * c, 0.30f, 0.38f - 0.03f * c, 1}, {0.5f, 1},
                {0, -12}, {card.x - 24, 130});
        Label(face.transform(), "Number", std::to_string(c), 64, {0.5f, 1}, {0, -40}, {card.x, 80})
            .Get<sv::Text>()
            ->fontStyle = sv::FontStyle::Bold;
        Label(face.transform(), "Title", "CHAPTER " + std::to_string(c), 24, {0.5f, 1}, {0, -152},
              {card.x, 32})
            .Get<sv::Text>()
            ->fontStyle = sv::FontStyle::Bold;
        Label(face.transform(), "Place", env, 18, {0.5f, 1}, {0, -184}, {card.x, 26},
              sv::TextAlign::MiddleCenter, palette::TextDim);
        // Child 1: the chapter's progress.
        auto& progress = sv::CreateRect("Progress", t);
        progress.Stretch();
        m.ChapProgressBars.emplace_back(&ProgressBar(progress.object().transform(), "ProgressBar", {0.5f, 0},
                                                     {0, 28}, {card.x - 40, 14}));
        // Child 2: the lock; pressing a locked chapter offers the advertisement unlock. It dims
        // the whole face (the chapter still reads, faintly) and its own words sit on a solid band
        // over the card's foot, where only the progress bar was, so nothing is written twice.
        auto& lock = Fill(t, "Lock", "panel", {0.02f, 0.03f, 0.05f, 0.72f});
        lock.Get<sv::Image>()->catchesPointer = true;
        auto& lockBtn = lock.AddComponent<sv::Button>();
        lockBtn.colors.hoverColor = {1, 1, 1, 1};
        lockBtn.colors.normalColor = {0.9f, 0.9f, 0.9f, 1};
        OnClick(lock, m, "UnlockChapter", c);
        auto& band = Picture(lock.transform(), "LockBand", "panel", {0.05f, 0.07f, 0.10f, 1}, {0.5f, 0},
                             {0, 8}, {card.x - 12, 70});
        Picture(band.transform(), "LockIcon", "lock", palette::TextMain, {0.5f, 1}, {-50, -9}, {28, 28});
        Label(band.transform(), "LockText", "LOCKED", 22, {0.5f, 1}, {30, -8}, {110, 30},
              sv::TextAlign::MiddleLeft);
        Label(band.transform(), "UnlockHint", "TAP TO UNLOCK", 16, {0.5f, 0}, {0, 8}, {card.x - 12, 24},
              sv::TextAlign::MiddleCenter, palette::Accent);
        // Last child: the highlight of the chosen chapter.
        auto& hl = Fill(t, "Highlight", "frame", palette::Accent, -5);
        hl.SetActive(false);
        // Chapter 1 is open by layout; the others open with progress or an advertisement.
        if (c == 1)
            lock.SetActive(false);
        else
            btn.Get<sv::Button>()->SetInteractable(false);
        m.chapBtns.emplace_back(&btn);
    }

    Label(content, "OtherLabel", "OTHER MODES", 22, {0.5f, 0}, {0, 68}, {600, 30},
          sv::TextAlign::MiddleCenter, palette::Accent);
    auto& tdm = MakeButton(content, "TeamDeathmatch", "TEAM DEATHMATCH", {0.5f, 0}, {-340, 0}, {320, 62});
    tdm.Get<sv::UiRect>()->pivot = {0.5f, 0};
    tdm.Get<sv::UiRect>()->SetAnchoredPosition({-340, 0});
    OnClick(tdm, m, "onOtherModesClick", 1);
    auto& endless = MakeButton(content, "Endless", "ENDLESS", {0.5f, 0}, {0, 0}, {320, 62});
    endless.Get<sv::UiRect>()->pivot = {0.5f, 0};
    endless.Get<sv::UiRect>()->SetAnchoredPosition({0, 0});
    OnClick(endless, m, "onOtherModesClick", 2);
    // Practice: basic agents without end, nothing paid or recorded.
    auto& practice = MakeButton(content, "Practice", "PRACTICE", {0.5f, 0}, {340, 0}, {320, 62});
    practice.Get<sv::UiRect>()->pivot = {0.5f, 0};
    practice.Get<sv::UiRect>()->SetAnchoredPosition({340, 0});
    OnClick(practice, m, "onOtherModesClick", kPracticeModeNum);
    m.modeSelectionPanel = &panel;
}

}  // namespace content::menu
