// What lies over the panels: the back button, the first-run guide (its hint and the seven
// pointers, each on the panel where its step happens), the fading panel of the background
// change and the placeholder of the advertising banner.
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

namespace {
// A pressable pointer: an arrow and a line of help beside the control it points at.
sv::SceneObject& Pointer(MenuBuild& b, sv::Transform& panel, int step, const std::string& text,
                         sv::Vector2 anchor, sv::Vector2 pos) {
    const std::string name = "Btn" + std::to_string(step);
    auto& btn = MakeButton(panel, name, text, anchor, pos, {310, 50}, palette::Accent, 16);
    auto& label = btn.transform().GetChild(0)->object();
    label.Get<sv::Text>()->color = {0.08f, 0.08f, 0.1f, 1};
    label.Get<sv::Text>()->fontStyle = sv::FontStyle::Bold;
    label.Get<sv::UiRect>()->SetAnchoredPosition({14, 0});
    Picture(btn.transform(), "Arrow", "play", {0.08f, 0.08f, 0.1f, 1}, {0, 0.5f}, {10, 0}, {22, 22});
    OnClick(btn, b.menu, "GameGuideBtns", name);
    btn.SetActive(false);
    b.menu.guideBtns.emplace_back(&btn);
    return btn;
}
sv::Transform& ContentOf(const sv::Ref<sv::SceneObject>& panel) {
    return panel->transform().GetChild(1)->object().transform();
}
}  // namespace

void BuildBackButton(MenuBuild& b) {
    auto& back = MakeButton(b.canvas, "backBtn", "BACK", {0, 0}, {24, 24}, {160, 62});
    back.transform().GetChild(0)->object().Get<sv::UiRect>()->SetAnchoredPosition({14, 0});
    Picture(back.transform(), "Icon", "back", palette::TextMain, {0, 0.5f}, {12, 0}, {28, 28});
    OnClick(back, b.menu, "OnClickBtn", std::string("Back"));
    back.SetActive(false);
    b.menu.backBtn = &back;
}

void BuildGuideOverlay(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    // Pointers 0..6 for steps "Btn1".."Btn7".
    Pointer(b, m.mainMenuPanel->transform(), 1, "START HERE", {1, 0}, {-75, 164});
    Pointer(b, ContentOf(m.modeSelectionPanel), 2, "THESE ARE THE CHAPTERS", {0.5f, 1}, {-330, -338});
    Pointer(b, ContentOf(m.modeSelectionPanel), 3, "MORE OPEN AS YOU WIN", {0.5f, 1}, {330, -338});
    Pointer(b, ContentOf(m.levelSelectionPanel), 4, "START WITH CHAPTER 1", {0, 1}, {0, 36});
    Pointer(b, ContentOf(m.levelSelectionPanel), 5, "PICK AN OPEN LEVEL", {1, 1}, {0, 36});
    Pointer(b, ContentOf(m.levelSelectionPanel), 6, "THEN PRESS COMBAT", {1, 0}, {-290, 24});
    Pointer(b, ContentOf(m.preCombatPanel), 7, "START THE MISSION", {0.5f, 0}, {0, 124});

    // The guide's hint over everything; it does not take touches.
    auto& block = Picture(b.canvas, "GuideBlock", "bar", {0, 0, 0, 0.6f}, {0.5f, 0}, {0, 4}, {560, 30});
    Label(block.transform(), "Hint", "FIRST MISSION: FOLLOW THE ORANGE POINTERS", 16, {0.5f, 0.5f}, {0, 0},
          {560, 30}, sv::TextAlign::MiddleCenter, palette::Accent);
    m.guideBlock1 = &block;

    auto& fading = sv::CreateRect("FadingPanel", b.canvas);
    fading.Stretch();
    auto& img = fading.object().AddComponent<sv::Image>();
    img.sprite = "white";
    img.color = {0, 0, 0, 0.85f};
    img.catchesPointer = false;
    fading.object().SetActive(false);
    m.fadingPanel = &fading.object();

    auto& banner =
        Picture(b.canvas, "OtherAdsBanner", "banner", {0, 0, 0, 0.3f}, {0.5f, 0}, {0, 0}, {728, 90});
    m.otherAdsBanner = &banner;
}

}  // namespace content::menu
