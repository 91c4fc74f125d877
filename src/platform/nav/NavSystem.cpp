/*
 * Holds the scene's nav mesh and moves agents over it with a Detour crowd. NavSystem bakes or
 * receives a mesh, forwards queries to it and steps NavCrowd after a frame. A step carries object
 * moves and changed agent settings into the crowd, updates it, then writes the results back to the
 * objects. Changing the mesh frees the crowd and builds a new one that places the registered
 * agents again. An agent with slot_ -1 is registered but not in the crowd, for want of a mesh or
 * of ground near it.
 */
#include "platform/nav/NavSystem.hpp"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/nav/NavBuildInput.hpp"
#include "platform/nav/detail/NavCrowd.hpp"

namespace sv {

using navdetail::FromDt;
using navdetail::ToDt;

namespace {

// Capacities start here and double until the agents fit, so 65 agents get 128 slots.
constexpr int kMinCapacity = 64;
constexpr float kArriveTolerance = 0.05f;  // nearer than this to the end counts as there
constexpr float kSlideLimit = 2.0f;        // a moved destination this close slides the path end
constexpr float kMovedEpsilon = 1e-3f;     // object moves below this are rounding, not moves

float Horizontal(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

// ---- NavCrowd -------------------------------------------------------------------------

NavCrowd::~NavCrowd() {
    Free();
}

// Agents stay registered and just lose their slots, so a later Build can place them again. The
// crowd refers to the mesh, so this must run before the mesh is released.
void NavCrowd::Free() {
    for (auto& r : agents)
        if (NavAgent* a = r.get()) a->slot_ = -1;
    dtFreeCrowd(crowd);
    crowd = nullptr;
    capacity = 0;
}

// A Detour crowd has a fixed size, so growing means starting anew. Relocate puts each agent at its
// object's position and requests its destination again. Agents with no mesh near them keep slot
// -1.
void NavCrowd::Build(int cap) {
    Free();
    if (!mesh) return;
    crowd = dtAllocCrowd();
    const float maxRadius = std::max(mesh->settings().agentRadius, 0.6f);
    if (!crowd || !crowd->init(cap, maxRadius, mesh->impl().mesh)) {
        Log::Error("nav: could not set up the crowd for " + std::to_string(cap) + " agents");
        dtFreeCrowd(crowd);
        crowd = nullptr;
        return;
    }
    capacity = cap;
    // Avoidance qualities, from cheap to thorough (samples around the current velocity).
    dtObstacleAvoidanceParams p;
    // Starts from Detour's defaults, so the fields not set below keep their values.
    std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof p);
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    // The masks outlive the crowd, so filter numbers stay valid across a rebuild. This must come
    // before the agents are placed, because Relocate searches with these filters.
    for (int i = 0; i < filterCount; ++i) {
        dtQueryFilter* f = crowd->getEditableFilter(i);
        f->setIncludeFlags(filterMasks[i]);
        f->setExcludeFlags(0);
    }
    for (auto& r : agents) {
        NavAgent* a = r.get();
        if (!a) continue;
        Relocate(*a, FeetOf(*a));
    }
}

// Without a mesh the agent is just listed, and SetNavMesh places it later. Registering twice does
// nothing.
void NavCrowd::Register(NavAgent& a) {
    if (a.registered_) return;
    a.registered_ = true;
    a.slot_ = -1;
    a.wrote_ = false;
    a.syncedPosition_ = false;
    a.lastNext_ = FeetOf(a);
    agents.emplace_back(&a);
    if (!mesh) return;
    if (!crowd || static_cast<int>(agents.size()) > capacity) {
        int cap = std::max(kMinCapacity, capacity);
        while (cap < static_cast<int>(agents.size())) cap *= 2;
        Build(cap);  // places every agent, this one included
        return;
    }
    Relocate(a, a.lastNext_);
}

// The agent leaves the crowd while its slot is still known, and then its state is reset. Empty
// references are swept out of the list on the way.
void NavCrowd::Unregister(NavAgent& a) {
    if (!a.registered_) return;
    Detach(a);
    a.registered_ = false;
    a.hasTarget_ = a.queued_ = a.targetFailed_ = a.targetOffMesh_ = false;
    a.wrote_ = a.syncedPosition_ = false;
    agents.erase(std::remove_if(agents.begin(), agents.end(),
                                [&](const Ref<NavAgent>& r) { return r.get() == &a || !r; }),
                 agents.end());
}

const dtCrowdAgent* NavCrowd::AgentOf(const NavAgent& a) const {
    if (!crowd || a.slot_ < 0) return nullptr;
    return crowd->getAgent(a.slot_);
}

dtCrowdAgent* NavCrowd::EditableAgentOf(const NavAgent& a) {
    if (!crowd || a.slot_ < 0) return nullptr;
    return crowd->getEditableAgent(a.slot_);
}

// The object's pivot sits baseOffset above the ground: at height 3 with an offset of 1, the feet
// are at 2. WriteObject adds the offset back.
Vector3 NavCrowd::FeetOf(const NavAgent& a) {
    return a.transform().position() - math::kUp * a.baseOffset;
}

// True while a path is still being planned. Step holds a queued destination back until this ends.
bool NavCrowd::Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Agents with equal masks share one filter, and a filter number is not given back once taken.
// Polygon flags have 16 bits, so higher mask bits are dropped: 0x10001 and 0x1 share a filter.
// When the table is full the result is filter 0, with a single warning.
int NavCrowd::FilterFor(uint32_t areaMask) {
    const auto mask = static_cast<unsigned short>(areaMask & 0xFFFFu);
    for (int i = 0; i < filterCount; ++i)
        if (filterMasks[i] == mask) return i;
    if (filterCount >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!filterWarned)
            Log::Warning("nav: more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                         " different agent area masks; further agents walk on every area");
        filterWarned = true;
        return 0;
    }
    const int i = filterCount++;
    filterMasks[i] = mask;
    if (crowd) {
        dtQueryFilter* f = crowd->getEditableFilter(i);
        f->setIncludeFlags(mask);
        f->setExcludeFlags(0);
    }
    return i;
}

dtCrowdAgentParams NavCrowd::Params(const NavAgent& a, float maxSpeed, bool crowded) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    // Radius and height get a small minimum, so zero or negative values do not reach Detour. The
    // ranges below scale with the radius: 0.5 gives 6 m for neighbours and 15 m for path
    // shortcuts.
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance only pays with other agents about: against walls alone it makes agents creep
    // toward destinations that lie at the mesh edge, and the path already keeps them off walls.
    if (a.avoidance != NavAvoidance::None && crowded) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // None has no preset, so the enum value less one picks among the four that Build set up.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.avoidance) - 1);
    }
    p.queryFilterType = static_cast<unsigned char>(FilterFor(a.areaMask));
    return p;
}

