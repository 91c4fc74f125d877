#pragma once
// The practice arena's own interface on the HUD: the standing notice that nothing here is paid
// or recorded, and the respawn countdown panel.
#include "platform/core/Object.hpp"

namespace sv {
class Text;
}

namespace content::practice {

struct PracticeUi {
    sv::Ref<sv::SceneObject> notice;
    sv::Ref<sv::SceneObject> respawnPanel;  // hidden until the player dies
    sv::Ref<sv::Text> respawnMessage;
};

inline constexpr const char* kPracticeNotice =
    "PRACTICE  -  NO COINS, NO STARS: NOTHING HERE IS PAID OR RECORDED";

PracticeUi BuildPracticeUi(sv::Transform& hudCanvas);

}  // namespace content::practice
