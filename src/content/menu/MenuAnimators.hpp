#pragma once
// The menu's animation controllers, made once per run and shared.
#include <memory>

namespace sv {
class CompiledAnimGraph;
}

namespace content::menu {

// A panel's opening: one short pass that ends by switching its own animator off.
// stopEvent is the controller operation called at the end.
std::shared_ptr<const sv::CompiledAnimGraph> PanelOpenController(bool environmentPanel);
// The background's cycle: a fade and the next environment every pass.
std::shared_ptr<const sv::CompiledAnimGraph> BackgroundCycleController();
// The walking figure: "idle" and "walk" booleans.
std::shared_ptr<const sv::CompiledAnimGraph> MenuWalkerController();

}  // namespace content::menu