// The destination is kept, so a later Relocate can resume it. A zero stamp marks the cached
// remaining distance as stale.
void NavCrowd::Detach(NavAgent& a) {
    if (crowd && a.slot_ >= 0) crowd->removeAgent(a.slot_);
    a.slot_ = -1;
    a.remainingStamp_ = 0;
}

// Looks for ground first and gives up the old slot after that, so an agent for which none is found
// stays where it was. The caller decides whether to detach it.
bool NavCrowd::Relocate(NavAgent& a, const Vector3& position) {
    if (!crowd) return false;
    const dtCrowdAgentParams params = Params(a, a.isStopped ? 0.0f : a.speed, true);
    dtPolyRef ref = 0;
    float pt[3];
    if (!mesh->impl().Place(position, *crowd->getFilter(params.queryFilterType), ref, pt)) return false;
    if (a.slot_ >= 0) crowd->removeAgent(a.slot_);
    a.slot_ = crowd->addAgent(pt, &params);
    a.remainingStamp_ = 0;
    if (a.slot_ < 0) {
        Log::Error("nav: the crowd is full; agent on '" + a.name() + "' is off the mesh");
        return false;
    }
    a.lastNext_ = FromDt(pt);
    // Uses the point first asked for, not the snapped target_, so the destination is looked up
    // afresh from the original request.
    if (a.hasTarget_) {
        a.queued_ = false;
        ApplyTarget(a, a.requested_);
    }
    if (a.updatePosition) WriteObject(a);
    return true;
}

