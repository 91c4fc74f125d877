#pragma once
// Scripted input for the window's screenshot runs: named buttons held and axes set over
// ranges of frames, so that a picture of walking, firing or aiming can be taken on purpose.
// The text is a comma-separated list of NAME@FROM-TO (a button held from frame FROM to TO)
// or NAME=VALUE@FROM-TO (an axis at VALUE over those frames); frames count from 1.
#include <optional>
#include <string>
#include <vector>

namespace sv {
class Engine;
}

namespace app {

struct InputStep {
    std::string name;
    std::optional<float> value;  // an axis value; none for a button
    unsigned long long from = 1, to = 1;
};

// The steps, or an error naming the entry that is not understood.
bool ParseInputScript(const std::string& text, std::vector<InputStep>& out, std::string& error);
// Feeds this frame's part of the script (frame: the number of the frame about to run).
void ApplyInputScript(const std::vector<InputStep>& steps, unsigned long long frame, sv::Engine& engine);

}  // namespace app
