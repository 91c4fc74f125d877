#pragma once
// The engine's navigation system: the scene's nav mesh, its queries, and the crowd that moves
// every NavAgent once per frame (after the frame hooks and routines, before the animators).
// A scene load drops the mesh; baked data stays cached for the next visit.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/EngineSystem.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshCache.hpp"
#include "platform/nav/NavTypes.hpp"

namespace sv {

class NavAgent;
class NavBuildInput;

class NavSystem : public EngineSystem {
  public:
    NavSystem();
    ~NavSystem() override;

    // The running engine's navigation system (created on first use) or null when there is none.
    static NavSystem& Get();
    static NavSystem* Find();

    // Bakes every enabled nav source of the scene, plus extra geometry, through the cache and
    // makes the result the scene's mesh. On failure the reason is logged (and returned in
    // error) and the current mesh stays.
    bool BakeScene(const NavBuildSettings& settings, const NavBuildInput* extra = nullptr,
                   std::string* error = nullptr);
    // Replaces the scene's mesh (null clears it). Every agent is placed again where it stands.
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    const std::shared_ptr<NavMesh>& navMesh() const;
    NavMeshCache& cache();

    // Queries on the scene's mesh (see NavMesh); they fail while there is none.
    bool NearestPoint(const Vector3& source, NavHit& hit, float maxDistance,
                        uint32_t areaMask = kNavAllAreas) const;
    NavPathStatus FindPath(const Vector3& from, const Vector3& to, NavPath& path,
                                uint32_t areaMask = kNavAllAreas) const;
    bool CastRay(const Vector3& from, const Vector3& to, NavHit& hit, uint32_t areaMask = kNavAllAreas) const;
    bool RandomPoint(const Vector3& center, float radius, Vector3& result,
                     uint32_t areaMask = kNavAllAreas) const;

    // Enabled agents, on the mesh or not.
    size_t agentCount() const;
    // Crowd steps run so far.
    uint64_t stepCount() const;

    void OnAfterFrame(float dt) override;
    void OnSceneLoaded(int buildIndex) override;

  private:
    friend class NavAgent;
    std::unique_ptr<struct NavCrowd> crowd_;
};

}  // namespace sv