// Snaps the destination to the mesh, then either slides the end of the current path or requests a
// new one. When no mesh is near, target_ keeps the raw point, the failure is flagged and the
// agent's old move is cancelled.
bool NavCrowd::ApplyTarget(NavAgent& a, const Vector3& target) {
    dtCrowdAgent* ag = EditableAgentOf(a);
    if (!ag) return false;
    a.remainingStamp_ = 0;
    const dtQueryFilter* filter = crowd->getFilter(ag->params.queryFilterType);
    dtPolyRef ref = 0;
    float pt[3];
    bool onMesh = false;
    if (!mesh->impl().Target(target, *filter, ref, pt, onMesh)) {
        a.targetFailed_ = true;
        a.targetOffMesh_ = true;
        a.target_ = target;
        crowd->resetMoveTarget(a.slot_);
        return false;
    }
    a.targetFailed_ = false;
    a.targetOffMesh_ = !onMesh;
    a.target_ = FromDt(pt);
    // A destination that moved a little (a followed target) slides the end of the current
    // path along the surface instead of planning again from scratch.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial && ag->corridor.getPathCount() > 0 &&
        dtVdist(ag->targetPos, pt) <= kSlideLimit) {
        dtNavMeshQuery* q = mesh->impl().query;
        // It must end on the very polygon of the new point (not one above or below it).
        if (ag->corridor.moveTargetPosition(pt, q, filter) && ag->corridor.getLastPoly() == ref &&
            dtVdist2DSqr(ag->corridor.getTarget(), pt) <= 1e-4f) {
            // Detour slides along the surface in the horizontal plane and does not fit the height,
            // so y comes from the point found. The test above allows 1 cm of horizontal error, as
            // 1e-4 is a squared distance.
            const float end[3] = {ag->corridor.getTarget()[0], pt[1], ag->corridor.getTarget()[2]};
            // getPath points into the corridor's own buffer, which setCorridor writes to, so the
            // path is copied out first.
            scratch.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
            ag->corridor.setCorridor(end, scratch.data(), static_cast<int>(scratch.size()));
            // The crowd's record of the target must match the corridor's new end, or the next
            // update would see a mismatch and plan again.
            dtVcopy(ag->targetPos, end);
            ag->targetRef = ag->corridor.getLastPoly();
            return true;
        }
    }
    return crowd->requestMoveTarget(a.slot_, ref, pt);
}

// Moves the agent toward the position without leaving the mesh: a wall holds it back, and the next
// WriteBack then puts the object at the constrained point.
void NavCrowd::SurfaceMove(NavAgent& a, const Vector3& position) {
    dtCrowdAgent* ag = EditableAgentOf(a);
    if (!ag) return;
    float p[3];
    ToDt(position, p);
    if (ag->corridor.movePosition(p, mesh->impl().query, crowd->getFilter(ag->params.queryFilterType)))
        dtVcopy(ag->npos, ag->corridor.getPos());
    a.lastNext_ = FromDt(ag->npos);
    a.remainingStamp_ = 0;
}

void NavCrowd::WriteObject(NavAgent& a) {
    a.transform().SetPosition(a.lastNext_ + math::kUp * a.baseOffset);
    // Reads the position back instead of keeping the value passed in, so any rounding in the
    // transform is not mistaken for a move by someone else.
    a.lastWritten_ = a.transform().position();
    a.wrote_ = true;
    a.syncedPosition_ = true;
}

