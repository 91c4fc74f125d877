#include "platform/render/gl/GlDrawer.hpp"
#include "platform/render/gl/GlShaders.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

namespace sv::gl {
namespace {


void VertexAttrib(GLuint index, GLint size, GLenum type, bool normalized, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
}

// Grows a streaming buffer to hold bytes and fills it; a new store each frame avoids waiting
// for the previous frame's draws.
void Stream(GLuint vbo, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
Vector3 HorizonOf(const Color& top) {
    return glm::mix(Rgb(top), Vector3(0.93f, 0.94f, 0.96f), 0.55f);
}
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

}  // namespace

GlDrawer::GlDrawer() = default;

GlDrawer::~GlDrawer() {
    for (MeshBuffers& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    const GLuint buffers[] = {instanceVbo_, effectVbo_, uiVbo_};
    glDeleteBuffers(3, buffers);
    const GLuint vaos[] = {skyVao_, effectVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    const GLuint textures[] = {spriteTex_.id, glyphTex_.id};
    glDeleteTextures(2, textures);
}

bool GlDrawer::Init(std::string& error) {
    // Desktop contexts need 3.3, ES ones 3.0 (what phones have).
    const bool es = CurrentProfile() == GlProfile::Es30;
    if (epoxy_gl_version() < (es ? 30 : 33)) {
        error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, this context offers " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    const auto shaders = DrawerShaders();
    GlProgram* programs[] = {&meshProgram_, &skyProgram_, &effectProgram_, &uiProgram_};
    for (size_t i = 0; i < shaders.size(); ++i)
        if (!programs[i]->Build(shaders[i].name, shaders[i].vertex, shaders[i].fragment, error)) return false;
    meshU_ = {meshProgram_.Uniform("uViewProj"),   meshProgram_.Uniform("uLightDir"),
              meshProgram_.Uniform("uLightColor"), meshProgram_.Uniform("uAmbient"),
              meshProgram_.Uniform("uEye"),        meshProgram_.Uniform("uFog"),
              meshProgram_.Uniform("uFogColor")};
    skyU_ = {skyProgram_.Uniform("uInvViewProj"), skyProgram_.Uniform("uEye"), skyProgram_.Uniform("uTop"),
             skyProgram_.Uniform("uHorizon")};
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = int(data.indices.size());
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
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
    glBindVertexArray(0);

    glGenTextures(1, &spriteTex_.id);
    glGenTextures(1, &glyphTex_.id);
    for (GLuint t : {spriteTex_.id, glyphTex_.id}) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up the drawer";
        return false;
    }
    ready_ = true;
    return true;
}

void GlDrawer::Upload(Texture& t, const Image& img) {
    glBindTexture(GL_TEXTURE_2D, t.id);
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

void GlDrawer::Draw(const DrawList& list, int width, int height, SpriteAtlas& sprites, FontAtlas& fonts) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    // Fetched before the upload check: the first call puts the white square on the sheet.
    const SpriteRegion white = sprites.White();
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
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTex_.id);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTex_.id);
    glActiveTexture(GL_TEXTURE0);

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

void GlDrawer::DrawPass(const ViewPass& pass, int width, int height) {
    const int vx = int(std::lround(pass.viewport[0] * float(width)));
    const int vy = int(std::lround(pass.viewport[1] * float(height)));
    const int vw = std::max(1, int(std::lround(pass.viewport[2] * float(width))));
    const int vh = std::max(1, int(std::lround(pass.viewport[3] * float(height))));
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case ClearMode::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(pass);
            break;
        case ClearMode::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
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

void GlDrawer::DrawSky(const ViewPass& pass) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_.Use();
    const Matrix4 inv = glm::inverse(pass.projection * pass.view);
    glUniformMatrix4fv(skyU_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyU_.eye, 1, glm::value_ptr(pass.eye));
    const Vector3 top = Rgb(pass.background), horizon = HorizonOf(pass.background);
    glUniform3fv(skyU_.top, 1, glm::value_ptr(top));
    glUniform3fv(skyU_.horizon, 1, glm::value_ptr(horizon));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlDrawer::BindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, unlit)));
}

