/*
 * Turns a frame's DrawList into OpenGL calls. Init must succeed once with a current context; after
 * that Draw uploads changed sprite and glyph sheets, refreshes the shadow map, runs the view
 * passes in list order and puts the interface on top. Within a pass the solid meshes come first,
 * then the sky, see-through meshes and effects, so that depth testing and blending come out right.
 * The methods share GL state: texture units 0 to 3 hold the sprites, glyphs, world textures and
 * shadow map, and unit 0 is left active. The vectors kept as members serve as scratch space that
 * is reused between calls.
 */
#include "platform/render/gl/GlDrawer.hpp"
#include "platform/render/gl/GlShaders.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/TextureLibrary.hpp"

namespace sv::gl {
namespace {


// Records the attribute in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER at this moment; both must be bound first. With normalized set, byte values 0 to
// 255 reach the shader as 0 to 1.
void VertexAttrib(GLuint index, GLint size, GLenum type, bool normalized, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
}

// Grows a streaming buffer to hold bytes and fills it; a new store each frame avoids waiting
// for the previous frame's draws.
void Stream(GLuint vbo, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Grows at least twofold, so slowly rising sizes do not reallocate each time: with room for
    // 1000 bytes, a request for 1200 gives 2000 and one for 5000 gives 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// How the bound texture of `target` is sampled: linear magnification, the given shrinking
// filter and edge wrapping on both axes.
void SetSampling(GLenum target, GLint minFilter, GLint wrap) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GlDrawer::GlDrawer() = default;

// The GL context that made these objects must still be current here, since deletion acts on the
// current context.
GlDrawer::~GlDrawer() {
    for (MeshBuffers& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    const GLuint buffers[] = {instanceVbo_, effectVbo_, uiVbo_, shadowVbo_};
    glDeleteBuffers(4, buffers);
    const GLuint vaos[] = {skyVao_, effectVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    const GLuint textures[] = {spriteTex_.id, glyphTex_.id, worldTex_, shadowTex_};
    glDeleteTextures(4, textures);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteFramebuffers(1, &stillFbo_);
    glDeleteRenderbuffers(1, &stillDepth_);
}

// Builds the programs, vertex layouts, textures and shadow targets. On failure it returns false
// with the reason in error and ready_ stays unset, which makes Draw do nothing. A shadow target
// that cannot be completed is not a failure: shadows are just left out.
bool GlDrawer::Init(std::string& error) {
    // Desktop contexts need 3.3, ES ones 3.0 (what phones have).
    const bool es = CurrentProfile() == GlProfile::Es30;
    // epoxy packs the version as major times 10 plus minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < (es ? 30 : 33)) {
        error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, this context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    const auto shaders = DrawerShaders();
    // Matched to DrawerShaders() by position: both lists must keep the same order, and the shader
    // list may not be longer than this one.
    GlProgram* programs[] = {&meshProgram_, &skyProgram_, &effectProgram_, &uiProgram_, &shadowProgram_};
    static_assert(std::size(programs) == 5);
    for (size_t i = 0; i < shaders.size(); ++i)
        if (!programs[i]->Build(shaders[i].name, shaders[i].vertex, shaders[i].fragment, error)) return false;
    auto mu = [&](const char* n) { return meshProgram_.Uniform(n); };
    // Filled by position, so the order here must follow the declaration order of the struct's
    // fields; the same goes for the other uniform sets below.
    meshU_ = {mu("uViewProj"), mu("uLightDir"),  mu("uLightColor"),   mu("uAmbientSky"), mu("uAmbientGround"),
              mu("uEye"),      mu("uFog"),       mu("uFogColor"),     mu("uTextures"),   mu("uLayerMean"),
              mu("uTile"),     mu("uShadowMap"), mu("uShadowMatrix"), mu("uShadowOn"),   mu("uShadowTexel"),
              mu("uLampPos"),  mu("uLampColor"), mu("uLampCount")};
    auto su = [&](const char* n) { return skyProgram_.Uniform(n); };
    skyU_ = {su("uInvViewProj"), su("uEye"),    su("uTop"),      su("uHorizon"),
             su("uGround"),      su("uSunDir"), su("uSunColor"), su("uSunSize")};
    shadowViewProjU_ = shadowProgram_.Uniform("uLightViewProj");
    effectU_ = {effectProgram_.Uniform("uViewProj"), effectProgram_.Uniform("uSheet"),
                effectProgram_.Uniform("uFog"), effectProgram_.Uniform("uFogColor"),
                effectProgram_.Uniform("uEye")};
    uiU_ = {uiProgram_.Uniform("uScreen"), uiProgram_.Uniform("uSprites"), uiProgram_.Uniform("uGlyphs")};

    glGenBuffers(1, &instanceVbo_);
    for (int i = 0; i < kPrimitiveCount; ++i) {
        const MeshData data = BuildPrimitive(static_cast<Primitive>(i));
        MeshBuffers& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        VertexAttrib(0, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, position));
        VertexAttrib(1, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        // The index buffer binding is stored in the vertex array, so it has to be made while m.vao
        // is bound. The draw calls then need only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = int(data.indices.size());
        // Attributes 2 to 5 are the four matrix columns, 6 the colour, 7 the parameters. The
        // divisor advances them once per instance; their pointers are set by BindInstances just
        // before each draw.
        for (GLuint a = 2; a <= 7; ++a) {  // the instance's matrix, colour and parameters
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // No attributes are set on it: the sky draws without buffers, but a core context still demands
    // a bound vertex array.
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    VertexAttrib(0, 3, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, x));
    VertexAttrib(1, 2, GL_FLOAT, false, sizeof(EffectVertex), offsetof(EffectVertex, u));
    VertexAttrib(2, 4, GL_UNSIGNED_BYTE, true, sizeof(EffectVertex), offsetof(EffectVertex, r));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    VertexAttrib(0, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, x));
    VertexAttrib(1, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, u));
    VertexAttrib(2, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, r));
    VertexAttrib(3, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, clip));
    VertexAttrib(4, 1, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, sheet));
    // Unbound so that later buffer bindings do not alter the interface's vertex array.
    glBindVertexArray(0);

