/*
 * Holds the GLSL bodies of the five drawing programs and the prelude that lets the same text
 * compile as desktop GLSL 3.30 or ES 3.00. The mesh and shadow programs read positions and
 * instance matrices from the same attribute locations, and the mesh program samples the depth map
 * drawn from the sun. Sky and lit meshes end in the same tone curve; unlit meshes, effects and the
 * interface skip it. DrawerShaders gives out bare bodies, which must go through WithPrelude before
 * they compile.
 */
#include "platform/render/gl/GlShaders.hpp"

#include <epoxy/gl.h>

#include <string>

namespace sv::gl {
namespace {

// The bodies have no #version line: the prelude of the context's profile comes first.

// Shared by the mesh and sky shaders: keeps colours below the knee as they are and rolls
// brighter ones off smoothly towards white instead of clipping them.
#define SV_TONE_MAP                                                                    \
    "vec3 ToneMap(vec3 c) {\n"                                                         \
    "    const float k = 0.8;\n"                                                       \
    "    vec3 over = max(c - vec3(k), vec3(0.0));\n"                                   \
    "    return min(c, vec3(k)) + (1.0 - k) * (vec3(1.0) - exp(-over / (1.0 - k)));\n" \
    "}\n"

// The model matrix arrives as four columns, and s2 holds the squared lengths of the first three.
// With a scale of (2, 1, 1), s2 is (4, 1, 1): a normal (1, 1, 0) becomes (0.25, 1, 0), and the
// matrix turns that into (0.5, 1, 0), perpendicular to the stretched surface. This holds only
// while the columns are at right angles, so a sheared matrix would tilt the normals. The 1e-8
// floor avoids dividing by zero on an axis scaled to nothing.
constexpr const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vColor;
flat out vec2 vParams;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Rotation and (non-uniform) scale: the normal matrix is M * S^-2, without an inverse.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    // Textures wrap in the mesh's own metres, so they stay put on moving things and keep
    // their size on stretched boxes.
    vLocal = aPos * sqrt(s2);
    vLocalNormal = aNormal;
    vColor = iColor;
    vParams = iParams.xy;
    gl_Position = uViewProj * w;
}
)";

// vParams.y is the layer plus one: 3 samples layer 2, and 0 gives -1, no picture. Dividing by the
// layer's mean keeps vColor as the average colour. The array of 32 means has to match
// kWorldTextureLayers. Points outside the shadow map count as lit, and faces turned from the sun
// skip the lookup because their diffuse term is already zero. A lamp's w is its reach: at half of
// it, fall is 0.75 and the light is scaled by 0.5625. Surfaces facing away from a lamp still get a
// quarter of its light.
constexpr const char* kMeshFs =
    "in vec3 vNormal;\n"
    "in vec3 vWorld;\n"
    "in vec3 vLocal;\n"
    "in vec3 vLocalNormal;\n"
    "in vec4 vColor;\n"
    "flat in vec2 vParams;\n" SV_TONE_MAP R"(uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uEye;
uniform float uFog;
uniform vec3 uFogColor;
uniform sampler2DArray uTextures;
uniform vec3 uLayerMean[32];
uniform float uTile;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowOn;
uniform float uShadowTexel;
uniform vec4 uLampPos[8];
uniform vec4 uLampColor[8];
uniform int uLampCount;
out vec4 oColor;

// The picture seen from the three axes, weighted by how squarely the surface faces each.
vec3 Triplanar(float layer) {
    vec3 w = abs(normalize(vLocalNormal));
    w = w * w;
    w = w * w;
    w /= (w.x + w.y + w.z);
    vec3 p = vLocal / uTile;
    vec3 c = vec3(0.0);
    if (w.x > 0.02) c += w.x * texture(uTextures, vec3(p.zy, layer)).rgb;
    if (w.y > 0.02) c += w.y * texture(uTextures, vec3(p.xz, layer)).rgb;
    if (w.z > 0.02) c += w.z * texture(uTextures, vec3(p.xy, layer)).rgb;
    return c / max(w.x * step(0.02, w.x) + w.y * step(0.02, w.y) + w.z * step(0.02, w.z), 1e-3);
}

// How much sun reaches this point: four filtered taps soften the edge.
float SunShadow(vec3 n) {
    if (uShadowOn < 0.5) return 1.0;
    vec4 s = uShadowMatrix * vec4(vWorld + n * (uShadowTexel * 1.5), 1.0);
    vec3 c = s.xyz / s.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float d = uShadowTexel * 0.9;
    float z = c.z - 0.0015;
    float sum = texture(uShadowMap, vec3(c.xy + vec2(-d, -d), z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(d, -d), z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(-d, d), z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(d, d), z));
    return sum * 0.25;
}