// Copies the crowd's result to the object. With updatePosition off, syncedPosition_ is cleared, so
// when it is turned on again Step does not take the gap between object and agent for a teleport.
void NavCrowd::WriteBack(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = AgentOf(a);
    if (!ag) return;
    a.lastNext_ = FromDt(ag->npos);
    if (a.updatePosition)
        WriteObject(a);
    else
        a.syncedPosition_ = false;
    if (!a.updateRotation || dt <= 0) return;
    // Prefers the velocity the agent is steering for and falls back to its actual one. Below 0.1
    // m/s neither gives a steady direction, so the rotation is left alone.
    Vector3 dir = FromDt(ag->nvel);
    if (Horizontal(dir) < 0.1f) dir = FromDt(ag->vel);
    if (Horizontal(dir) < 0.1f) return;
    Transform& t = a.transform();
    const Vector3 f = t.forward();
    // Yaw is measured from +z toward +x, so facing +x is 90 degrees. DeltaAngle takes the shorter
    // way round, and the clamp limits the turn: 120 degrees per second over 0.02 s allows 2.4.
    const float current = std::atan2(f.x, f.z) * math::kRad2Deg;
    const float wanted = std::atan2(dir.x, dir.z) * math::kRad2Deg;
    const float maxTurn = std::max(a.angularSpeed, 0.0f) * dt;
    const float turn = math::Clamp(math::DeltaAngle(current, wanted), -maxTurn, maxTurn);
    if (turn != 0) t.SetRotation(math::AngleAxis(turn, math::kUp) * t.rotation());
}

// Adds up the legs from the agent through the corners the crowd currently sees. Detour keeps a few
// corners ahead, so on a long path this is less than the full length.
float NavCrowd::CornerDistance(const dtCrowdAgent& ag) const {
    float d = 0;
    const float* from = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += dtVdist(from, &ag.cornerVerts[i * 3]);
        from = &ag.cornerVerts[i * 3];
    }
    return d;
}

// Caches the length for the current step, since both callers' queries and MaxSpeedFor may need it.
// If the last visible corner is the path's end, the corners suffice; with no corners it is the
// straight distance to the target; otherwise the whole corridor is measured. An agent outside the
// crowd gets 0.
float NavCrowd::Remaining(const NavAgent& a) const {
    if (a.remainingStamp_ == steps) return a.remaining_;
    const dtCrowdAgent* ag = AgentOf(a);
    float rem = 0;
    if (ag) {
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            rem = CornerDistance(*ag);
        else if (ag->ncorners == 0)
            rem = dtVdist(ag->npos, ag->corridor.getTarget());
        else
            rem = mesh->impl().CorridorLength(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                              ag->corridor.getPathCount());
    }
    if (rem < kArriveTolerance) rem = 0;
    a.remaining_ = rem;
    a.remainingStamp_ = steps;
    return rem;
}

