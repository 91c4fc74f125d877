#pragma once
// Diagnostic lines and rays that game code draws for one frame (sight tests, aim rays). The
// window draws them over the scene when it shows debug overlays; the list is emptied at the
// end of every frame, so nothing piles up in headless runs.
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class DebugLines : public EngineSystem {
  public:
    struct Line {
        Vector3 from{0};
        Vector3 to{0};
        Color color;
    };

    // The running engine's list (made on first use).
    static DebugLines& Current();
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Color::White());
    // From origin along direction; the direction's length is the ray's length.
    static void DrawRay(const Vector3& origin, const Vector3& direction, const Color& color = Color::White());

    const std::vector<Line>& lines() const { return lines_; }
    void OnFrameEnd() override { lines_.clear(); }
    void OnSceneLoaded(int) override { lines_.clear(); }

    // More lines than this in one frame are dropped.
    static constexpr size_t kMaxLines = 4096;

  private:
    std::vector<Line> lines_;
};

}  // namespace sv
