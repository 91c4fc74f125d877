#pragma once
// Turns a DrawList into OpenGL 3.3 draw calls. Meshes of one shape are drawn together as one
// instanced call per camera pass; ribbons and particles share one blended call (two with
// additive ones); the interface is one call. Needs a current GL 3.3 core context for its whole
// life.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/DrawList.hpp"
#include "platform/render/gl/FontAtlas.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/SpriteAtlas.hpp"

namespace sv {
struct TextureImage;
}

namespace sv::gl {

struct DrawStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int uiVertices = 0;
    int shadowCasters = 0;   // meshes that cast the sun's shadows this frame
    int shadowRedraws = 0;   // 1 when the stationary casters were drawn again (the sun or one of them moved)
    int textureUploads = 0;  // world textures sent to GL this frame (once each per run)
};

// The world textures' sheet: every picture a mesh samples, one layer each, resized to this.
inline constexpr int kWorldTextureSize = 256;
inline constexpr int kWorldTextureLayers = 32;
// The sun's shadow map, square, in texels.
inline constexpr int kShadowMapSize = 1024;

class GlDrawer {
  public:
    GlDrawer();
    ~GlDrawer();
    GlDrawer(const GlDrawer&) = delete;
    GlDrawer& operator=(const GlDrawer&) = delete;

    // Creates programs, meshes and buffers; false with the reason in error.
    bool Init(std::string& error);
    bool ready() const { return ready_; }

    // Draws the frame into the current framebuffer of the given size in pixels.
    void Draw(const DrawList& list, int width, int height, SpriteAtlas& sprites, FontAtlas& fonts);
    const DrawStats& stats() const { return stats_; }

  private:
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
        float params[4];  // unlit, texture layer + 1 (0: none), unused, unused
    };
    struct EffectVertex {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
    };
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
        uint64_t version = 0;
    };

    void DrawPass(const ViewPass& pass, int width, int height);
    // Fills the shadow map from the first pass lit by a sun that casts shadows; false when none.
    bool DrawShadowMap(const DrawList& list);
    void DrawCasters(const std::vector<Instance>& casters, const int (&counts)[kPrimitiveCount + 1],
                     const Matrix4& lightViewProj);
    int LayerOf(const TextureImage* t);
    void FinishTextureUploads();
    void DrawSky(const ViewPass& pass);
    void DrawMeshes(const ViewPass& pass);
    void DrawEffects(const ViewPass& pass);
    void DrawUi(const UiBatch& ui, int width, int height);
    void Upload(Texture& t, const Image& img);
    void BindInstances(unsigned vbo, size_t firstInstance);

    bool ready_ = false;
    GlProgram meshProgram_, skyProgram_, effectProgram_, uiProgram_, shadowProgram_;
    struct {
        int viewProj, lightDir, lightColor, ambientSky, ambientGround, eye, fog, fogColor;
        int textures, layerMean, tile, shadowMap, shadowMatrix, shadowOn, shadowTexel;
        int lampPos, lampColor, lampCount;
    } meshU_{};
    struct {
        int invViewProj, eye, top, horizon, ground, sunDir, sunColor, sunSize;
    } skyU_{};
    int shadowViewProjU_ = -1;
    struct {
        int viewProj, sheet, fog, fogColor, eye;
    } effectU_{};
    struct {
        int screen, sprites, glyphs;
    } uiU_{};

    MeshBuffers meshes_[kPrimitiveCount];
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned skyVao_ = 0;
    unsigned effectVao_ = 0, effectVbo_ = 0;
    size_t effectCapacity_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    size_t uiCapacity_ = 0;
    Texture spriteTex_, glyphTex_;

    // World textures: a layer per picture, filled the first time a mesh shows it.
    unsigned worldTex_ = 0;
    std::unordered_map<const TextureImage*, int> layers_;
    float layerMean_[kWorldTextureLayers * 3] = {};
    bool mipsStale_ = false;
    std::vector<uint8_t> resized_;

    // The sun's shadow map and what it was drawn with this frame.
    unsigned shadowTex_ = 0, shadowFbo_ = 0, shadowVbo_ = 0;
    size_t shadowCapacity_ = 0;
    bool shadowReady_ = false, shadowOn_ = false;
    Matrix4 shadowMatrix_{1};
    float shadowTexel_ = 0;
    unsigned stillFbo_ = 0, stillDepth_ = 0;
    std::vector<Instance> casters_, lastCasters_, stillCasters_, lastStill_;
    Matrix4 lastLightViewProj_{0};
    bool shadowValid_ = false;
    std::vector<uint32_t> casterOrder_;

    // Reused every frame so drawing allocates nothing once warm.
    std::vector<Instance> instances_;
    std::vector<uint32_t> order_;
    std::vector<uint8_t> keys_;
    std::vector<float> depth_;
    std::vector<std::pair<float, uint32_t>> transparent_;
    std::vector<Vector3> side_;
    float whiteUv_[2] = {0, 0};
    std::vector<EffectVertex> effects_;
    DrawStats stats_;
};

}  // namespace sv::gl
