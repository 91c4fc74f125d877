#include "content/battle/PlayerMotionRig.hpp"

#include "content/art/GameAudio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "player/PlayerMotion.hpp"

namespace content::battle {

void AddPlayerMotion(sv::SceneObject& player) {
    auto& steps = sv::CreateObject("Footsteps", &player.transform());
    auto& source = steps.AddComponent<sv::AudioSource>();
    source.playOnAwake = false;
    source.SetVolume(0.5f);
    auto& m = player.AddComponent<PlayerMotion>();
    m.footstepSource = &source;
    // A gentle bob: a few centimetres, two steps up and down per cycle across.
    m.headBob.HorizontalBobRange = 0.04f;
    m.headBob.VerticalBobRange = 0.05f;
    m.headBob.VerticaltoHorizontalRatio = 2;
    m.landingBob.BobDuration = 0.15f;
    m.landingBob.BobAmount = 0.12f;
    m.fovKick.FOVIncrease = 5;
    m.fovKick.TimeToIncrease = 0.5f;
    m.fovKick.TimeToDecrease = 0.5f;
    m.tilts.angle = 0.09f;  // about 10 degrees of roll
    m.tilts.maxDelta = 20;
    m.tilts.outputRange = 0.9f;  // a peek settles about halfway out: 0.45 m
    m.tilts.smooth = 6;
    m.grab.range = 3;
    m.grab.rangeObject = 1.4f;
    m.grab.throwForce = 40;  // a 4 kg crate leaves at 10 m/s
    // The arenas' surfaces by physics material; anything else sounds like dirt.
    const struct {
        const char* surface;
        const char* clips;
    } surfaces[] = {{"Wood", "step_wood"},   {"Sand", "step_sand"},   {"Stone", "step_concrete"},
                    {"Metal", "step_metal"}, {"Dirt", "step_dirt"},   {"Grass", "step_grass"},
                    {"Snow", "step_snow"},   {"Water", "step_water"}, {"Not Defined", "step_dirt"}};
    for (const auto& s : surfaces) m.footstepSurfaces.push_back({s.surface, GameClips(s.clips, 2)});
}

}  // namespace content::battle
