/*
 * Makes the rects, texts, images, buttons, sliders, panels and message boxes of the menu in one
 * style. The larger helpers are put together from the smaller: a button holds a Label, a progress
 * bar is a Picture with a Fill inside, and PanelUnderHeader reworks what FullPanel made. Some
 * callers reach parts by child index, so the order in which children are created must be kept.
 * Picture, Label and Fill make graphics that let presses through; a part that should take a press
 * turns this back on or adds its own image.
 */
#include "content/menu/MenuUi.hpp"

#include "content/art/GameAudio.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

using sv::Vector2;

// The anchor is the rect's pivot too, so pos moves the matching corner or edge. Anchor {1, 0}, pos
// {-40, 40} and size {320, 110} put the centre at {-200, 95}, which is where MainPanel.cpp centres
// the glow behind its play button.
sv::UiRect& Place(sv::UiRect& r, Vector2 anchor, Vector2 pos, Vector2 size) {
    return r.PinTo(anchor, pos, size);
}

sv::SceneObject& Label(sv::Transform& parent, const std::string& name, const std::string& text, int size,
                       Vector2 anchor, Vector2 pos, Vector2 box, sv::TextAlign align, sv::Color color) {
    auto& r = Place(sv::CreateRect(name, parent, box), anchor, pos, box);
    auto& t = r.object().AddComponent<sv::Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.catchesPointer = false;
    return r.object();
}

sv::SceneObject& Picture(sv::Transform& parent, const std::string& name, const std::string& sprite,
                         sv::Color color, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& r = Place(sv::CreateRect(name, parent, size), anchor, pos, size);
    auto& img = r.object().AddComponent<sv::Image>();
    img.sprite = sprite;
    img.color = color;
    img.catchesPointer = false;
    return r.object();
}

sv::SceneObject& Fill(sv::Transform& parent, const std::string& name, const std::string& sprite,
                      sv::Color color, float margin) {
    auto& r = sv::CreateRect(name, parent);
    r.Stretch();
    // Offsets count from the parent's lower left and upper right corners, hence the opposite
    // signs: a margin of 2 in a 160 x 10 track leaves 156 x 6.
    r.SetOffsets({margin, margin}, {-margin, -margin});
    auto& img = r.object().AddComponent<sv::Image>();
    img.sprite = sprite;
    img.color = color;
    img.catchesPointer = false;
    return r.object();
}

sv::SceneObject& MakeButton(sv::Transform& parent, const std::string& name, const std::string& label,
                            Vector2 anchor, Vector2 pos, Vector2 size, sv::Color color, int fontSize) {
    auto& r = Place(sv::CreateRect(name, parent, size), anchor, pos, size);
    auto& img = r.object().AddComponent<sv::Image>();
    img.sprite = "button";
    img.color = color;
    auto& button = r.object().AddComponent<sv::Button>();
    // The picture is drawn at full colour under the mouse, a little darker at rest.
    button.colors.normalColor = {0.86f, 0.86f, 0.86f, 1};
    button.colors.hoverColor = {1, 1, 1, 1};
    button.colors.pressedColor = {0.6f, 0.6f, 0.6f, 1};
    button.colors.disabledColor = {0.45f, 0.45f, 0.45f, 0.85f};
    // Must stay the button's first child: MainPanel.cpp restyles the caption through GetChild(0).
    Label(r.object().transform(), "Label", label, fontSize, {0.5f, 0.5f}, {0, 0}, size);
    return r.object();
}

sv::Slider& ProgressBar(sv::Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                        Vector2 size, sv::Color fill) {
    auto& track = Picture(parent, name, "track", {0, 0, 0, 0.55f}, anchor, pos, size);
    auto& area = sv::CreateRect("FillArea", track.transform());
    area.Stretch();
    auto& f = Fill(area.object().transform(), "Fill", "fill", fill);
    auto& slider = track.AddComponent<sv::Slider>();
    slider.transition = sv::Transition::None;
    slider.SetInteractable(false);
    slider.fillRect = f.Get<sv::UiRect>();
    slider.SetValueWithoutNotify(0);
    return slider;
}

// Binds the click to an operation of the target by its name. An object without a Button is passed
// over silently, so nothing reports a call wired to the wrong object.
void OnClick(sv::SceneObject& button, sv::Component& target, const std::string& operation,
             sv::NamedArg argument) {
    if (auto* b = button.Get<sv::Button>())
        b->onClick.AddPersistentCall(target, operation, std::move(argument));
}

sv::SceneObject& FullPanel(sv::Transform& canvas, const std::string& name, const std::string& title) {
    auto& r = sv::CreateRect(name, canvas);
    r.Stretch();
    auto& bg = r.object().AddComponent<sv::Image>();
    bg.sprite = "white";
    bg.color = palette::Backdrop;
    Label(r.object().transform(), "Title", title, 40, {0.5f, 1}, {0, -28}, {900, 64},
          sv::TextAlign::MiddleCenter, palette::TextMain)
        .Get<sv::Text>()
        ->fontStyle = sv::FontStyle::Bold;
    // Must stay the second child, after the title, because PanelUnderHeader fetches both by index.
    // On a 1280 x 720 canvas these offsets leave 1200 x 510.
    auto& content = sv::CreateRect("Content", r.object().transform());
    content.Stretch();
    content.SetOffsets({40, 110}, {-40, -100});
    r.object().SetActive(false);
    return r.object();
}

