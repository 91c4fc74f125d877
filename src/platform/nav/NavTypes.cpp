/*
 * Checks bake settings before use, names path statuses as text and measures a path along its
 * corners, all without keeping any state.
 */
#include "platform/nav/NavTypes.hpp"

#include <cmath>

namespace sv {

namespace {
// NaN makes every comparison false, so a range test such as v < 0 would let it through; this test
// has to come first.
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

// Tests run in order and the first failure returns, so a caller with two bad values learns of the
// second only after correcting the first.
std::string NavBuildSettings::Validate() const {
    // std::to_string prints six decimals, so a rejected -0.0000001 reads as -0.000000 in the
    // message.
    auto bad = [](const char* what, float v, const char* rule) {
        return std::string("nav settings: ") + what + " is " + std::to_string(v) + ", " + rule;
    };
    if (!Finite(agentRadius) || agentRadius < 0) return bad("agentRadius", agentRadius, "must be 0 or more");
    if (!Finite(agentHeight) || agentHeight <= 0) return bad("agentHeight", agentHeight, "must be above 0");
    if (!Finite(stepHeight) || stepHeight < 0) return bad("stepHeight", stepHeight, "must be 0 or more");
    if (!Finite(maxSlope) || maxSlope < 0 || maxSlope >= 90)
        return bad("maxSlope", maxSlope, "must be in [0, 90)");
    // The limit is a float literal, so a setting of exactly 0.01f passes.
    if (!Finite(cellSize) || cellSize < 0.01f) return bad("cellSize", cellSize, "must be at least 0.01");
    if (!Finite(cellHeight) || cellHeight < 0.01f)
        return bad("cellHeight", cellHeight, "must be at least 0.01");
    if (!Finite(minRegionArea) || minRegionArea < 0)
        return bad("minRegionArea", minRegionArea, "must be 0 or more");
    if (!Finite(mergeRegionArea) || mergeRegionArea < 0)
        return bad("mergeRegionArea", mergeRegionArea, "must be 0 or more");
    if (!Finite(maxEdgeLength) || maxEdgeLength < 0)
        return bad("maxEdgeLength", maxEdgeLength, "must be 0 or more");
    if (!Finite(maxEdgeError) || maxEdgeError < 0)
        return bad("maxEdgeError", maxEdgeError, "must be 0 or more");
    if (!Finite(detailSampleDistance) || detailSampleDistance < 0)
        return bad("detailSampleDistance", detailSampleDistance, "must be 0 or more");
    if (!Finite(detailMaxError) || detailMaxError < 0)
        return bad("detailMaxError", detailMaxError, "must be 0 or more");
    // An integer needs no finite test; both 16 and 1024 are accepted.
    if (tileSize < 16 || tileSize > 1024)
        return "nav settings: tileSize is " + std::to_string(tileSize) + ", must be in [16, 1024]";
    return {};
}

const char* ToString(NavPathStatus status) {
    switch (status) {
        case NavPathStatus::Complete:
            return "complete";
        case NavPathStatus::Partial:
            return "partial";
        case NavPathStatus::Invalid:
            return "invalid";
    }
    // Reached only by a value cast from outside the enumerators.
    return "invalid";
}

// Corners (0,0,0), (3,0,4), (3,2,4) give 5 + 2 = 7; starting at 1 makes an empty or single-corner
// path 0.
float NavPath::Length() const {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

}  // namespace sv
