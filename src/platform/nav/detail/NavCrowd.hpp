#pragma once
// Private to platform/nav: the DetourCrowd behind NavSystem and the agent bookkeeping that
// NavAgent and NavSystem share. Nothing outside src/platform/nav includes this header.
#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/nav/NavMeshCache.hpp"
#include "platform/nav/detail/NavDetour.hpp"

namespace sv {

struct NavCrowd {
    NavCrowd() = default;
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Crowd over the current mesh with room for `capacity` agents; every registered agent is
    // placed again where it stands.
    void Build(int capacity);
    void Free();
    void Register(NavAgent& a);
    void Unregister(NavAgent& a);
    // Frame step: follow hand-made moves, push tunables, move the crowd, write back.
    void Step(float dt);

    // Places the agent at the mesh point for position (re-adding it to the crowd) and re-plans
    // its destination. False, changing nothing, when position is not on the mesh.
    bool Relocate(NavAgent& a, const Vector3& position);
    void Detach(NavAgent& a);
    // Projects target onto the mesh and plans toward it; false when no mesh is near it.
    bool ApplyTarget(NavAgent& a, const Vector3& target);
    void SurfaceMove(NavAgent& a, const Vector3& position);
    void WriteBack(NavAgent& a, float dt);
    void WriteObject(NavAgent& a);
    float Remaining(const NavAgent& a) const;
    // Distance through the corners the crowd sees (exact when the last one ends the path).
    float CornerDistance(const dtCrowdAgent& ag) const;
    int FilterFor(uint32_t areaMask);
    dtCrowdAgentParams Params(const NavAgent& a, float maxSpeed, bool crowded);
    float MaxSpeedFor(NavAgent& a, const dtCrowdAgent& ag);

    const dtCrowdAgent* AgentOf(const NavAgent& a) const;
    dtCrowdAgent* EditableAgentOf(const NavAgent& a);
    static Vector3 FeetOf(const NavAgent& a);
    static bool Pending(const dtCrowdAgent& ag);

    std::shared_ptr<NavMesh> mesh;
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    std::vector<Ref<NavAgent>> agents;  // registration order
    unsigned short filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {0xFFFF};
    int filterCount = 1;
    bool filterWarned = false;
    uint64_t steps = 1;  // stamp for per-step caches; 0 means "never"
    NavMeshCache cache;
    std::vector<dtPolyRef> scratch;
};

}  // namespace sv