    glGenTextures(1, &spriteTex_.id);
    glGenTextures(1, &glyphTex_.id);
    for (GLuint t : {spriteTex_.id, glyphTex_.id}) {
        glBindTexture(GL_TEXTURE_2D, t);
        // These sheets have a single level. The default shrinking filter expects mipmaps and would
        // leave the textures incomplete, so a plain linear one is set.
        SetSampling(GL_TEXTURE_2D, GL_LINEAR, GL_CLAMP_TO_EDGE);
    }
    // World textures: one array, every mip level allocated up front, layers filled on demand.
    glGenTextures(1, &worldTex_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, worldTex_);
    int levels = 0;
    // Halves down to a single texel: a size of 256 would give 256, 128 and so on to 1, which is 9
    // levels, with 8 as the highest level index.
    for (int size = kWorldTextureSize; size >= 1; size /= 2, ++levels)
        glTexImage3D(GL_TEXTURE_2D_ARRAY, levels, GL_RGBA8, size, size, kWorldTextureLayers, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
    SetSampling(GL_TEXTURE_2D_ARRAY, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT);

    // The sun's shadow map: depth compared in the sampler, filtered between texels.
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    SetSampling(GL_TEXTURE_2D, GL_LINEAR, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how far the reference depth is less than or equal to
    // the stored one, so 1 means nothing nearer to the sun is in the way.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;
    // A framebuffer without a colour attachment must not name a colour buffer to draw to or read
    // from. The setting belongs to the framebuffer object, hence the repetition for the second
    // one.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The stationary casters' part of the map, kept between frames and copied into the live one.
    glGenRenderbuffers(1, &stillDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, stillDepth_);
    // Format and size match the live map, because a depth blit requires equal depth formats and
    // DrawShadowMap copies one to one.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
    glGenFramebuffers(1, &stillFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stillDepth_);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowReady_ = shadowReady_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenBuffers(1, &shadowVbo_);

    // glGetError also returns errors raised before Init, so the context should arrive with none
    // pending.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up the drawer";
        return false;
    }
    ready_ = true;
    return true;
}

// Copies an image into a texture, reallocating only when the size differs, as when the glyph sheet
// has grown. The channel count is not compared, so one Texture must stay with one kind of image.
// Leaves the texture bound on the active unit.
void GlDrawer::Upload(Texture& t, const Image& img) {
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed. The default alignment of 4 would skew one-channel images whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = img.channels == 1 ? GL_RED : GL_RGBA;
    const GLint internal = img.channels == 1 ? GL_R8 : GL_RGBA8;
    if (t.width != img.width || t.height != img.height) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, img.width, img.height, 0, format, GL_UNSIGNED_BYTE,
                     img.pixels.data());
        t.width = img.width;
        t.height = img.height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, format, GL_UNSIGNED_BYTE,
                        img.pixels.data());
    }
}

