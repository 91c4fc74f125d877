/*
 * Turns JSON text into compiled animation graphs for the menu and hands them out as shared
 * pointers. Each graph is held in a static local variable, so its text is parsed on the first call
 * of its function and later calls return the same graph. Events name the functions to call, so
 * those names must match operations of the objects that play the graph.
 */
#include "content/menu/MenuAnimators.hpp"

#include "platform/anim/AnimGraphJson.hpp"
#include "platform/anim/CompiledAnimGraph.hpp"

namespace content::menu {
namespace {
std::shared_ptr<const sv::CompiledAnimGraph> Make(const char* json) {
    return sv::CompiledAnimGraph::Create(sv::ParseAnimGraphText(json));
}
}  // namespace

// The two graphs differ only in their name and in the function their end event calls; the first
// call makes both, whichever is asked for.
std::shared_ptr<const sv::CompiledAnimGraph> PanelOpenController(bool environmentPanel) {
    static const auto mode = Make(R"({ "name": "ModePanelOpen", "layers": [ { "name": "Base Layer",
        "defaultState": "Open", "states": [ { "name": "Open", "clip": {"name": "panel_open", "length": 0.4, "loop": false},
          "events": [ {"time": 1.0, "function": "DisableModeSelectionAnimator"} ] } ] } ] })");
    static const auto env = Make(R"({ "name": "EnvironmentPanelOpen", "layers": [ { "name": "Base Layer",
        "defaultState": "Open", "states": [ { "name": "Open", "clip": {"name": "panel_open", "length": 0.4, "loop": false},
          "events": [ {"time": 1.0, "function": "DisableEnvironmentSelectionAnimator"} ] } ] } ] })");
    return environmentPanel ? env : mode;
}

// Event times are fractions of the clip: 0.96 of 14 s is 13.44 s, the change comes at 13.86 s and
// the fading panel goes at 13.93 s.
std::shared_ptr<const sv::CompiledAnimGraph> BackgroundCycleController() {
    // Every 14 s: the fading panel comes up just before the change and goes once it is made.
    static const auto c = Make(R"({ "name": "MenuBackground", "layers": [ { "name": "Base Layer",
        "defaultState": "Cycle", "states": [ { "name": "Cycle", "clip": {"name": "background_cycle", "length": 14.0},
          "events": [ {"time": 0.96, "function": "ShowFadingPanel"},
                      {"time": 0.99, "function": "ActiveNewEnvironment"},
                      {"time": 0.995, "function": "HideFadingPanel"} ] } ] } ] })");
    return c;
}

// Each transition tests only its own boolean, so whoever sets walk must clear idle and the other
// way round; with both true, each state would lead on to the other.
std::shared_ptr<const sv::CompiledAnimGraph> MenuWalkerController() {
    static const auto c = Make(R"({ "name": "MenuWalker",
      "parameters": [ {"name": "walk", "type": "bool"}, {"name": "idle", "type": "bool", "default": true} ],
      "layers": [ { "name": "Base Layer", "defaultState": "Idle", "states": [
        { "name": "Idle", "clip": {"name": "rifle_idle", "length": 2.0},
          "transitions": [ {"to": "Walk", "conditions": [{"parameter": "walk", "mode": "if"}], "duration": 0.2} ] },
        { "name": "Walk", "clip": {"name": "walk_forward", "length": 1.0},
          "transitions": [ {"to": "Idle", "conditions": [{"parameter": "idle", "mode": "if"}], "duration": 0.2} ] } ] } ] })");
    return c;
}

}  // namespace content::menu
