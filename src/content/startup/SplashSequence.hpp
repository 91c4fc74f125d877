#pragma once
// The game's title sequence, painted by code: a reticle emblem that draws itself, the name
// dropping in letter by letter and a light sweeping over it. Played by the start-up scene's
// video player like any clip; frames are painted only when a window shows them.
#include <memory>

#include "platform/render/VideoPlayer.hpp"

class Splash;
namespace sv {
class SceneObject;
class Transform;
}  // namespace sv

namespace content {

inline constexpr int kSplashWidth = 480;
inline constexpr int kSplashHeight = 270;
inline constexpr double kSplashFrameRate = 24;
inline constexpr double kSplashSeconds = 2.5;
// Picture names: the video's surface and the still left up after it.
inline constexpr const char* kSplashVideoPicture = "SplashVideo";
inline constexpr const char* kSplashStillPicture = "SplashStill";

std::shared_ptr<sv::VideoFrameSource> MakeTitleSequence();
sv::VideoClip TitleSequenceClip();

// The splash on the start-up canvas: backdrop, video surface (RawImg), still (splashImg), the
// sound, and the Splash component that runs them; the caller gives it its loading screen.
Splash& BuildSplash(sv::Transform& canvas);

}  // namespace content