// Draws one frame into the framebuffer bound on entry. Sprites and glyphs used by the list must be
// on their sheets before the call, since the sheets are uploaded here, ahead of the drawing.
void GlDrawer::Draw(const DrawList& list, int width, int height, SpriteAtlas& sprites, FontAtlas& fonts) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    // Fetched before the upload check: the first call puts the white square on the sheet.
    const SpriteRegion white = sprites.White();
    // The middle of the white square, so linear filtering does not mix in neighbouring sprites.
    whiteUv_[0] = (white.u0 + white.u1) * 0.5f;
    whiteUv_[1] = (white.v0 + white.v1) * 0.5f;
    if (spriteTex_.version != sprites.version()) {
        Upload(spriteTex_, sprites.image());
        spriteTex_.version = sprites.version();
    }
    if (glyphTex_.version != fonts.version()) {
        Upload(glyphTex_, fonts.image());
        glyphTex_.version = fonts.version();
    }
    // The caller may be drawing to an offscreen target; DrawShadowMap binds its own framebuffers,
    // so the binding is remembered and put back.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    shadowOn_ = DrawShadowMap(list);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));

    // The unit numbers are a contract with the sampler uniforms set in DrawMeshes (2 and 3),
    // DrawEffects (0) and DrawUi (0 and 1).
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTex_.id);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTex_.id);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, worldTex_);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);

    // glClear obeys the scissor box and the write masks, so state left by other code or the shadow
    // pass is reset before any clearing.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (list.passes.empty() || list.passes.front().clear == ClearMode::Nothing ||
        list.passes.front().viewport[2] < 1 || list.passes.front().viewport[3] < 1) {
        // Nothing covers the whole window: start from black, as a camera-less screen does.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const ViewPass& pass : list.passes) DrawPass(pass, width, height);
    DrawUi(list.ui, width, height);
    glBindVertexArray(0);
}

// Draws one camera's view in its part of the window. The viewport is given as fractions: x 0.5 and
// width 0.5 of a 1280-pixel window become pixels 640 to 1279. Width and height are kept to at
// least 1 pixel.
void GlDrawer::DrawPass(const ViewPass& pass, int width, int height) {
    const int vx = int(std::lround(pass.viewport[0] * float(width)));
    const int vy = int(std::lround(pass.viewport[1] * float(height)));
    const int vw = std::max(1, int(std::lround(pass.viewport[2] * float(width))));
    const int vh = std::max(1, int(std::lround(pass.viewport[3] * float(height))));
    glViewport(vx, vy, vw, vh);
    // The viewport alone does not limit glClear; the scissor box keeps this pass from wiping its
    // neighbours.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case ClearMode::Sky:
            // The sky comes after the solid meshes (DrawMeshes), only where none covers it.
            glClear(GL_DEPTH_BUFFER_BIT);
            // DrawMeshes returns at once when there are no meshes and would never reach its own
            // sky step.
            if (pass.meshes.empty()) DrawSky(pass);
            break;
        case ClearMode::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already drawn but forgets their depth, so this pass lands on top of
        // earlier ones.
        case ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }
    DrawMeshes(pass);
    DrawEffects(pass);
    glDisable(GL_SCISSOR_TEST);
}