void GlDrawer::DrawMeshes(const ViewPass& pass) {
    if (pass.meshes.empty()) return;
    // Buckets: opaque, opaque mirrored (negative scale turns the winding), decals, then
    // see-through meshes back to front.
    enum { kOpaque, kMirrored, kDecal, kBuckets };
    const size_t n = pass.meshes.size();
    int counts[kBuckets * kPrimitiveCount + 1] = {};
    std::vector<uint32_t>& order = order_;
    order.resize(n);
    std::vector<uint8_t>& keys = keys_;
    keys.resize(n);
    auto& transparent = transparent_;
    transparent.clear();
    for (size_t i = 0; i < n; ++i) {
        const MeshDraw& m = pass.meshes[i];
        if (m.color.a < 0.999f && !(m.flags & kMeshDecal)) {
            const Vector3 p(m.model[3]);
            transparent.push_back({math::SqrMagnitude(p - pass.eye), uint32_t(i)});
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
    for (int k = 1; k <= kBuckets * kPrimitiveCount; ++k) counts[k] += counts[k - 1];
    const size_t opaqueCount = size_t(counts[kBuckets * kPrimitiveCount]);
    int fill[kBuckets * kPrimitiveCount];
    std::copy(counts, counts + kBuckets * kPrimitiveCount, fill);
    for (size_t i = 0; i < n; ++i)
        if (keys[i] != 255) order[size_t(fill[keys[i]]++)] = uint32_t(i);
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
        inst.unlit = (m.flags & kMeshUnlit) ? 1.0f : 0.0f;
    }
    Stream(instanceVbo_, instanceCapacity_, instances_.data(), n * sizeof(Instance));
    stats_.meshInstances += int(n);

    meshProgram_.Use();
    const Matrix4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(meshU_.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    const Vector3 dir = math::Normalized(pass.light.direction);
    const Vector3 light = Rgb(pass.light.color) * pass.light.intensity;
    glUniform3fv(meshU_.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(meshU_.lightColor, 1, glm::value_ptr(light));
    const Vector3 ambient = Rgb(pass.ambient);
    glUniform3fv(meshU_.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(meshU_.eye, 1, glm::value_ptr(pass.eye));
    glUniform1f(meshU_.fog, pass.fogDensity);
    const Vector3 fogColor = HorizonOf(pass.background);
    glUniform3fv(meshU_.fogColor, 1, glm::value_ptr(fogColor));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        // The projection keeps x right and y up but looks along +z, which turns the outward
        // winding of the meshes clockwise on screen.
        glFrontFace(bucket == kMirrored ? GL_CCW : GL_CW);
        if (bucket == kDecal) {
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
            BindInstances(size_t(counts[k]));
            glDrawElementsInstanced(GL_TRIANGLES, meshes_[mesh].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    count);
            ++stats_.drawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glFrontFace(GL_CW);
        // Runs of the same shape share a call; the order between shapes is kept.
        size_t i = opaqueCount;
        while (i < n) {
            const Primitive mesh = pass.meshes[order[i]].mesh;
            size_t j = i + 1;
            while (j < n && pass.meshes[order[j]].mesh == mesh) ++j;
            glBindVertexArray(meshes_[int(mesh)].vao);
            BindInstances(i);
            glDrawElementsInstanced(GL_TRIANGLES, meshes_[int(mesh)].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    GLsizei(j - i));
            ++stats_.drawCalls;
            i = j;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlDrawer::DrawEffects(const ViewPass& pass) {
    if (pass.ribbons.empty() && pass.billboards.empty()) return;
    effects_.clear();
    auto push = [&](const Vector3& p, float u, float v, const Color& c) {
        effects_.push_back({p.x, p.y, p.z, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    };
    const Matrix4 camToWorld = glm::inverse(pass.view);
    const Vector3 right(camToWorld[0]), up(camToWorld[1]);

    // Ribbons: each point gets a sideways offset across the view, shared by both segments
    // that meet there, so the strip has no gaps at its joints.
    for (const Ribbon& r : pass.ribbons) {
        const size_t count = r.points.size();
        if (count < 2) continue;
        std::vector<Vector3>& side = side_;
        side.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const Vector3 a = r.points[i > 0 ? i - 1 : 0], b = r.points[i + 1 < count ? i + 1 : count - 1];
            Vector3 s = glm::cross(b - a, pass.eye - r.points[i]);
            const float len = glm::length(s);
            side[i] = len > 1e-6f ? s / len : right;
        }
        for (size_t i = 0; i + 1 < count; ++i) {
            const float t0 = float(i) / float(count - 1), t1 = float(i + 1) / float(count - 1);
            const float w0 = math::Lerp(r.startWidth, r.endWidth, t0) * 0.5f;
            const float w1 = math::Lerp(r.startWidth, r.endWidth, t1) * 0.5f;
            const Color c0 = math::Lerp(r.startColor, r.endColor, t0),
                        c1 = math::Lerp(r.startColor, r.endColor, t1);
            const Vector3 a0 = r.points[i] - side[i] * w0, a1 = r.points[i] + side[i] * w0;
            const Vector3 b0 = r.points[i + 1] - side[i + 1] * w1, b1 = r.points[i + 1] + side[i + 1] * w1;
            // The white texel: ribbons are flat colour.
            const float wu = whiteUv_[0], wv = whiteUv_[1];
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
            const Vector3 r = (right * std::cos(a) + up * std::sin(a)) * h;
            const Vector3 u = (up * std::cos(a) - right * std::sin(a)) * h;
            const SpriteRegion& s = b.sprite;
            const Vector3 p0 = b.position - r - u, p1 = b.position + r - u, p2 = b.position + r + u,
                          p3 = b.position - r + u;
            push(p0, s.u0, s.v1, b.color);
            push(p1, s.u1, s.v1, b.color);
            push(p2, s.u1, s.v0, b.color);
            push(p0, s.u0, s.v1, b.color);
            push(p2, s.u1, s.v0, b.color);
            push(p3, s.u0, s.v0, b.color);
        }
    };
    pushBillboards(false);
    const size_t blendedVerts = effects_.size();
    pushBillboards(true);
    if (effects_.empty()) return;
    Stream(effectVbo_, effectCapacity_, effects_.data(), effects_.size() * sizeof(EffectVertex));

    effectProgram_.Use();
    const Matrix4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(effectU_.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(effectU_.sheet, 0);
    glUniform1f(effectU_.fog, pass.fogDensity);
    const Vector3 fogColor = HorizonOf(pass.background);
    glUniform3fv(effectU_.fogColor, 1, glm::value_ptr(fogColor));
    glUniform3fv(effectU_.eye, 1, glm::value_ptr(pass.eye));
    glBindVertexArray(effectVao_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (blendedVerts > 0) {
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(blendedVerts));
        ++stats_.drawCalls;
    }
    if (effects_.size() > blendedVerts) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDrawArrays(GL_TRIANGLES, GLint(blendedVerts), GLsizei(effects_.size() - blendedVerts));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlDrawer::DrawUi(const UiBatch& ui, int width, int height) {
    if (ui.empty()) return;
    const auto& v = ui.vertices();
    Stream(uiVbo_, uiCapacity_, v.data(), v.size() * sizeof(UiVertex));
    glViewport(0, 0, width, height);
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