MessageBox MakeMessageBox(MenuBuild& b, const std::string& name, const std::string& title,
                          const std::string& message, Vector2 size) {
    MessageBox m;
    auto& r = sv::CreateRect(name, b.canvas);
    r.Stretch();
    auto& dim = r.object().AddComponent<sv::Image>();
    dim.sprite = "white";
    dim.color = {0, 0, 0, 0.6f};
    m.panel = &r.object();
    auto& box = Picture(r.object().transform(), "Box", "panel", palette::Box, {0.5f, 0.5f}, {0, 0}, size);
    // Picture turned this off; with it on again, a press on the box stops there.
    box.Get<sv::Image>()->catchesPointer = true;
    m.box = &box;
    Picture(box.transform(), "Stripe", "bar", palette::Accent, {0.5f, 1}, {0, 0}, {size.x, 6});
    m.title =
        Label(box.transform(), "Title", title, 30, {0.5f, 1}, {0, -20}, {size.x - 40, 44}).Get<sv::Text>();
    m.title->fontStyle = sv::FontStyle::Bold;
    m.title->color = palette::Accent;
    // The height keeps the message clear of its neighbours: centred 10 above the middle, it starts
    // 75 below the box's top, where the title ends at 64, and stops 95 above the bottom, where the
    // close button reaches 80. The box must therefore be taller than 170.
    m.message = Label(box.transform(), "Message", message, 22, {0.5f, 0.5f}, {0, 10},
                      {size.x - 60, size.y - 170}, sv::TextAlign::MiddleCenter)
                    .Get<sv::Text>();
    auto& close = MakeButton(box.transform(), name + "Close", "CLOSE", {0.5f, 0}, {0, 24}, {200, 56});
    // The close button hides its own box (the back key closes the topmost one).
    sv::Ref<sv::SceneObject> self(&r.object());
    // The listener runs long after building, when b may be gone, so it captures the controller's
    // address and a Ref to the panel, which is tested before use.
    MainMenuManager* menu = &b.menu;
    close.Get<sv::Button>()->onClick.AddPersistentListener(
        [self, menu] {
            menu->PlaySound(menu->backClip);
            if (auto* p = self.get()) p->SetActive(false);
        },
        &b.menu);
    r.object().SetActive(false);
    return m;
}

sv::SceneObject& PanelUnderHeader(MenuBuild& b, const std::string& name, const std::string& title,
                                  bool ownBack) {
    auto& panel = FullPanel(b.canvas, name, title);
    // The panel replaces what is behind it; title and contents start below the header.
    panel.Get<sv::Image>()->color = {0.03f, 0.04f, 0.06f, 0.96f};
    panel.transform().GetChild(0)->object().Get<sv::UiRect>()->SetAnchoredPosition({0, -110});
    auto& content = *panel.transform().GetChild(1)->object().Get<sv::UiRect>();
    // The title now reaches 110 + 64 = 174 below the top, so the content starts at 190 instead of
    // 100.
    content.SetOffsets({40, 110}, {-40, -190});
    // The back button stands 78 above the content's top edge, which is 190 down, so its own top is
    // 112 below the panel's top, about level with the title.
    if (!ownBack) return panel;
    // Inside the content (child 1), so that hiding the contents hides it too.
    auto& back =
        MakeButton(content.object().transform(), name + "Back", "BACK", {0, 1}, {-16, 78}, {150, 56});
    Picture(back.transform(), "Icon", "back", palette::TextMain, {0, 0.5f}, {10, 0}, {26, 26});
    OnClick(back, b.menu, "OnClickBtn", std::string("Back"));
    return panel;
}

sv::Slider& DragSlider(sv::Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                       Vector2 size, float min, float max) {
    auto& track = Picture(parent, name, "track", {0, 0, 0, 0.55f}, anchor, pos, size);
    // The track takes the touches: a press anywhere on it moves the handle there.
    track.Get<sv::Image>()->catchesPointer = true;
    auto& area = sv::CreateRect("FillArea", track.transform());
    area.Stretch();
    auto& f = Fill(area.object().transform(), "Fill", "fill", palette::Accent);
    auto& handleArea = sv::CreateRect("HandleArea", track.transform());
    handleArea.Stretch();
    // The knob is 16 wider than the track is high, so it stands out 8 on each side: a track 20
    // high gets a knob of 36.
    const float d = size.y + 16;
    auto& handle = Picture(handleArea.object().transform(), "Handle", "knob", palette::TextMain, {0.5f, 0.5f},
                           {0, 0}, {d, d});
    auto& slider = track.AddComponent<sv::Slider>();
    slider.fillRect = f.Get<sv::UiRect>();
    slider.handleRect = handle.Get<sv::UiRect>();
    slider.targetGraphic = handle.Get<sv::Image>();
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    // Set after both limits, so the slider starts at the low end of its new range.
    slider.SetValueWithoutNotify(min);
    return slider;
}

TickBox MakeTickBox(sv::Transform& parent, const std::string& name, const std::string& label, Vector2 anchor,
                    Vector2 pos, float labelWidth) {
    TickBox t;
    auto& box = MakeButton(parent, name, "", anchor, pos, {52, 52});
    auto& tick = Picture(box.transform(), "Tick", "tick", palette::Accent, {0.5f, 0.5f}, {0, 0}, {38, 38});
    tick.SetActive(false);
    // The caption is pinned by its right edge, so labelWidth is added to the gap: with a width of
    // 200 it is pinned 216 right of the box and covers 16 to 216. It lets presses through, so only
    // the square itself reacts.
    if (!label.empty())
        Label(box.transform(), "Caption", label, 22, {1, 0.5f}, {16 + labelWidth, 0}, {labelWidth, 40},
              sv::TextAlign::MiddleLeft);
    t.button = &box;
    t.tick = &tick;
    return t;
}

}  // namespace content::menu
