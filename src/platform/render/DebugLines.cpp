/*
 * Static draw calls append to the running engine's one list, which takes no more after 4096 lines
 * until a frame end or scene load empties it.
 */
#include "platform/render/DebugLines.hpp"

#include "platform/core/Engine.hpp"

namespace sv {

DebugLines& DebugLines::Current() {
    return Engine::Current().System<DebugLines>();
}

void DebugLines::DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
    auto& self = Current();
    if (self.lines_.size() < kMaxLines) self.lines_.push_back({from, to, color});
}

void DebugLines::DrawRay(const Vector3& origin, const Vector3& direction, const Color& color) {
    DrawLine(origin, origin + direction, color);
}

}  // namespace sv
