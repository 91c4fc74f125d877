/*
 * Turns the engine's scene into draw lists, one ViewPass per camera in the order RenderSystem
 * gives them. Read gathers the lights once, then for each camera fills in the view, sky and fog,
 * picks the nearest lamps and adds the ribbons, meshes and particle billboards that its culling
 * mask lets through. lamps_ is refilled on each call and sorted again per camera, while
 * unknownMeshes_ lasts across calls. Without a RenderSystem or cameras the frame gets no pass.
 */
#include "platform/render/gl/SceneReader.hpp"

#include <algorithm>
#include <cctype>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Atmosphere.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineStrip.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace sv::gl {
namespace {

// Read casts PrimitiveType straight to Primitive, so the values must agree. Only the first and
// last are compared here; the entries between have to be kept in the same order by hand.
static_assert(int(PrimitiveType::Cube) == int(Primitive::Cube) &&
                  int(PrimitiveType::Quad) == int(Primitive::Quad),
              "the drawer's shapes follow the renderer's list");

// The range check comes first because shifting a 32-bit value by a negative count or by 32 or more
// is undefined. A mask of 5 (binary 101) shows layers 0 and 2.
bool OnLayer(int cullingMask, int layer) {
    return layer >= 0 && layer < 32 && ((uint32_t(cullingMask) >> layer) & 1u);
}

// Finds the words anywhere in the text, even inside a longer word: "BulletHole_3" contains "hole".
// Only the text is lowered, so the words must be given in lower case.
bool Contains(std::string_view text, std::initializer_list<const char*> words) {
    std::string lower(text);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

bool IsUnlit(const Material& m) {
    const std::string& s = m.shader();
    // rfind with position 0 can only match at the start, so it serves as a prefix test.
    return s.rfind("Unlit/", 0) == 0 || s == "Sprites/Default" || s.rfind("Particles/", 0) == 0;
}

ClearMode ClearOf(CameraClear f) {
    switch (f) {
        case CameraClear::Skybox:
            return ClearMode::Sky;
        case CameraClear::SolidColor:
            return ClearMode::SolidColor;
        case CameraClear::Depth:
            return ClearMode::DepthOnly;
        case CameraClear::Nothing:
            return ClearMode::Nothing;
    }
    return ClearMode::Sky;
}

}  // namespace

bool IsAdditiveEffect(std::string_view name) {
    return Contains(name, {"flash", "muzzle", "spark", "fire", "explosion", "blast", "glow", "flare"});
}

void SceneReader::Read(Engine& engine, FrameBuilder& frame) {
    RenderSystem* rs = engine.FindSystem<RenderSystem>();
    if (!rs) return;
    const std::vector<Camera*> cameras = rs->Cameras();
    if (cameras.empty()) return;
    const std::vector<Renderer*> renderers = rs->Renderers();
    const std::vector<ParticleSystem*> effects = rs->ParticleSystems();

    DirectionalLight sun;
    const Atmosphere* air = nullptr;
    bool haveSun = false;
    // lamps_ outlives the call, so the last frame's lamps have to go first.
    lamps_.clear();
    for (Light* l : rs->Lights()) {
        if (l->type == LightType::Point) {
            // A dark lamp (a flash between shots) would only take a slot from a lit one.
            if (l->intensity > 0 && l->range > 0)
                lamps_.push_back({l->transform().position(), l->range, l->color, l->intensity});
            continue;
        }
        // The first directional light in the list is the sun and later ones are ignored; the
        // atmosphere is looked up on that light's object alone. With no such light, sun keeps its
        // defaults.
        if (l->type != LightType::Directional || haveSun) continue;
        haveSun = true;
        sun.direction = l->transform().forward();
        sun.color = l->color;
        sun.intensity = l->intensity;
        sun.shadows = l->shadows != ShadowMode::None;
        air = l->object().Get<Atmosphere>();
        if (air && !air->enabled()) air = nullptr;
    }
    const SpriteRegion soft = frame.sprites().Get("Particle");

    for (Camera* cam : cameras) {
        cam->pixelWidth = frame.width();
        cam->pixelHeight = frame.height();
        ViewPass pass;
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix();
        pass.eye = cam->transform().position();
        pass.clear = ClearOf(cam->clearFlags);
        pass.background = cam->backgroundColor;
        for (int i = 0; i < 4; ++i) pass.viewport[i] = math::Clamp01(cam->viewportRect[i]);
        pass.light = sun;
        // Fog thins out with a far plane that is far: a weapon camera with a short one gets none.
        const bool nearOnly = cam->farClipPlane < 20;
        // Holds when there is no atmosphere; with one, its own density replaces this further down,
        // except for a near-only camera, which stays at 0.
        pass.fogDensity = nearOnly ? 0.0f : 0.006f;
        if (air) {
            pass.sky = {air->skyTop,     air->skyHorizon,    air->skyGround, air->sunDiscSize,
                        air->ambientSky, air->ambientGround, air->fogColor};
            if (!nearOnly) pass.fogDensity = air->fogDensity;
            pass.ambient = air->ambientSky;
            // A positive shadowRadius pins the shadow area to the atmosphere's own centre;
            // otherwise it follows the camera with a radius of 30.
            pass.shadowCenter = air->shadowRadius > 0 ? air->shadowCenter : pass.eye;
            pass.shadowRadius = air->shadowRadius > 0 ? air->shadowRadius : 30.0f;
        } else {
            // The camera's background at the top, fading to a pale horizon.
            const Vector3 top(pass.background.r, pass.background.g, pass.background.b);
            // 55 percent of the way to near-white: a black background gives a horizon of about
            // (0.51, 0.52, 0.53).
            const Vector3 horizon = glm::mix(top, Vector3(0.93f, 0.94f, 0.96f), 0.55f);
            pass.sky.top = pass.background;
            pass.sky.horizon = Color(horizon.x, horizon.y, horizon.z);
            pass.sky.ground = Color(horizon.x * 0.55f, horizon.y * 0.55f, horizon.z * 0.55f);
            pass.sky.ambientSky = pass.ambient;
            pass.sky.ambientGround =
                Color(pass.ambient.r * 0.5f, pass.ambient.g * 0.5f, pass.ambient.b * 0.5f);
            // Fog takes the horizon's colour, so distant things fade into the sky behind them.
            pass.sky.fogColor = pass.sky.horizon;
            pass.shadowCenter = pass.eye;
        }
        // The lamps nearest the camera light its view.
        if (!lamps_.empty()) {
            // Squared distances give the same order without a root. The sort is repeated for each
            // camera because the eye differs.
            std::sort(lamps_.begin(), lamps_.end(), [&](const PointLight& a, const PointLight& b) {
                return math::SqrMagnitude(a.position - pass.eye) < math::SqrMagnitude(b.position - pass.eye);
            });
            pass.lamps.assign(lamps_.begin(), lamps_.begin() + std::min<ptrdiff_t>(ptrdiff_t(lamps_.size()),
                                                                                   kMaxPointLights));
        }

        for (Renderer* r : renderers) {
            if (!OnLayer(cam->cullingMask, r->object().layer())) continue;
            const std::shared_ptr<Material>& mat = r->material();
            Color tint = mat ? mat->color : Color::White();
            // Meshes carry no texture coordinates: a painted main texture shows as its mean colour.
            if (mat && !mat->mainTexture().empty())
                if (const TextureImage* t = textures::Find(mat->mainTexture()))
                    tint = Color(tint.r * t->average.r, tint.g * t->average.g, tint.b * t->average.b, tint.a);
            if (auto* line = dynamic_cast<LineStrip*>(r)) {
                std::vector<Vector3> pts = line->WorldPositions();
                // Closing repeats the first point: three points become four. With two, the closing
                // stretch would only retrace the line.
                if (line->loop && pts.size() > 2) pts.push_back(pts.front());
                if (pts.size() < 2) continue;
                Ribbon rib;
                rib.points = std::move(pts);
                rib.startWidth = line->WidthAt(0);
                rib.endWidth = line->WidthAt(1);
                const Color a = line->ColorAt(0), b = line->ColorAt(1);
                rib.startColor = Color(a.r * tint.r, a.g * tint.g, a.b * tint.b, a.a * tint.a);
                rib.endColor = Color(b.r * tint.r, b.g * tint.g, b.b * tint.b, b.a * tint.a);
                pass.ribbons.push_back(std::move(rib));
                continue;
            }
            auto* mesh = dynamic_cast<MeshInstance*>(r);
            if (!mesh) continue;
            MeshDraw d;
            d.color = tint;
            // Find can return null, as the tint step above allows for, so d.texture may be null
            // even when the material names a texture.
            if (mat && !mat->mainTexture().empty()) d.texture = textures::Find(mat->mainTexture());
            if (mat && IsUnlit(*mat)) d.flags |= kMeshUnlit;
            if (!r->castShadows) d.flags |= kMeshNoShadow;
            if (r->stationary) d.flags |= kMeshStationary;
            d.model = r->transform().localToWorld();
            if (auto p = mesh->primitive()) {
                d.mesh = static_cast<Primitive>(*p);
                // Marks laid on surfaces (bullet holes, blood) are quads drawn over what they lie on.
                if (d.mesh == Primitive::Quad &&
                    (tint.a < 0.999f || Contains(r->object().name(), {"decal", "hole", "mark", "splat"}) ||
                     (mat && Contains(mat->name, {"decal", "hole", "mark"}))))
                    d.flags |= kMeshDecal;
            } else if (mesh->meshBounds) {
                // A modelled mesh this greybox drawer has no shape for: its bounding box.
                const Bounds& b = *mesh->meshBounds;
                d.mesh = Primitive::Cube;
                // The unit cube is centred on the origin, so it is scaled to the size, moved to
                // b.center and only then given the object's transform. For centre (0, 1, 0) and
                // size 2, corner (0.5, 0.5, 0.5) goes to (1, 2, 1) in the object's space. The
                // minimum of 0.001 keeps a flat mesh from getting a zero scale, which would make
                // the matrix singular.
                d.model = d.model * glm::translate(Matrix4(1), b.center) *
                          glm::scale(Matrix4(1), glm::max(b.size(), Vector3(1e-3f)));
            } else {
                // insert reports true only for a name not seen before, so a mesh is logged once
                // rather than every frame.
                if (unknownMeshes_.insert(mesh->mesh).second)
                    Log::Debug("drawer: no shape or bounds for mesh '" + mesh->mesh + "'; not drawn");
                continue;
            }
            pass.meshes.push_back(d);
        }

        for (ParticleSystem* ps : effects) {
            if (ps->particleCount() == 0 || !OnLayer(cam->cullingMask, ps->object().layer())) continue;
            const bool local = ps->simulationSpace == ParticleSpace::Local;
            const Matrix4 toWorld = local ? ps->transform().localToWorld() : Matrix4(1);
            const bool additive = IsAdditiveEffect(ps->object().name());
            for (const Particle& p : ps->particles()) {
                Billboard b;
                b.position = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
                b.size = p.size;
                b.color = p.color;
                // Fade out over the last third of a life rather than vanish.
                const float left = p.lifetime > 0 ? (p.lifetime - p.age) / (p.lifetime * 0.3f) : 1.0f;
                // With a lifetime of 2 and an age of 1.7, left is 0.3 / 0.6 = 0.5. Before age 1.4
                // it exceeds 1 and past the end it is negative; the clamp handles both. A lifetime
                // of 0 does not fade.
                b.color.a *= math::Clamp01(left);
                b.sprite = soft;
                b.additive = additive;
                pass.billboards.push_back(b);
            }
        }
        frame.list().passes.push_back(std::move(pass));
    }
}

}  // namespace sv::gl
