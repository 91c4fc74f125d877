#pragma once
// Animation controllers from JSON. The format mirrors the structs of AnimGraph.hpp:
//
//   { "name": "Rifle",
//     "parameters": [ {"name": "Fire", "type": "int", "default": -1},
//                     {"name": "TakeOut", "type": "trigger"} ],
//     "layers": [ { "name": "Base Layer", "weight": 1, "ikPass": false, "defaultState": "Take In",
//       "states": [
//         { "name": "Take In", "clip": {"name": "draw", "length": 0.6, "loop": false},
//           "events": [ {"time": 1.0, "function": "Ready"},
//                       {"time": 0.5, "function": "Zoom", "string": "yes"} ],
//           "transitions": [ {"to": "Idle", "exitTime": 1.0, "duration": 0.1} ] },
//         { "name": "Walk", "blend": { "type": "2d", "parameters": ["Turn", "Forward"],
//             "children": [ {"clip": {"name": "idle", "length": 1}, "position": [0, 0]},
//                           {"clip": {"name": "walk", "length": 1, "rootMotion": [0, 0, 1.4]},
//                            "position": [0, 1]} ] } } ],
//       "anyState": [ {"to": "Take In", "conditions": [{"parameter": "TakeOut", "mode": "if"}]} ] } ] }
//
// Clip: "name", "length" (s), "loop" (default true), "rootMotion" [x, y, z] per pass, "rootYaw"
// (degrees per pass). Blend "type" "1d" with "parameter" and child "threshold", or "2d" with
// "parameters" [x, y] and child "position". Event argument: one of "int", "float", "string".
// Transition: "to", "conditions" (mode "if", "ifNot", "greater", "less", "equals",
// "notEqual"; "threshold"), "exitTime" (its presence turns exit time on), "duration" (s),
// "offset", "canTransitionToSelf". Unknown keys are errors, so a misspelt key is caught.
#include <filesystem>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimGraph.hpp"
#include "platform/anim/CompiledAnimGraph.hpp"

namespace sv {

// Throws AnimGraphError naming the entry and what is wrong with it.
AnimGraph ParseAnimGraph(const nlohmann::json& j);
AnimGraph ParseAnimGraphText(std::string_view jsonText);
// Reads, parses and compiles a controller file; errors name the file.
std::shared_ptr<const CompiledAnimGraph> LoadAnimGraph(const std::filesystem::path& file);

}  // namespace sv
