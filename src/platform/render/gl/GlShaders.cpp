#include "platform/render/gl/GlShaders.hpp"

#include <epoxy/gl.h>

#include <string>

namespace sv::gl {
namespace {

// The bodies have no #version line: the prelude of the context's profile comes first.

constexpr const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iUnlit;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
flat out float vUnlit;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Rotation and (non-uniform) scale: the normal matrix is M * S^-2, without an inverse.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vColor = iColor;
    vUnlit = iUnlit;
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFs = R"(in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
flat in float vUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec3 rgb = vColor.rgb;
    if (vUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        // Sky above, ground below: a little more light on faces that look up.
        float hemi = 0.75 + 0.25 * n.y;
        rgb *= uAmbient * hemi + uLightColor * diffuse;
    }
    float f = 1.0 - exp(-uFog * length(vWorld - uEye));
    oColor = vec4(mix(rgb, uFogColor, clamp(f, 0.0, 1.0)), vColor.a);
}
)";

constexpr const char* kSkyVs = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

constexpr const char* kSkyFs = R"(in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = dir.y;
    vec3 sky = mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.6));
    vec3 ground = uHorizon * 0.55;
    oColor = vec4(up >= 0.0 ? sky : mix(uHorizon, ground, clamp(-up * 4.0, 0.0, 1.0)), 1.0);
}
)";

constexpr const char* kEffectVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kEffectFs = R"(in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uSheet;
uniform vec3 uEye;
uniform float uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 c = texture(uSheet, vUv) * vColor;
    float f = clamp(1.0 - exp(-uFog * length(vWorld - uEye)), 0.0, 1.0);
    oColor = vec4(mix(c.rgb, uFogColor, f), c.a * (1.0 - f * 0.5));
}
)";

constexpr const char* kUiVs = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in float aSheet;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
flat out float vSheet;
void main() {
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    vSheet = aSheet;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFs = R"(in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
flat in float vSheet;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 oColor;
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z ||
        gl_FragCoord.y > vClip.w)
        discard;
    if (vSheet < 0.5) oColor = texture(uSprites, vUv) * vColor;
    else oColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
}
)";

constexpr ShaderText kShaders[] = {
    {"mesh", kMeshVs, kMeshFs},
    {"sky", kSkyVs, kSkyFs},
    {"effect", kEffectVs, kEffectFs},
    {"interface", kUiVs, kUiFs},
};
}  // namespace

std::span<const ShaderText> DrawerShaders() {
    return kShaders;
}

std::string WithPrelude(GlProfile profile, const char* body) {
    std::string s = profile == GlProfile::Core33 ? "#version 330 core\n" : "#version 300 es\n";
    // ES has no default float precision in fragment shaders; ES 3.0 guarantees highp there.
    if (profile == GlProfile::Es30) s += "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    s += "#line 1\n";
    s += body;
    return s;
}

GlProfile CurrentProfile() {
    return epoxy_is_desktop_gl() ? GlProfile::Core33 : GlProfile::Es30;
}

}  // namespace sv::gl
