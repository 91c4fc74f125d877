/*
 * Builds the object tree of a loading panel: an opaque backdrop, over it a screen object that
 * carries the LoadingScreen component, and under that the title, tip, progress bar and percentage.
 * The component is added before its texts and slider exist, and its pointers are filled in as each
 * one is made. The finished panel is switched off and returned, so the caller decides when it
 * appears.
 */
#include "content/menu/LoadingPanel.hpp"

#include "content/GameData.hpp"
#include "match/LoadingScreen.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace content {
namespace {

using sv::Vector2;

sv::UiRect& Anchored(sv::Transform& parent, const char* name, Vector2 anchor, Vector2 pos,
                            Vector2 size) {
    return sv::CreateRect(name, parent, size).PinTo(anchor, pos, size);
}

sv::Text& Label(sv::Transform& parent, const char* name, const std::string& text, int size, Vector2 anchor,
                Vector2 pos, Vector2 box, sv::Color color = sv::Color::White()) {
    auto& t = Anchored(parent, name, anchor, pos, box).object().AddComponent<sv::Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = sv::TextAlign::MiddleCenter;
    // Texts let presses through, so a touch on one reaches the backdrop.
    t.catchesPointer = false;
    return t;
}

sv::Image& Picture(sv::UiRect& r, const char* sprite, sv::Color color) {
    auto& img = r.object().AddComponent<sv::Image>();
    img.sprite = sprite;
    img.color = color;
    img.catchesPointer = false;
    return img;
}

}  // namespace

sv::SceneObject& BuildLoadingPanel(sv::Transform& canvas, const GameData& data,
                                   const LoadingPanelOptions& options) {
    auto& panelRect = sv::CreateRect(options.name, canvas);
    panelRect.Stretch();
    sv::SceneObject& panel = panelRect.object();
    // An opaque backdrop that takes every touch, so nothing behind it can be pressed mid-load.
    auto& backdrop = panel.AddComponent<sv::Image>();
    backdrop.sprite = "panel";
    backdrop.color = {0.05f, 0.06f, 0.08f, 1};

    // The component sits on a child of its own, not on the backdrop object; this must stay the
    // panel's first child, where the header tells callers to find it.
    auto& screenRect = sv::CreateRect("LoadingScreen", panel.transform());
    screenRect.Stretch();
    sv::Transform& screen = screenRect.object().transform();
    auto& loading = screenRect.object().AddComponent<LoadingScreen>();
    loading.isTdmLoading = options.isTdmLoading;
    loading.tips = data.tips.tips;

    Label(screen, "Title", options.isTdmLoading ? "TEAM DEATHMATCH" : "LOADING", 44, {0.5f, 0.5f}, {0, 150},
          {900, 70});
    auto& tip = Label(screen, "TipsText", "", 24, {0.5f, 0.5f}, {0, 40}, {900, 80}, {0.85f, 0.85f, 0.85f, 1});
    loading.TipsText = &tip;

    // The bar: a track, and a fill the slider stretches from the left edge.
    auto& barRect = Anchored(screen, "Bar", {0.5f, 0.5f}, {0, -60}, {760, 26});
    Picture(barRect, "bar", {1, 1, 1, 0.18f});
    auto& fillArea = sv::CreateRect("FillArea", barRect.object().transform());
    fillArea.Stretch();
    auto& fill = sv::CreateRect("Fill", fillArea.object().transform());
    // Both x anchors are 0, so with zero offsets the fill has no width and runs the full height of
    // the bar, which matches the starting value of 0 set below.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.SetOffsets({0, 0}, {0, 0});
    Picture(fill, "bar", {0.95f, 0.62f, 0.12f, 1});
    auto& slider = barRect.object().AddComponent<sv::Slider>();
    slider.fillRect = &fill;
    slider.SetInteractable(false);  // it shows progress; nobody drags it
    slider.SetValueWithoutNotify(0);
    loading.barSlider = &slider;

    loading.percentageText = &Label(screen, "Percentage", "0%", 28, {0.5f, 0.5f}, {0, -105}, {200, 40});

    // Comes last: showing the panel starts the load, so it must stay hidden until a caller wants
    // that.
    panel.SetActive(false);
    return panel;
}

}  // namespace content
