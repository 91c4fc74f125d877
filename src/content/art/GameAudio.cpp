/*
 * Hands out sound clips by name from a cache that lasts the whole run. A name asked for the first
 * time gets a clip whose length follows from its prefix; later requests share that clip.
 */
#include "content/art/GameAudio.hpp"

#include <map>

namespace content {
namespace {
// Lengths by the kind of sound a name starts with; voice lines are longer than effects.
float LengthFor(const std::string& name) {
    struct Rule {
        const char* prefix;
        float seconds;
    };
    static const Rule rules[] = {{"voice_", 1.6f}, {"music_", 90.0f}, {"ambience_", 24.0f},
                                 {"shot_", 0.35f}, {"reload_", 1.2f}, {"step_", 0.25f},
                                 {"ui_", 0.15f},   {"pain_", 0.5f},   {"impact_", 0.3f}};
    for (const Rule& r : rules)
        if (name.rfind(r.prefix, 0) == 0) return r.seconds;
    return 0.6f;
}
}  // namespace

sv::AudioClipPtr GameClip(const std::string& name) {
    static std::map<std::string, sv::AudioClipPtr> clips;
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    auto clip = sv::AudioClip::Create(name, LengthFor(name));
    clips.emplace(name, clip);
    return clip;
}

std::vector<sv::AudioClipPtr> GameClips(const std::string& name, int count) {
    std::vector<sv::AudioClipPtr> out;
    // Numbering starts at 1: "step_wood" with count 2 gives step_wood_1 and step_wood_2, each 0.25
    // s long; a count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i) out.push_back(GameClip(name + "_" + std::to_string(i)));
    return out;
}

}  // namespace content
