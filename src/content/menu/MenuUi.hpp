#pragma once
// Building blocks of the menu's interface: one look for every panel (dark translucent boxes,
// orange accents, buttons that brighten under the mouse and darken when pressed or locked).
#include <string>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/Text.hpp"

namespace sv {
class UiRect;
class Slider;
}  // namespace sv
class MainMenuManager;

namespace content {
struct GameData;
}

namespace content::menu {

// Canvas units: the canvas holds at least 1280 x 720 units at every screen shape (1560 wide at
// 19.5:9, 960 high at 4:3), so panels anchor to edges and corners.
inline constexpr float kCanvasHeight = 720;

namespace palette {
inline constexpr sv::Color Backdrop{0.02f, 0.03f, 0.05f, 0.55f};
inline constexpr sv::Color Box{0.06f, 0.09f, 0.13f, 0.88f};
inline constexpr sv::Color Button{0.16f, 0.22f, 0.30f, 1};
inline constexpr sv::Color Accent{1.0f, 0.55f, 0.12f, 1};
inline constexpr sv::Color Good{0.30f, 0.75f, 0.35f, 1};
inline constexpr sv::Color Danger{0.80f, 0.22f, 0.18f, 1};
inline constexpr sv::Color TextMain{0.95f, 0.96f, 0.98f, 1};
inline constexpr sv::Color TextDim{0.70f, 0.75f, 0.82f, 1};
inline constexpr sv::Color Star{1.0f, 0.80f, 0.15f, 1};
inline constexpr sv::Color StarEmpty{0.25f, 0.28f, 0.33f, 1};
}  // namespace palette

// What every panel builder works on.
struct MenuBuild {
    sv::Transform& canvas;
    MainMenuManager& menu;
    const GameData& data;
};

sv::UiRect& Place(sv::UiRect& r, sv::Vector2 anchor, sv::Vector2 pos, sv::Vector2 size);
sv::SceneObject& Label(sv::Transform& parent, const std::string& name, const std::string& text, int size,
                       sv::Vector2 anchor, sv::Vector2 pos, sv::Vector2 box,
                       sv::TextAlign align = sv::TextAlign::MiddleCenter,
                       sv::Color color = palette::TextMain);
sv::SceneObject& Picture(sv::Transform& parent, const std::string& name, const std::string& sprite,
                         sv::Color color, sv::Vector2 anchor, sv::Vector2 pos, sv::Vector2 size);
// An image filling its parent (inset by margin on every side).
sv::SceneObject& Fill(sv::Transform& parent, const std::string& name, const std::string& sprite,
                      sv::Color color, float margin = 0);
// A button with a label (its child 0) that tints with its state.
sv::SceneObject& MakeButton(sv::Transform& parent, const std::string& name, const std::string& label,
                            sv::Vector2 anchor, sv::Vector2 pos, sv::Vector2 size,
                            sv::Color color = palette::Button, int fontSize = 24);
// A display-only bar (a slider the player cannot drag) with a track and a fill.
sv::Slider& ProgressBar(sv::Transform& parent, const std::string& name, sv::Vector2 anchor, sv::Vector2 pos,
                        sv::Vector2 size, sv::Color fill = palette::Accent);
// Wires a button's click to a named operation of the menu (a layout binding).
void OnClick(sv::SceneObject& button, sv::Component& target, const std::string& operation,
             sv::NamedArg argument = {});
// A hidden full-screen panel: backdrop, title (child 0) and an empty content area (child 1).
sv::SceneObject& FullPanel(sv::Transform& canvas, const std::string& name, const std::string& title);
// A hidden small message box over a dimmed screen, with its close button "<name>Close".
// Child 0 is the box; the box holds the title and message texts.
struct MessageBox {
    sv::SceneObject* panel = nullptr;
    sv::SceneObject* box = nullptr;
    sv::Text* title = nullptr;
    sv::Text* message = nullptr;
};
MessageBox MakeMessageBox(MenuBuild& b, const std::string& name, const std::string& title,
                          const std::string& message, sv::Vector2 size = {640, 320});

// A full panel laid out under the header: title lower down, content over a solid backdrop,
// and optionally its own back button ("<name>Back") at the top left of its content.
sv::SceneObject& PanelUnderHeader(MenuBuild& b, const std::string& name, const std::string& title,
                                  bool ownBack);
// A slider the player drags: track, fill and a round handle, over [min, max].
sv::Slider& DragSlider(sv::Transform& parent, const std::string& name, sv::Vector2 anchor, sv::Vector2 pos,
                       sv::Vector2 size, float min, float max);
// A tick box: a pressable square whose child "Tick" is shown while it is on.
struct TickBox {
    sv::SceneObject* button = nullptr;
    sv::SceneObject* tick = nullptr;
};
TickBox MakeTickBox(sv::Transform& parent, const std::string& name, const std::string& label,
                    sv::Vector2 anchor, sv::Vector2 pos, float labelWidth = 220);

}  // namespace content::menu
