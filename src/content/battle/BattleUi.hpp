#pragma once
// Building blocks of the battle scene's interface: anchored texts, pictures, buttons and the
// full-screen panels (backdrop, title as child 0, a content frame as child 1).
#include <functional>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/Text.hpp"

class GameManager;
namespace sv {
class UiRect;
class Slider;
}

namespace content::battle {

sv::UiRect& Place(sv::UiRect& r, sv::Vector2 anchor, sv::Vector2 pos, sv::Vector2 size);
sv::SceneObject& MakeText(sv::Transform& parent, const char* name, const std::string& text, int size,
                          sv::Vector2 anchor, sv::Vector2 pos, sv::Vector2 box,
                          sv::TextAlign align = sv::TextAlign::MiddleCenter);
sv::SceneObject& MakeImage(sv::Transform& parent, const char* name, const char* sprite, sv::Color color,
                           sv::Vector2 anchor, sv::Vector2 pos, sv::Vector2 size);
// A full-screen panel, hidden, with a dimmed backdrop and a title as child 0 and a content
// frame as child 1.
sv::SceneObject& MakePanel(sv::Transform& canvas, const char* name, const std::string& title);
sv::SceneObject& MakeButton(sv::Transform& parent, const char* name, const char* label, sv::Vector2 anchor,
                            sv::Vector2 pos, sv::Vector2 size);
// A press of the button calls f on the match manager of the scene (nothing when there is none).
void OnPress(sv::SceneObject& button, std::function<void(GameManager&)> f);
// A press sends the button's command name to the match manager's dispatcher.
void SendsCommand(sv::SceneObject& button, const std::string& command);
// A draggable slider: track, fill and a round handle; value 0..1 unless set otherwise.
sv::Slider& MakeSlider(sv::Transform& parent, const char* name, sv::Vector2 anchor, sv::Vector2 pos,
                       sv::Vector2 size);

}  // namespace content::battle
