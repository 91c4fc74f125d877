/*
 * Builds the battle interface from small parts: a rect is created under its parent, pinned or
 * stretched into place, then given its graphic. Panels and buttons reuse the text and image
 * helpers, and the slider nests its fill and handle under an image. Button presses fetch the match
 * manager when they happen, so the interface keeps no pointer to it.
 */
#include "content/battle/BattleUi.hpp"

#include "match/GameManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::battle {

using sv::SceneObject;
using sv::Vector2;

sv::UiRect& Place(sv::UiRect& r, Vector2 anchor, Vector2 pos, Vector2 size) {
    return r.PinTo(anchor, pos, size);
}

SceneObject& MakeText(sv::Transform& parent, const char* name, const std::string& text, int size,
                      Vector2 anchor, Vector2 pos, Vector2 box, sv::TextAlign align) {
    auto& r = Place(sv::CreateRect(name, parent, box), anchor, pos, box);
    auto& t = r.object().AddComponent<sv::Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = sv::Color::White();
    t.alignment = align;
    // Text lets presses through, since a button's label covers the whole button and would
    // otherwise take them.
    t.catchesPointer = false;
    return r.object();
}

SceneObject& MakeImage(sv::Transform& parent, const char* name, const char* sprite, sv::Color color,
                       Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& r = Place(sv::CreateRect(name, parent, size), anchor, pos, size);
    auto& img = r.object().AddComponent<sv::Image>();
    img.sprite = sprite;
    img.color = color;
    return r.object();
}

SceneObject& MakePanel(sv::Transform& canvas, const char* name, const std::string& title) {
    auto& r = sv::CreateRect(name, canvas);
    r.Stretch();
    auto& bg = r.object().AddComponent<sv::Image>();
    bg.sprite = "panel";
    bg.color = {0, 0, 0, 0.6f};
    // The title must be made before the content frame, as the two are known by child index.
    MakeText(r.object().transform(), "Title", title, 42, {0.5f, 1}, {0, -60}, {800, 80});
    auto& content = sv::CreateRect("Content", r.object().transform(), {700, 420});
    Place(content, {0.5f, 0.5f}, {0, 0}, {700, 420});
    r.object().SetActive(false);
    return r.object();
}

SceneObject& MakeButton(sv::Transform& parent, const char* name, const char* label, Vector2 anchor,
                        Vector2 pos, Vector2 size) {
    auto& o = MakeImage(parent, name, "button", {0.15f, 0.15f, 0.15f, 0.8f}, anchor, pos, size);
    o.AddComponent<sv::Button>();
    MakeText(o.transform(), "Label", label, 22, {0.5f, 0.5f}, {0, 0}, size);
    return o;
}

// An object without a Button is skipped silently. The manager is looked up at each press, so
// wiring may come before it exists.
void OnPress(SceneObject& button, std::function<void(GameManager&)> f) {
    if (auto* b = button.Get<sv::Button>())
        b->onClick.AddPersistentListener([f = std::move(f)] {
            if (auto* gm = GameManager::instance.get()) f(*gm);
        });
}

// The command is captured by value, so the caller's string need not outlive this call.
void SendsCommand(SceneObject& button, const std::string& command) {
    OnPress(button, [command](GameManager& gm) { gm.ButtonClick(command); });
}

sv::Slider& MakeSlider(sv::Transform& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& track = MakeImage(parent, name, "track", {1, 1, 1, 0.18f}, anchor, pos, size);
    auto& fillArea = sv::CreateRect("FillArea", track.transform());
    fillArea.Stretch();
    auto& fill = sv::CreateRect("Fill", fillArea.object().transform());
    // Both anchors at x 0 give the fill no width but the full height of its area, so it starts
    // empty.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.SetOffsets({0, 0}, {0, 0});
    auto& fillImg = fill.object().AddComponent<sv::Image>();
    fillImg.sprite = "fill";
    fillImg.color = {1.0f, 0.62f, 0.15f, 0.9f};
    fillImg.catchesPointer = false;
    auto& handleArea = sv::CreateRect("HandleArea", track.transform());
    handleArea.Stretch();
    // The handle is a square 14 units larger than the track's height: a track 16 high gets a 30 by
    // 30 knob, 7 over above and below.
    auto& handle = sv::CreateRect("Handle", handleArea.object().transform(), {size.y + 14, size.y + 14});
    handle.anchorMin = handle.anchorMax = {0, 0.5f};
    handle.pivot = {0.5f, 0.5f};
    handle.SetSize({size.y + 14, size.y + 14});
    handle.SetAnchoredPosition({0, 0});
    auto& knob = handle.object().AddComponent<sv::Image>();
    knob.sprite = "knob";
    knob.color = sv::Color::White();
    auto& slider = track.AddComponent<sv::Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.targetGraphic = &knob;
    return slider;
}

}  // namespace content::battle
