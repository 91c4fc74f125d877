/*
 * Records lifecycle hooks as "tag:hook" lines in a journal that several probes can share, so a
 * test can compare the order of calls across objects.
 */
#pragma once
// A component that writes every hook it hears into a shared journal.
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"

namespace svtest {

struct Journal {
    std::vector<std::string> lines;
    size_t Count(const std::string& s) const {
        size_t n = 0;
        for (auto& l : lines)
            if (l == s) ++n;
        return n;
    }
};

class Probe : public sv::Component {
public:
    Probe(Journal& j, std::string tag) : j_(&j), tag_(std::move(tag)) {}
    void OnCreate() override { Write("create"); }
    void OnEnabled() override { Write("enable"); }
    void OnStart() override { Write("start"); }
    void OnFrame() override {
        // Counted whether or not logFrames is set, so tests can check the number of frames without
        // filling the journal.
        ++frames;
        if (logFrames) Write("frame");
    }
    void OnLateFrame() override {
        if (logFrames) Write("late");
    }
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnDisabled() override { Write("disable"); }
    void OnDestroyed() override { Write("destroy"); }
    void OnAppPause(bool p) override { Write(p ? "pause" : "resume"); }

    int frames = 0;
    int physicsSteps = 0;
    bool logFrames = false;

private:
    void Write(const char* what) { j_->lines.push_back(tag_ + ":" + what); }
    // Not owned. The destroy hook writes through this pointer too, so the journal has to outlive
    // the probe.
    Journal* j_;
    std::string tag_;
};

// A component with no frame hooks at all.
class Quiet : public sv::Component {};

}  // namespace svtest