void main() {
    vec3 rgb = vColor.rgb;
    int layer = int(vParams.y + 0.5) - 1;
    if (layer >= 0) rgb *= Triplanar(float(layer)) / max(uLayerMean[layer], vec3(0.02));
    if (vParams.x < 0.5) {
        vec3 n = normalize(vNormal);
        float facing = dot(n, -uLightDir);
        float diffuse = max(facing, 0.0);
        float shade = facing > 0.0 ? SunShadow(n) : 1.0;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 light = ambient + uLightColor * (diffuse * shade);
        for (int i = 0; i < uLampCount; ++i) {
            vec3 toLamp = uLampPos[i].xyz - vWorld;
            float dist = length(toLamp);
            float fall = clamp(1.0 - (dist * dist) / (uLampPos[i].w * uLampPos[i].w), 0.0, 1.0);
            float wrap = max(dot(n, toLamp / max(dist, 1e-3)), 0.0) * 0.75 + 0.25;
            light += uLampColor[i].rgb * (fall * fall * wrap);
        }
        rgb = ToneMap(rgb * light);
    }
    float f = 1.0 - exp(-uFog * length(vWorld - uEye));
    oColor = vec4(mix(rgb, uFogColor, clamp(f, 0.0, 1.0)), vColor.a);
}
)";

// Three vertices without a buffer: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole screen. The depth lies just inside the far plane, so the triangle isn't
// clipped and loses a less-than depth test to nearly everything else.
constexpr const char* kSkyVs = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

// Unprojects the pixel onto the far plane and subtracts the eye to get the view direction. Below
// the horizon the ground colour is reached in full at dir.y = -0.25. uSunDir points towards the
// sun, the opposite sense to the mesh shader's uLightDir, and uSunSize is the disc's angular
// radius in radians, with 0 leaving out disc and glow. The disc's 2.5 times brightness relies on
// ToneMap, which brings a value of 1.0, for example, down to about 0.93.
constexpr const char* kSkyFs = "in vec2 vNdc;\n" SV_TONE_MAP R"(uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = dir.y;
    vec3 sky = mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.5));
    vec3 c = up >= 0.0 ? sky : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    if (uSunSize > 0.0) {
        // A bright disc with a glow around it that tints the sky near the sun.
        float cosAngle = dot(dir, uSunDir);
        float glow = pow(max(cosAngle, 0.0), 48.0) * 0.45 + pow(max(cosAngle, 0.0), 6.0) * 0.18;
        c += uSunColor * glow * step(-0.05, up);
        float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.85), cosAngle);
        c = mix(c, uSunColor * 2.5, disc);
    }
    oColor = vec4(ToneMap(c), 1.0);
}
)";

// Positions are already in world space, so there is no model matrix and unrelated effects can
// share a call.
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

// Fog thins an effect as well as tinting it: at full fog its alpha is halved.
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

// Positions are in pixels from the bottom left with y upwards: on a screen 1280 wide, x = 640
// lands at 0. The clip rectangle passes through unchanged, because gl_FragCoord in the fragment
// stage uses the same origin and direction.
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

// Clipping here rather than with the scissor lets quads with different clip rectangles share one
// call. The rectangle is min x, min y, max x, max y; fragments sit at pixel centres, so 10 to 20
// keeps pixels 10 to 19. Glyphs use the sheet's red channel as coverage and take their colour from
// the vertex.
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

// Depth only, seen from the sun: the shadow map.
constexpr const char* kShadowVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// Depth is written without any output here, but ES 3.0 won't link a program that lacks a fragment
// shader.
constexpr const char* kShadowFs = R"(void main() {
}
)";

constexpr ShaderText kShaders[] = {
    {"mesh", kMeshVs, kMeshFs},  {"sky", kSkyVs, kSkyFs},          {"effect", kEffectVs, kEffectFs},
    {"interface", kUiVs, kUiFs}, {"shadow", kShadowVs, kShadowFs},
};
}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const ShaderText> DrawerShaders() {
    return kShaders;
}

// The version line has to come before any other code, which is why it is put in front of the body
// here.
std::string WithPrelude(GlProfile profile, const char* body) {
    std::string s = profile == GlProfile::Core33 ? "#version 330 core\n" : "#version 300 es\n";
    // ES has no default float precision in fragment shaders; ES 3.0 guarantees highp there.
    if (profile == GlProfile::Es30)
        s += "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
             "precision highp sampler2DArray;\nprecision highp sampler2DShadow;\n";
    s += "#line 1\n";
    s += body;
    return s;
}

// Asks the current context, so one must be current; whatever isn't desktop GL is treated as ES
// 3.0.
GlProfile CurrentProfile() {
    return epoxy_is_desktop_gl() ? GlProfile::Core33 : GlProfile::Es30;
}

}  // namespace sv::gl