// Caps the speed so that the agent can stop in time, from v * v = 2 * acceleration * distance.
// With an acceleration of 8 and 1 m left before the stopping distance, the cap is 4 m/s. Without a
// valid path the plain speed is returned.
float NavCrowd::MaxSpeedFor(NavAgent& a, const dtCrowdAgent& ag) {
    float v = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
    if (v <= 0 || !a.hasTarget_ || ag.targetState != DT_CROWDAGENT_TARGET_VALID) return v;
    const float acc = std::max(a.acceleration, 0.01f);
    const float stop = std::max(a.stoppingDistance, 0.0f);
    // Farther out than this, braking has no effect. Speed 4, acceleration 8 and a stopping
    // distance of 0.5 give 0.5 + 1 + 0.1 = 1.6 m.
    const float brakeRange = stop + (a.autoBraking ? v * v / (2.0f * acc) : 0.0f) + 0.1f;
    // The corners seen are a lower bound of the path left; only near the end is the exact
    // length needed.
    const bool endSeen = ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!endSeen && CornerDistance(ag) > brakeRange) return v;
    const float rem = Remaining(a);
    if (rem <= stop) return 0.0f;  // arrived
    if (!a.autoBraking) return v;
    // Brake to stop at the stopping distance. The crowd slows agents within two radii of the
    // end by itself; divide that share out so the two do not multiply.
    const float brake = std::sqrt(2.0f * acc * (rem - stop));
    float share = 1.0f;
    if (ag.ncorners > 0 && endSeen) {
        const float* end = &ag.cornerVerts[(ag.ncorners - 1) * 3];
        // At 0.25 m from the end with a radius of 0.5, the crowd scales speed by 0.25, so brake is
        // divided by 0.25 and the product is brake again. The floor of 1e-3 below avoids a
        // division by zero at the end itself.
        share = std::min(1.0f, dtVdist2D(ag.npos, end) / (2.0f * ag.params.radius));
    }
    return std::min(v, brake / std::max(share, 1e-3f));
}

void NavCrowd::Step(float dt) {
    if (!crowd || dt <= 0) return;
    for (size_t i = 0; i < agents.size(); ++i) {
        NavAgent* a = agents[i].get();
        if (!a || a->slot_ < 0) continue;
        // Someone moved the object: a small move slides the agent along the mesh, a jump
        // teleports it (off the mesh if it landed nowhere near it).
        if (a->updatePosition && a->syncedPosition_ && a->wrote_) {
            const Vector3 now = a->transform().position();
            if (glm::length(now - a->lastWritten_) > kMovedEpsilon) {
                // Only the horizontal offset decides. With a radius of 0.5, a push of 0.4 slides
                // and one of 3 m teleports; an object lifted straight up slides too, and is set
                // back on the surface.
                const Vector3 feet = now - math::kUp * a->baseOffset;
                if (Horizontal(feet - a->lastNext_) <= std::max(a->radius, 0.1f))
                    SurfaceMove(*a, feet);
                else if (!Relocate(*a, feet))
                    Detach(*a);
                if (a->slot_ < 0) continue;
            }
        }
        // Fetched after the move is handled, because Relocate may have given the agent another
        // slot.
        dtCrowdAgent* ag = EditableAgentOf(*a);
        // A destination set during planning waits here, so one that changes each frame does not
        // keep restarting the search.
        if (a->queued_ && !Pending(*ag)) {
            a->queued_ = false;
            ApplyTarget(*a, a->queuedTarget_);
        }
        const dtCrowdAgentParams want = Params(*a, MaxSpeedFor(*a, *ag), ag->nneis > 0);
        const dtCrowdAgentParams& have = ag->params;
        // Parameters are sent just when something changed. The two ranges follow the radius and
        // the separation weight is constant, so they need no comparison.
        if (want.radius != have.radius || want.height != have.height ||
            want.maxAcceleration != have.maxAcceleration || want.maxSpeed != have.maxSpeed ||
            want.updateFlags != have.updateFlags ||
            want.obstacleAvoidanceType != have.obstacleAvoidanceType ||
            want.queryFilterType != have.queryFilterType) {
            // Must be worked out before the update, because have refers to the live parameters
            // that the call overwrites.
            const bool refilter = want.queryFilterType != have.queryFilterType;
            crowd->updateAgentParameters(a->slot_, &want);
            // The current path was planned with the old filter and may cross areas the new one
            // rejects.
            if (refilter && a->hasTarget_) ApplyTarget(*a, a->requested_);
        }
    }
    crowd->update(dt, nullptr);
    // Makes the cached remaining distances stale, as they are stamped with the step they were
    // measured in.
    ++steps;
    for (size_t i = 0; i < agents.size(); ++i)
        if (NavAgent* a = agents[i].get()) WriteBack(*a, dt);
}

