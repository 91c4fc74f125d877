#pragma once
// Presses controls by name (in the menu, or in a match loaded directly), one after another, as a player's
// taps would (through the interface's pointer handling): the window's --menu-panel option uses it to open a
// panel for a screenshot, and tests use it to walk a route through the menu.
#include <string>
#include <vector>

namespace sv {
class Engine;
}

namespace content::menu {

class MenuRoute {
  public:
    explicit MenuRoute(std::vector<std::string> steps, int framesBetween = 20);

    // Call once before every frame.
    void Step(sv::Engine& engine);
    bool done() const { return next_ >= steps_.size(); }
    // Why the route stopped early (a control that never became pressable), or empty.
    const std::string& error() const { return error_; }

    // Splits "Campaign,Chapter1,Level3" into its names; empty names are dropped.
    static std::vector<std::string> Parse(const std::string& list);

  private:
    std::vector<std::string> steps_;
    size_t next_ = 0;
    int framesBetween_;
    int wait_ = 0;
    int tries_ = 0;
    std::string error_;
};

}  // namespace content::menu
