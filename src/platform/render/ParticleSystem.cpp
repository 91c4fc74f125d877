/*
 * Runs an effect as a small state machine: PlaySelf arms the timers, Advance emits and then ages
 * and moves the particles, and RunStopAction follows once the effect has ended and no particle is
 * left. state_ and emitting_ are separate because a one-shot effect stays Playing after its
 * emission ends, until its last particle dies. An explicit stop sets stopActionDue_, which a later
 * Advance acts on.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/render/RenderSystem.hpp"

namespace sv {

namespace {
constexpr float kGravity = -9.81f;
constexpr float kMinDuration = 0.01f;
}  // namespace

void ParticleSystem::OnCreate() {
    RenderSystem::Of(*this).Add(*this);
}

void ParticleSystem::OnEnabled() {
    if (playOnAwake) PlaySelf();
}

// Resetting stopActionDue_ means that hiding the effect cancels a stop action still waiting.
void ParticleSystem::OnDisabled() {
    state_ = State::Stopped;
    emitting_ = false;
    stopActionDue_ = false;
    particles_.clear();
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
    f(*this);  // itself even while hidden, so a later show finds it in the asked-for state
    if (!withChildren) return;
    for (ParticleSystem* p : object().GetAllInChildren<ParticleSystem>())
        if (p != this) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing) return;
    // Resuming keeps the cycle time, remaining delay and carry; only a stopped effect starts again
    // from zero.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    time_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    emitCarry_ = 0;
    emitting_ = true;
    burstDue_ = true;
    stopActionDue_ = false;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    // Clearing comes before the state check, so an effect that has already stopped can still lose
    // its particles in flight.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    emitting_ = false;
    stopActionDue_ = true;
}

void ParticleSystem::Emit(int count) {
    Emit(count, object().world().engine().random);
}

void ParticleSystem::Emit(int count, Random& rng) {
    // Emits only what fits: with maxParticles 200 and 195 alive, a request for 20 gives 5.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    const Transform& t = transform();
    const float cosMax = std::cos(math::Clamp(shapeAngle, 0.0f, 180.0f) * math::kDeg2Rad);
    for (int i = 0; i < count; ++i) {
        Vector3 dir;
        Vector3 offset;
        if (shapeAngle >= 180) {
            dir = rng.OnUnitSphere();
            offset = dir * shapeRadius;
        } else {
            // Uniform over the cap of the cone around +z.
            const float z = rng.Range(cosMax, 1.0f);
            const float phi = rng.Range(0.0f, 2 * math::kPi);
            // Distance from the axis that gives dir unit length: z = 0.6 gives r = 0.8. The max
            // keeps rounding from putting a negative number under the root.
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vector3(r * std::cos(phi), r * std::sin(phi), z);
            offset = Vector3(dir.x, dir.y, 0) * shapeRadius;
        }
        Particle p;
        p.lifetime = std::max(1e-3f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        // World particles take the transform once, at birth, so later movement of the object does
        // not carry them along.
        if (simulationSpace == ParticleSpace::World) {
            p.position = t.TransformPoint(offset);
            p.velocity = t.TransformDirection(dir) * startSpeed;
        } else {
            p.position = offset;
            p.velocity = dir * startSpeed;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::RunStopAction() {
    stopActionDue_ = false;
    switch (stopAction) {
        case ParticleEnd::None:
            break;
        case ParticleEnd::Disable:
            object().SetActive(false);
            break;
        case ParticleEnd::Destroy:
            object().world().Destroy(object());
            break;
    }
}

void ParticleSystem::Advance(float dt) {
    if (state_ == State::Paused) return;
    // Handled before dt is scaled, so a waiting stop action still runs when simulationSpeed is 0.
    if (state_ == State::Stopped && particles_.empty()) {
        if (stopActionDue_) RunStopAction();
        return;
    }
    dt *= std::max(0.0f, simulationSpeed);
    if (!(dt > 0)) return;
    Random& rng = object().world().engine().random;

    if (state_ == State::Playing && emitting_) {
        float left = dt;
        // The delay uses up only its share of the step: 0.1 s left in a 0.25 s step leaves 0.15 s
        // for emission.
        if (delayLeft_ > 0) {
            const float used = std::min(delayLeft_, left);
            delayLeft_ -= used;
            left -= used;
        }
        // The lower limit keeps the loop below advancing; a looping cycle of zero length would
        // never use up the step.
        const float cycle = std::max(kMinDuration, duration);
        // Splits the step at cycle ends, so a long frame misses no burst. With a cycle of 1, time_
        // at 0.9 and 0.3 left, 0.1 finishes this cycle and 0.2 goes to the next.
        while (left > 0 && emitting_ && delayLeft_ <= 0) {
            if (burstDue_) {
                Emit(burstCount, rng);
                burstDue_ = false;
            }
            const float step = std::min(left, cycle - time_);
            emitCarry_ += std::max(0.0f, rateOverTime) * step;
            // Whole particles are emitted and the fraction is carried over. At rate 10 and steps
            // of 0.016 s, each step adds 0.16, so the first particle comes on the seventh step.
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n, rng);
            time_ += step;
            left -= step;
            if (time_ >= cycle) {
                if (loop) {
                    time_ = 0;
                    burstDue_ = true;
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }

    Vector3 gravity(0, kGravity * gravityModifier * dt, 0);
    // Local velocities are in the object's axes, so gravity is turned into them to keep pulling
    // down in the world.
    if (simulationSpace == ParticleSpace::Local && gravityModifier != 0)
        gravity = transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is stepped too.
            // Particle order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }

    // A one-shot effect ends here by itself, while a stopped one needs the flag so its action runs
    // once. The action may destroy the object, so it comes last.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) {
        state_ = State::Stopped;
        RunStopAction();
    } else if (state_ == State::Stopped && particles_.empty() && stopActionDue_) {
        RunStopAction();
    }
}

}  // namespace sv
