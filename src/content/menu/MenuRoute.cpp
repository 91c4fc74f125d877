#include "content/menu/MenuRoute.hpp"

#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/UiSystem.hpp"

namespace content::menu {

namespace {
// A control that has not become pressable in this many frames is reported and the route ends.
constexpr int kPatience = 900;
}  // namespace

MenuRoute::MenuRoute(std::vector<std::string> steps, int framesBetween)
    : steps_(std::move(steps)), framesBetween_(framesBetween), wait_(framesBetween) {}

std::vector<std::string> MenuRoute::Parse(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void MenuRoute::Step(sv::Engine& engine) {
    if (done() || !error_.empty()) return;
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (menu && !menu->started()) return;  // the menu is not up yet
    // A match chosen on the command line: its controls, once its start has settled.
    if (!menu && (engine.scenes.ActiveIndex() < 2 || engine.clock.FrameCount() < 40)) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    const std::string& name = steps_[next_];
    // "main" presses nothing: the menu as it opens.
    if (name == "main") {
        ++next_;
        return;
    }
    sv::SceneObject* target = engine.world.Find(name);
    sv::SceneObject* clicked = target ? engine.System<sv::UiSystem>().Click(*target) : nullptr;
    if (clicked) {
        ++next_;
        tries_ = 0;
        wait_ = framesBetween_;
        return;
    }
    if (++tries_ >= kPatience) {
        error_ = "menu route: '" + name + "' never became pressable";
        sv::Log::Warning(error_);
    }
}

}  // namespace content::menu
