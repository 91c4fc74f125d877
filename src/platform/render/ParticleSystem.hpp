#pragma once
// A particle effect: emits particles for `duration` seconds (again and again when it loops)
// and moves them until their lifetime runs out. Particles are plain data the drawer reads;
// their directions come from the engine's one random source, so effects replay exactly.
//
// Playing: from Play until the emission ends and the last particle has died (a looping effect
// plays until Stop). Stop ends the emission; the particles in flight live out their lifetime
// unless the stop clears them. Hiding the object clears the effect; showing it again replays
// it when playOnAwake is set, as pooled effects expect.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class Random;

struct Particle {
    Vector3 position{0};  // in the system's simulation space
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;
};

enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens to the object once the effect has stopped and its last particle is gone.
enum class ParticleEnd { None, Disable, Destroy };

class ParticleSystem : public Component {
  public:
    // Main.
    float duration = 1;  // seconds of one emission cycle (at least 0.01)
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.1f;
    Color startColor = Color::White();
    float gravityModifier = 0;
    int maxParticles = 200;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleEnd stopAction = ParticleEnd::None;
    // Emission: a steady rate plus a burst at the start of every cycle.
    float rateOverTime = 10;
    int burstCount = 0;
    // Shape: a cone around the forward axis (180 degrees or more: every direction).
    float shapeAngle = 25;
    float shapeRadius = 0;

    // withChildren: the same for the effects on the child objects too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Playing, paused or still showing particles.
    bool IsAlive() const { return state_ != State::Stopped || !particles_.empty(); }
    float time() const { return time_; }  // within the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Engine side: one step of dt seconds (scaled or real, as useUnscaledTime says).
    void Advance(float dt);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F f);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void Emit(int count, Random& rng);
    void RunStopAction();

    State state_ = State::Stopped;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool stopActionDue_ = false;
    std::vector<Particle> particles_;
};

}  // namespace sv