// Fills what is still uncovered with the sky. Leaves depth writes, blending and culling off and
// its own program bound, so a caller that goes on drawing has to set these again.
void GlDrawer::DrawSky(const ViewPass& pass) {
    // At the far end of the depth range: drawn last among the solid things, it shades only
    // the pixels nothing else covered.
    glEnable(GL_DEPTH_TEST);
    // The depth buffer is cleared to the far value, which the sky equals; a strict "less" test
    // would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_.Use();
    const Matrix4 inv = glm::inverse(pass.projection * pass.view);
    glUniformMatrix4fv(skyU_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyU_.eye, 1, glm::value_ptr(pass.eye));
    const Vector3 top = Rgb(pass.sky.top), horizon = Rgb(pass.sky.horizon), ground = Rgb(pass.sky.ground);
    glUniform3fv(skyU_.top, 1, glm::value_ptr(top));
    glUniform3fv(skyU_.horizon, 1, glm::value_ptr(horizon));
    glUniform3fv(skyU_.ground, 1, glm::value_ptr(ground));
    // The light's direction points away from the sun, so the way to the sun is its negative.
    const Vector3 toSun = -math::Normalized(pass.light.direction);
    // The intensity has a floor for the disc: a light of 0.1 still shows the sun at 0.3 of its
    // colour.
    const Vector3 sunColor = Rgb(pass.light.color) * std::max(pass.light.intensity, 0.3f);
    glUniform3fv(skyU_.sunDir, 1, glm::value_ptr(toSun));
    glUniform3fv(skyU_.sunColor, 1, glm::value_ptr(sunColor));
    glUniform1f(skyU_.sunSize, pass.sky.sunDiscSize);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

// Points the instance attributes at the record numbered first. The calls used here have no
// base-instance argument, so a group starts further into the buffer by shifting the pointers
// instead. The pointers go into the bound vertex array, so the mesh's own one must be bound before
// the call.
void GlDrawer::BindInstances(unsigned vbo, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t base = first * sizeof(Instance);
    // A matrix takes four attributes of four floats; column c starts c * 16 bytes into the model.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, params)));
}

// Sorts the pass's meshes into buckets and draws each group of equal shape with one instanced
// call. A counting sort by bucket and shape fills order_, see-through meshes follow at the end,
// and the instance buffer is written in that order, so a group is a contiguous range.
void GlDrawer::DrawMeshes(const ViewPass& pass) {
    if (pass.meshes.empty()) return;
    // Buckets: opaque, opaque mirrored (negative scale turns the winding), decals, then
    // see-through meshes back to front.
    enum { kOpaque, kMirrored, kDecal, kBuckets };
    const size_t n = pass.meshes.size();
    // One entry longer than the number of groups: counts go in one place to the right, so that the
    // running sum turns entry k into the start of group k and entry k + 1 into its end.
    int counts[kBuckets * kPrimitiveCount + 1] = {};
    std::vector<uint32_t>& order = order_;
    order.resize(n);
    std::vector<uint8_t>& keys = keys_;
    keys.resize(n);
    auto& transparent = transparent_;
    transparent.clear();
    for (size_t i = 0; i < n; ++i) {
        const MeshDraw& m = pass.meshes[i];
        // Alpha just under 1 still counts as solid, which allows for rounding. Decals go to their
        // own bucket whatever their alpha.
        if (m.color.a < 0.999f && !(m.flags & kMeshDecal)) {
            const Vector3 p(m.model[3]);
            transparent.push_back({math::SqrMagnitude(p - pass.eye), uint32_t(i)});
            // Marks a mesh that is outside the counted groups. Group keys must stay below 255,
            // which limits kBuckets * kPrimitiveCount to 255.
            keys[i] = 255;
            continue;
        }
        int bucket = kOpaque;
        if (m.flags & kMeshDecal)
            bucket = kDecal;
        else if (glm::determinant(Matrix4(m.model)) < 0)
            bucket = kMirrored;
        keys[i] = uint8_t(bucket * kPrimitiveCount + int(m.mesh));
        ++counts[keys[i] + 1];
    }
    // Group sizes 2, 0, 3 become starts 0, 2, 2 and end 5: the third group fills places 2 to 4 and
    // the second is empty.
    for (int k = 1; k <= kBuckets * kPrimitiveCount; ++k) counts[k] += counts[k - 1];
    const size_t opaqueCount = size_t(counts[kBuckets * kPrimitiveCount]);
    // Write positions that advance while placing; counts itself must stay intact, as the sorting
    // and drawing below read the ranges from it.
    int fill[kBuckets * kPrimitiveCount];
    std::copy(counts, counts + kBuckets * kPrimitiveCount, fill);
    for (size_t i = 0; i < n; ++i)
        if (keys[i] != 255) order[size_t(fill[keys[i]]++)] = uint32_t(i);
    // Nearest first within each shape: hidden fragments then fail the depth test before they
    // are shaded, which is most of the cost on a software renderer.
    depth_.resize(n);
    // Indexed by the mesh's place in the pass, not in order, because the sort moves the entries of
    // order. Squared distance sorts the same as distance and saves the root.
    for (size_t i = 0; i < n; ++i)
        depth_[i] = math::SqrMagnitude(Vector3(pass.meshes[i].model[3]) - pass.eye);
    for (int k = 0; k < kBuckets * kPrimitiveCount; ++k)
        std::sort(order.begin() + counts[k], order.begin() + counts[k + 1],
                  [&](uint32_t a, uint32_t b) { return depth_[a] < depth_[b]; });
    // Farthest first, judged by each mesh's origin, because blending needs what lies behind to be
    // drawn already.
    std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t t = 0; t < transparent.size(); ++t) order[opaqueCount + t] = transparent[t].second;

    instances_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const MeshDraw& m = pass.meshes[order[i]];
        Instance& inst = instances_[i];
        std::memcpy(inst.model, glm::value_ptr(m.model), sizeof inst.model);
        inst.color[0] = m.color.r;
        inst.color[1] = m.color.g;
        inst.color[2] = m.color.b;
        inst.color[3] = m.color.a;
        inst.params[0] = (m.flags & kMeshUnlit) ? 1.0f : 0.0f;
        // Shifted by one so that 0 can mean "no layer": LayerOf gives -1 for that, and layer 0 is
        // sent as 1.
        inst.params[1] = float(LayerOf(m.texture) + 1);
        inst.params[2] = inst.params[3] = 0;
    }
    // LayerOf may have uploaded new layers in the loop above, so the smaller mip levels are
    // rebuilt here, after the last of them and before the first draw.
    FinishTextureUploads();
    Stream(instanceVbo_, instanceCapacity_, instances_.data(), n * sizeof(Instance));
    stats_.meshInstances += int(n);

    meshProgram_.Use();
    const Matrix4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(meshU_.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    const Vector3 dir = math::Normalized(pass.light.direction);
    const Vector3 light = Rgb(pass.light.color) * pass.light.intensity;
    glUniform3fv(meshU_.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(meshU_.lightColor, 1, glm::value_ptr(light));
    const Vector3 ambientSky = Rgb(pass.sky.ambientSky), ambientGround = Rgb(pass.sky.ambientGround);
    glUniform3fv(meshU_.ambientSky, 1, glm::value_ptr(ambientSky));
    glUniform3fv(meshU_.ambientGround, 1, glm::value_ptr(ambientGround));
    glUniform3fv(meshU_.eye, 1, glm::value_ptr(pass.eye));
    glUniform1f(meshU_.fog, pass.fogDensity);
    const Vector3 fogColor = Rgb(pass.sky.fogColor);
    glUniform3fv(meshU_.fogColor, 1, glm::value_ptr(fogColor));
    glUniform1i(meshU_.textures, 2);
    glUniform3fv(meshU_.layerMean, kWorldTextureLayers, layerMean_);
    glUniform1f(meshU_.tile, 2.0f);  // metres a world texture covers before it repeats
    glUniform1i(meshU_.shadowMap, 3);
    // Needs both a usable map from DrawShadowMap and a light in this pass that wants shadows.
    // There is one map per frame, shared by the passes that use it.
    glUniform1f(meshU_.shadowOn, shadowOn_ && pass.light.shadows ? 1.0f : 0.0f);
    glUniformMatrix4fv(meshU_.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform1f(meshU_.shadowTexel, shadowTexel_);
    float lampPos[kMaxPointLights * 4] = {}, lampColor[kMaxPointLights * 4] = {};
    // Lamps beyond the limit are dropped in list order, not by distance or brightness. Unused
    // places stay zero.
    const int lamps = std::min(int(pass.lamps.size()), kMaxPointLights);
    for (int i = 0; i < lamps; ++i) {
        const PointLight& l = pass.lamps[size_t(i)];
        const float* p = &l.position.x;
        for (int k = 0; k < 3; ++k) lampPos[i * 4 + k] = p[k];
        // The fourth component carries the range, held above zero.
        lampPos[i * 4 + 3] = std::max(l.range, 0.01f);
        lampColor[i * 4 + 0] = l.color.r * l.intensity;
        lampColor[i * 4 + 1] = l.color.g * l.intensity;
        lampColor[i * 4 + 2] = l.color.b * l.intensity;
    }
    glUniform4fv(meshU_.lampPos, kMaxPointLights, lampPos);
    glUniform4fv(meshU_.lampColor, kMaxPointLights, lampColor);
    glUniform1i(meshU_.lampCount, lamps);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        // The projection keeps x right and y up but looks along +z, which turns the outward
        // winding of the meshes clockwise on screen.
        glFrontFace(bucket == kMirrored ? GL_CCW : GL_CW);
        if (bucket == kDecal) {
            // Decals lie on other surfaces: the negative offset pulls their depth towards the
            // viewer so they win against the surface below, and with depth writes off they do not
            // block what comes later.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        for (int mesh = 0; mesh < kPrimitiveCount; ++mesh) {
            const int k = bucket * kPrimitiveCount + mesh;
            const int count = counts[k + 1] - counts[k];
            if (count == 0) continue;
            glBindVertexArray(meshes_[mesh].vao);
            BindInstances(instanceVbo_, size_t(counts[k]));
            glDrawElementsInstanced(GL_TRIANGLES, meshes_[mesh].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    count);
            ++stats_.drawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The sky comes before the see-through meshes, which write no depth: drawn after them it would
    // paint over them, and they need it to blend with.
    if (pass.clear == ClearMode::Sky) {
        DrawSky(pass);
        meshProgram_.Use();
        glEnable(GL_CULL_FACE);
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glFrontFace(GL_CW);
        // Runs of the same shape share a call; the order between shapes is kept.
        size_t i = opaqueCount;
        // Shapes A A B A give three calls of 2, 1 and 1 instances; joining the last A to the first
        // two would break the back-to-front order.
        while (i < n) {
            const Primitive mesh = pass.meshes[order[i]].mesh;
            size_t j = i + 1;
            while (j < n && pass.meshes[order[j]].mesh == mesh) ++j;
            glBindVertexArray(meshes_[int(mesh)].vao);
            BindInstances(instanceVbo_, i);
            glDrawElementsInstanced(GL_TRIANGLES, meshes_[int(mesh)].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    GLsizei(j - i));
            ++stats_.drawCalls;
            i = j;
        }
    }
    // Decals, sky and see-through meshes leave depth writes off, and a later depth clear would
    // then have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Returns the picture's layer in the world texture array, uploading it at first use, or -1 when it
// is null, has no size, holds too few bytes or finds no layer free. Pictures are known by their
// address and their pixels are read only the first time, so a picture must keep both while it is
// in use.
int GlDrawer::LayerOf(const TextureImage* t) {
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < size_t(t->width) * size_t(t->height) * 4)
        return -1;
    auto it = layers_.find(t);
    if (it != layers_.end()) return it->second;
    if (layers_.size() >= size_t(kWorldTextureLayers)) {
        layers_.emplace(t, -1);  // the sheet is full: this one keeps its mean colour only
        return -1;
    }
    // Layers are handed out in order 0, 1, 2 and so on. Entries with -1 are added only once the
    // array is full, so the map's size is the next free layer until then.
    const int layer = int(layers_.size());
    layers_.emplace(t, layer);
    // Pictures of another size are resampled to the sheet's, nearest texel.
    const uint8_t* src = t->rgba.data();
    if (t->width != kWorldTextureSize || t->height != kWorldTextureSize) {
        resized_.resize(size_t(kWorldTextureSize) * kWorldTextureSize * 4);
        for (int y = 0; y < kWorldTextureSize; ++y)
            for (int x = 0; x < kWorldTextureSize; ++x) {
                // Whole-number division picks the source texel: from 64 to 256 texels, x 255 reads
                // 255 * 64 / 256 = 63, the last one, so the index stays inside the picture.
                const int sx = x * t->width / kWorldTextureSize, sy = y * t->height / kWorldTextureSize;
                std::memcpy(&resized_[(size_t(y) * kWorldTextureSize + size_t(x)) * 4],
                            &t->rgba[(size_t(sy) * size_t(t->width) + size_t(sx)) * 4], 4);
            }
        src = resized_.data();
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, worldTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kWorldTextureSize, kWorldTextureSize, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, src);
    glActiveTexture(GL_TEXTURE0);
    layerMean_[layer * 3 + 0] = t->average.r;
    layerMean_[layer * 3 + 1] = t->average.g;
    layerMean_[layer * 3 + 2] = t->average.b;
    // Only level 0 was written; FinishTextureUploads must run before the layer is drawn.
    mipsStale_ = true;
    ++stats_.textureUploads;
    return layer;
}

// Rebuilds the mip levels of the whole array, which is why it runs once after a batch of uploads
// and not for each picture.
void GlDrawer::FinishTextureUploads() {
    if (!mipsStale_) return;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, worldTex_);
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glActiveTexture(GL_TEXTURE0);
    mipsStale_ = false;
}

// Draws depth for casters grouped by shape, into whatever framebuffer and viewport the caller has
// set. The counts are running sums as in DrawMeshes: shape k covers counts[k] up to counts[k + 1],
// and the last entry is the total.
void GlDrawer::DrawCasters(const std::vector<Instance>& casters, const int (&counts)[kPrimitiveCount + 1],
                           const Matrix4& lightViewProj) {
    const size_t total = size_t(counts[kPrimitiveCount]);
    if (total == 0) return;
    Stream(shadowVbo_, shadowCapacity_, casters.data(), total * sizeof(Instance));
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowViewProjU_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces: thin walls and open shapes still cast; the offset keeps lit faces from
    // shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Positive values push the stored depth away from the sun, the opposite of the decals' offset.
    glPolygonOffset(1.5f, 3.0f);
    for (int mesh = 0; mesh < kPrimitiveCount; ++mesh) {
        const int count = counts[mesh + 1] - counts[mesh];
        if (count == 0) continue;
        glBindVertexArray(meshes_[mesh].vao);
        BindInstances(shadowVbo_, size_t(counts[mesh]));
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[mesh].indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Brings the shadow map up to date for the first pass that wants shadows, clears its background
// and has meshes. Returns false when there is no such pass or no usable target, and true when the
// map and shadowMatrix_ can be used. Work is saved in two steps: nothing is drawn if sun and
// casters match the last frame, and only the moving casters are drawn if the stationary part still
// holds.
bool GlDrawer::DrawShadowMap(const DrawList& list) {
    if (!shadowReady_) return false;
    const ViewPass* lit = nullptr;
    for (const ViewPass& p : list.passes)
        if (p.light.shadows && p.clear != ClearMode::DepthOnly && p.clear != ClearMode::Nothing &&
            !p.meshes.empty()) {
            lit = &p;
            break;
        }
    if (!lit) return false;
    // Casters: solid, lit meshes, grouped by shape, the stationary ones apart from the rest.
    auto casts = [](const MeshDraw& m) {
        return m.color.a >= 0.999f && !(m.flags & (kMeshDecal | kMeshUnlit | kMeshNoShadow));
    };
    int still[kPrimitiveCount + 1] = {}, moving[kPrimitiveCount + 1] = {};
    for (const MeshDraw& m : lit->meshes)
        if (casts(m)) ++((m.flags & kMeshStationary) ? still : moving)[int(m.mesh) + 1];
    // Two separate sets of running sums, one for each caster list, later handed to DrawCasters.
    for (int k = 1; k <= kPrimitiveCount; ++k) {
        still[k] += still[k - 1];
        moving[k] += moving[k - 1];
    }
    stillCasters_.resize(size_t(still[kPrimitiveCount]));
    casters_.resize(size_t(moving[kPrimitiveCount]));
    int fillStill[kPrimitiveCount], fillMoving[kPrimitiveCount];
    std::copy(still, still + kPrimitiveCount, fillStill);
    std::copy(moving, moving + kPrimitiveCount, fillMoving);
    for (const MeshDraw& m : lit->meshes) {
        if (!casts(m)) continue;
        Instance& inst = (m.flags & kMeshStationary) ? stillCasters_[size_t(fillStill[int(m.mesh)]++)]
                                                     : casters_[size_t(fillMoving[int(m.mesh)]++)];
        // The comparison below looks at whole records byte by byte, so filling in a field that
        // changes every frame would defeat the reuse of the map. The order of the meshes counts as
        // well: swapping two of one shape looks like a change.
        std::memcpy(inst.model, glm::value_ptr(m.model), sizeof inst.model);
    }
    stats_.shadowCasters = still[kPrimitiveCount] + moving[kPrimitiveCount];

    // The sun looks at the covered sphere from outside it; the map's centre moves in whole
    // texels, so shadows of still things do not crawl as the covered area follows the camera.
    const Vector3 dir = math::Normalized(lit->light.direction);
    // lookAt needs an up vector that is not parallel to the view; a nearly vertical sun uses the z
    // axis instead of y.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // The eye is at the origin, so this is a pure rotation that depends on the sun alone; the
    // covered area enters through the projection.
    const Matrix4 view = glm::lookAt(Vector3(0), dir, up);
    const float r = std::max(lit->shadowRadius, 1.0f);
    // World units per texel: a radius of 50 on a 2048-texel map gives 100 / 2048, about 0.049.
    const float texel = 2 * r / float(kShadowMapSize);
    Vector3 c = Vector3(view * Vector4(lit->shadowCenter, 1));
    // Rounds down to the texel grid: with a texel of 0.05, a centre at 1.23 becomes 1.20 and stays
    // there until it reaches 1.25.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The view looks along -z, so the centre lies at distance -c.z. With r 50 and c.z -30 the
    // depth range is -70 to 130, which takes in casters up to two radii before and behind the
    // centre.
    const Matrix4 proj = glm::ortho(c.x - r, c.x + r, c.y - r, c.y + r, -c.z - 2 * r, -c.z + 2 * r);
    const Matrix4 lightViewProj = proj * view;
    // Clip space to the map's texture space: the shader compares in 0..1.
    const Matrix4 toTexture =
        glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
    shadowMatrix_ = toTexture * lightViewProj;
    shadowTexel_ = 1.0f / float(kShadowMapSize);

    auto same = [](const std::vector<Instance>& a, const std::vector<Instance>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Instance)) == 0;
    };
    // The stationary part is drawn again only when the sun or one of them moved.
    const bool stillChanged =
        !shadowValid_ || lightViewProj != lastLightViewProj_ || !same(stillCasters_, lastStill_);
    if (!stillChanged && same(casters_, lastCasters_)) return true;  // last frame's map holds
    // The scissor box would also cut the clear and the blit below.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    if (stillChanged) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(stillCasters_, still, lightViewProj);
        // Remembered together with the matrix, as the kept depth is valid only for this pair of
        // casters and sun view.
        lastStill_ = stillCasters_;
        lastLightViewProj_ = lightViewProj;
        shadowValid_ = true;
        ++stats_.shadowRedraws;
    }
    // The live map: the stationary part copied in, the moving casters over it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    // Overwrites the live map entirely, so it needs no clear and last frame's moving casters
    // vanish. Depth can be copied only with GL_NEAREST.
    glBlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    DrawCasters(casters_, moving, lightViewProj);
    lastCasters_ = casters_;
    return true;
}

// Builds ribbons and billboards as triangles in world space on the processor and draws them in at
// most two calls: the ordinarily blended ones, then the additive ones. They share one buffer,
// split at blendedVerts.
void GlDrawer::DrawEffects(const ViewPass& pass) {
    if (pass.ribbons.empty() && pass.billboards.empty()) return;
    effects_.clear();
    auto push = [&](const Vector3& p, float u, float v, const Color& c) {
        effects_.push_back({p.x, p.y, p.z, u, v, sv::math::UnitToByte(c.r), sv::math::UnitToByte(c.g),
                            sv::math::UnitToByte(c.b), sv::math::UnitToByte(c.a)});
    };
    // The first two columns of the inverse view matrix are the camera's right and up axes in the
    // world; billboards built on them face the viewer.
    const Matrix4 camToWorld = glm::inverse(pass.view);
    const Vector3 right(camToWorld[0]), up(camToWorld[1]);

    // Ribbons: each point gets a sideways offset across the view, shared by both segments
    // that meet there, so the strip has no gaps at its joints.
    for (const Ribbon& r : pass.ribbons) {
        const size_t count = r.points.size();
        // Fewer than two points make no segment, and the division by count - 1 below needs at
        // least two.
        if (count < 2) continue;
        std::vector<Vector3>& side = side_;
        side.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // The direction at a point runs from its previous to its next neighbour; at the ends
            // the point itself stands in for the missing one.
            const Vector3 a = r.points[i > 0 ? i - 1 : 0], b = r.points[i + 1 < count ? i + 1 : count - 1];
            Vector3 s = glm::cross(b - a, pass.eye - r.points[i]);
            const float len = glm::length(s);
            // The cross product vanishes when the ribbon points straight at the eye or its points
            // coincide; the camera's right axis then replaces a division by almost zero.
            side[i] = len > 1e-6f ? s / len : right;
        }
        for (size_t i = 0; i + 1 < count; ++i) {
            const float t0 = float(i) / float(count - 1), t1 = float(i + 1) / float(count - 1);
            // Half the width, as the offset goes to both sides: from width 2 to 0, the middle of
            // the ribbon has width 1 and w 0.5.
            const float w0 = math::Lerp(r.startWidth, r.endWidth, t0) * 0.5f;
            const float w1 = math::Lerp(r.startWidth, r.endWidth, t1) * 0.5f;
            const Color c0 = math::Lerp(r.startColor, r.endColor, t0),
                        c1 = math::Lerp(r.startColor, r.endColor, t1);
            const Vector3 a0 = r.points[i] - side[i] * w0, a1 = r.points[i] + side[i] * w0;
            const Vector3 b0 = r.points[i + 1] - side[i + 1] * w1, b1 = r.points[i + 1] + side[i + 1] * w1;
            // The white texel: ribbons are flat colour.
            const float wu = whiteUv_[0], wv = whiteUv_[1];
            // Two triangles, a0 b0 b1 and a0 b1 a1, share the diagonal; colours follow the end of
            // the segment a corner belongs to.
            push(a0, wu, wv, c0);
            push(b0, wu, wv, c1);
            push(b1, wu, wv, c1);
            push(a0, wu, wv, c0);
            push(b1, wu, wv, c1);
            push(a1, wu, wv, c0);
        }
    }
    auto pushBillboards = [&](bool additive) {
        for (const Billboard& b : pass.billboards) {
            if (b.additive != additive) continue;
            const float a = b.rotation * math::kDeg2Rad, h = b.size * 0.5f;
            // Turns the camera axes by the angle: at 90 degrees r points up and u points left, a
            // counterclockwise turn as seen on screen.
            const Vector3 r = (right * std::cos(a) + up * std::sin(a)) * h;
            const Vector3 u = (up * std::cos(a) - right * std::sin(a)) * h;
            const SpriteRegion& s = b.sprite;
            const Vector3 p0 = b.position - r - u, p1 = b.position + r - u, p2 = b.position + r + u,
                          p3 = b.position - r + u;
            // The lower corners take v1 and the upper ones v0, because v runs downwards on the
            // sheet.
            push(p0, s.u0, s.v1, b.color);
            push(p1, s.u1, s.v1, b.color);
            push(p2, s.u1, s.v0, b.color);
            push(p0, s.u0, s.v1, b.color);
            push(p2, s.u1, s.v0, b.color);
            push(p3, s.u0, s.v0, b.color);
        }
    };
    pushBillboards(false);
    // Everything before this index is ribbons and ordinary billboards; everything after it is
    // additive.
    const size_t blendedVerts = effects_.size();
    pushBillboards(true);
    // Still possible after the first check, when the pass has only ribbons with fewer than two
    // points.
    if (effects_.empty()) return;
    Stream(effectVbo_, effectCapacity_, effects_.data(), effects_.size() * sizeof(EffectVertex));

    effectProgram_.Use();
    const Matrix4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(effectU_.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(effectU_.sheet, 0);
    glUniform1f(effectU_.fog, pass.fogDensity);
    const Vector3 fogColor = Rgb(pass.sky.fogColor);
    glUniform3fv(effectU_.fogColor, 1, glm::value_ptr(fogColor));
    glUniform3fv(effectU_.eye, 1, glm::value_ptr(pass.eye));
    glBindVertexArray(effectVao_);
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by solid things but write no depth, so they do not cut holes into each
    // other. Culling is off because a ribbon may show either side.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (blendedVerts > 0) {
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(blendedVerts));
        ++stats_.drawCalls;
    }
    if (effects_.size() > blendedVerts) {
        // Adds to what is there without dimming it, so the order among these billboards does not
        // affect the sum.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDrawArrays(GL_TRIANGLES, GLint(blendedVerts), GLsizei(effects_.size() - blendedVerts));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the whole interface in one call. That works because each vertex carries its own clip
// rectangle and sheet choice, so no state has to change between elements.
void GlDrawer::DrawUi(const UiBatch& ui, int width, int height) {
    if (ui.empty()) return;
    const auto& v = ui.vertices();
    Stream(uiVbo_, uiCapacity_, v.data(), v.size() * sizeof(UiVertex));
    // The last pass may have left a smaller viewport.
    glViewport(0, 0, width, height);
    // Without a depth test, later vertices cover earlier ones, so the order in the batch decides
    // what is on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram_.Use();
    glUniform2f(uiU_.screen, float(width), float(height));
    glUniform1i(uiU_.sprites, 0);
    glUniform1i(uiU_.glyphs, 1);
    glBindVertexArray(uiVao_);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
    ++stats_.drawCalls;
    stats_.uiVertices = int(v.size());
    glDisable(GL_BLEND);
}

}  // namespace sv::gl