// ---- NavSystem ------------------------------------------------------------------------

NavSystem::NavSystem() : crowd_(std::make_unique<NavCrowd>()) {}
NavSystem::~NavSystem() {
    // Agents outliving the system (engine teardown) must not reach back into it.
    for (auto& r : crowd_->agents)
        if (NavAgent* a = r.get()) {
            // With this cleared, a later Unregister returns at once.
            a->registered_ = false;
            a->slot_ = -1;
        }
}

NavSystem& NavSystem::Get() {
    return Engine::Current().System<NavSystem>();
}

// For callers that may run without an engine or before the system exists; they get null.
NavSystem* NavSystem::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<NavSystem>() : nullptr;
}

// The new mesh is installed only once both baking and loading have worked, so a failure leaves the
// current mesh and its agents as they are. Extra geometry joins the same input and so counts
// toward the cache key.
bool NavSystem::BakeScene(const NavBuildSettings& settings, const NavBuildInput* extra, std::string* error) {
    NavBuildInput input;
    input.AddSources(Engine::Current().world);
    if (extra) input.Append(*extra);
    std::string why;
    auto data = crowd_->cache.Bake(input, settings, &why);
    std::shared_ptr<NavMesh> mesh = data ? NavMesh::Create(data, &why) : nullptr;
    if (!mesh) {
        Log::Error(why);
        if (error) *error = why;
        return false;
    }
    SetNavMesh(std::move(mesh));
    return true;
}

// Null is allowed: it drops the mesh and leaves the agents registered, to be placed when the next
// one arrives. The crowd is freed first because it points into the old mesh.
void NavSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    crowd_->Free();
    crowd_->mesh = std::move(mesh);
    if (!crowd_->mesh) return;
    int cap = kMinCapacity;
    while (cap < static_cast<int>(crowd_->agents.size())) cap *= 2;
    crowd_->Build(cap);
}

const std::shared_ptr<NavMesh>& NavSystem::navMesh() const {
    return crowd_->mesh;
}
NavMeshCache& NavSystem::cache() {
    return crowd_->cache;
}

bool NavSystem::NearestPoint(const Vector3& source, NavHit& hit, float maxDistance,
                               uint32_t areaMask) const {
    if (!crowd_->mesh) {
        hit = NavHit{};
        return false;
    }
    return crowd_->mesh->NearestPoint(source, hit, maxDistance, areaMask);
}

NavPathStatus NavSystem::FindPath(const Vector3& from, const Vector3& to, NavPath& path,
                                       uint32_t areaMask) const {
    if (!crowd_->mesh) {
        path.Clear();
        return path.status;
    }
    return crowd_->mesh->FindPath(from, to, path, areaMask);
}

// With no mesh the ray counts as stopped at its start, the same answer as for a start off the
// mesh.
bool NavSystem::CastRay(const Vector3& from, const Vector3& to, NavHit& hit, uint32_t areaMask) const {
    if (!crowd_->mesh) {
        hit = NavHit{};
        hit.position = from;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    return crowd_->mesh->CastRay(from, to, hit, areaMask);
}

bool NavSystem::RandomPoint(const Vector3& center, float radius, Vector3& result, uint32_t areaMask) const {
    return crowd_->mesh && crowd_->mesh->RandomPoint(center, radius, result, areaMask);
}

size_t NavSystem::agentCount() const {
    return crowd_->agents.size();
}
uint64_t NavSystem::stepCount() const {
    return crowd_->steps - 1;
}

// Step ignores a dt of zero or less, so such a frame leaves the objects untouched.
void NavSystem::OnAfterFrame(float dt) {
    crowd_->Step(dt);
}

// The old scene's mesh must not serve the new one. The cache is kept, so coming back to a scene
// can skip the bake.
void NavSystem::OnSceneLoaded(int) {
    SetNavMesh(nullptr);
}

}  // namespace sv
