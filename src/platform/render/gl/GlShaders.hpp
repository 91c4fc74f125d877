#pragma once
// The drawer's GLSL, written once for both profiles the window can run on: OpenGL 3.3 core on
// desktops and OpenGL ES 3.0 on phones. Each body is compiled after a short prelude of its
// profile (the #version line and, on ES, default precisions).
#include <span>
#include <string>

namespace sv::gl {

enum class GlProfile { Core33, Es30 };

struct ShaderText {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Every program the drawer builds, in the order it builds them.
std::span<const ShaderText> DrawerShaders();

// The source a compiler of that profile takes.
std::string WithPrelude(GlProfile profile, const char* body);
// The profile of the context current on this thread.
GlProfile CurrentProfile();

}  // namespace sv::gl
