#pragma once
// The player's spawn protection look: 0.2 s after the player is shown (match start, every
// respawn) his visible meshes blink green for as long as the team deathmatch controller's
// protection lasts; otherwise they keep their own materials.
#include <memory>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace sv {
class Material;
class Renderer;
}  // namespace sv

struct InsideMats {
    std::vector<std::shared_ptr<sv::Material>> insideMats;
};

class ProtectionMatPlayer : public sv::Component {
  public:
    std::vector<sv::Ref<sv::Renderer>> meshes;
    std::vector<InsideMats> orgMats;  // recorded at start
    std::shared_ptr<sv::Material> protectionMat;
    sv::Color greenColor{0.2f, 1.0f, 0.35f, 1};
    sv::Color darkColor{0.02f, 0.25f, 0.06f, 1};
    sv::Color targetColor{0.2f, 1.0f, 0.35f, 1};
    float colorSwitchDelay = 0;
    sv::RoutineHandle blinkingCo;

    void ApplyProtectionMat(float protectionTime);
    bool showingProtection() const { return applied_; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void DelayInOnEnable();
    void RestoreMaterials();
    sv::Routine Blink(float time);
    bool recorded_ = false;
    bool applied_ = false;
};
