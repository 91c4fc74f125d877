/*
 * Passes a source's shape to the build input together with the object's current world matrix, and
 * returns the input's verdict and error.
 */
#include "platform/nav/NavSources.hpp"

#include "platform/nav/NavBuildInput.hpp"

namespace sv {

bool NavBoxSource::AppendTo(NavBuildInput& input, std::string* error) const {
    return input.AddBox(transform().localToWorld(), center, size, kind, area, error);
}

bool NavMeshSource::AppendTo(NavBuildInput& input, std::string* error) const {
    return input.AddTriangles(transform().localToWorld(), vertices, indices, kind, area, error);
}

}  // namespace sv
