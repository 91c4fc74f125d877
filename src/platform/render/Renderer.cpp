/*
 * Registers renderers for drawing, holds their materials and works out their world boxes.
 * Renderer::bounds builds on the localBounds of the concrete class. MeshInstance takes that box
 * from meshBounds if set, then from a built-in primitive, and otherwise returns a default one.
 */
#include "platform/render/Renderer.hpp"

#include "platform/render/RenderSystem.hpp"

namespace sv {

namespace {
struct PrimitiveEntry {
    PrimitiveType type;
    const char* name;
    Bounds bounds;
};
// PrimitiveName and PrimitiveBounds index this table by enum value, so the rows must stay in the
// enum's order.
const PrimitiveEntry kPrimitives[] = {
    {PrimitiveType::Cube, "Cube", {Vector3(0), Vector3(0.5f)}},
    {PrimitiveType::Sphere, "Sphere", {Vector3(0), Vector3(0.5f)}},
    {PrimitiveType::Capsule, "Capsule", {Vector3(0), Vector3(0.5f, 1, 0.5f)}},
    {PrimitiveType::Cylinder, "Cylinder", {Vector3(0), Vector3(0.5f, 1, 0.5f)}},
    {PrimitiveType::Plane, "Plane", {Vector3(0), Vector3(5, 0, 5)}},
    {PrimitiveType::Quad, "Quad", {Vector3(0), Vector3(0.5f, 0.5f, 0)}},
};
const std::shared_ptr<Material> kNoMaterial;
}  // namespace

std::optional<PrimitiveType> PrimitiveFromName(std::string_view name) {
    for (auto& p : kPrimitives)
        if (name == p.name) return p.type;
    return std::nullopt;
}

const char* PrimitiveName(PrimitiveType type) {
    return kPrimitives[static_cast<int>(type)].name;
}
Bounds PrimitiveBounds(PrimitiveType type) {
    return kPrimitives[static_cast<int>(type)].bounds;
}

void Renderer::OnCreate() {
    RenderSystem::Of(*this).Add(*this);
}

const std::shared_ptr<Material>& Renderer::material() const {
    return materials_.empty() ? kNoMaterial : materials_.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    // Replaces only the first material; further ones stay as they are.
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
}

Bounds Renderer::bounds() const {
    // Transforms all eight corners, because two are not enough under rotation: a square turned 45
    // degrees can bring its min and max corners onto one axis, leaving a box without width.
    const Bounds local = localBounds();
    const Matrix4 m = transform().localToWorld();
    const Vector3 lo = local.min(), hi = local.max();
    Bounds out{Vector3(m * Vector4(lo, 1)), Vector3(0)};
    for (int i = 1; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes hi.x, lo.y, hi.z. Corner 0 already started
        // the box.
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(Vector3(m * Vector4(corner, 1)));
    }
    return out;
}

MeshInstance::MeshInstance(std::string meshName, std::shared_ptr<Material> m) : mesh(std::move(meshName)) {
    if (m) SetMaterial(std::move(m));
}

Bounds MeshInstance::localBounds() const {
    if (meshBounds) return *meshBounds;
    if (auto p = primitive()) return PrimitiveBounds(*p);
    return {};
}

}  // namespace sv
