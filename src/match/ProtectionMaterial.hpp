#pragma once
// Spawn protection of a team deathmatch bot: from the moment it is enabled its body wears the
// protection look and its health takes no hits, for protetctionTime seconds.
#include <memory>
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {
class Material;
class Renderer;
namespace squad {
class SoldierHealth;
}
}  // namespace sv

class ProtectionMaterial : public sv::Component {
  public:
    // The bot's body renderers (each part of the greybox body) and their normal materials.
    std::vector<sv::Ref<sv::Renderer>> mesh;
    std::vector<std::shared_ptr<sv::Material>> orgMat;
    std::shared_ptr<sv::Material> ProtectoinMat;
    float protetctionTime = 3;
    sv::Ref<sv::squad::SoldierHealth> health;

    void OnCreate() override;
    void OnEnabled() override;
    void RemoveProtection();
};
