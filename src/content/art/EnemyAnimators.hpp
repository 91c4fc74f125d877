#pragma once
// Animation controllers of the enemies, kept as data: the soldier's locomotion blend with its
// upper-body layer of shots, reloads and hit reactions, the zombie's swinging arms, and the
// squad soldier's walk.
#include <memory>

namespace sv {
class CompiledAnimGraph;
}

namespace content {

std::shared_ptr<const sv::CompiledAnimGraph> SoldierController();
std::shared_ptr<const sv::CompiledAnimGraph> ZombieController();
std::shared_ptr<const sv::CompiledAnimGraph> SquadSoldierController();

}  // namespace content
