/*
 * Resolves a shader name to a row of a fixed table and lets that row decide which texture slots a
 * material may hold. SetShader drops textures the new shader has no slot for and SetTexture
 * refuses such slots, so textures_ fits the current shader. Floats and colours are kept under
 * whatever name is given, with no check against the shader.
 */
#include "platform/render/Material.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"

namespace sv {

namespace {

constexpr std::string_view kStandardSlots[] = {"_MainTex", "_MetallicGlossMap", "_BumpMap", "_OcclusionMap",
                                               "_EmissionMap"};
constexpr std::string_view kSpecularSlots[] = {"_MainTex", "_SpecGlossMap", "_BumpMap", "_OcclusionMap",
                                               "_EmissionMap"};
constexpr std::string_view kMainOnly[] = {"_MainTex"};

// The constructor takes row 2 by position and SetShader's fallback finds "Unlit/Texture" by name,
// so moving or renaming rows affects both.
const ShaderInfo kShaders[] = {
    {"Standard", ShaderWorkflow::Metallic, kStandardSlots},
    {"Standard (Specular setup)", ShaderWorkflow::Specular, kSpecularSlots},
    {"Unlit/Texture", ShaderWorkflow::Other, kMainOnly},
    {"Unlit/Transparent", ShaderWorkflow::Other, kMainOnly},
    {"Unlit/Color", ShaderWorkflow::Other, {}},
    {"Sprites/Default", ShaderWorkflow::Other, kMainOnly},
    {"Particles/Standard Unlit", ShaderWorkflow::Other, kMainOnly},
};

// GetTexture returns a reference, so its "no texture" answer needs a string that outlives the
// call.
const std::string kNone;

}  // namespace

const ShaderInfo* FindShader(std::string_view name) {
    for (const ShaderInfo& s : kShaders)
        if (s.name == name) return &s;
    return nullptr;
}

Material::Material(std::string n, std::string_view shader) : name(std::move(n)), info_(&kShaders[2]) {
    SetShader(shader);
}

// Going from "Standard" to "Standard (Specular setup)" keeps _MainTex but drops _MetallicGlossMap,
// and switching back does not restore it.
void Material::SetShader(std::string_view shader) {
    // The requested name is kept even when unknown, so shader() reports it while info_ points at
    // the fallback.
    shader_ = std::string(shader);
    info_ = FindShader(shader);
    if (!info_) {
        Log::Warning("material \"" + name + "\": unknown shader \"" + shader_ + "\", drawn as Unlit/Texture");
        info_ = FindShader("Unlit/Texture");
    }
    // Slots the new shader lacks are dropped: the drawer would not know what to do with them.
    std::erase_if(textures_, [&](const auto& kv) { return !HasTextureSlot(kv.first); });
}

bool Material::HasTextureSlot(std::string_view slot) const {
    return std::find(info_->textureSlots.begin(), info_->textureSlots.end(), slot) !=
           info_->textureSlots.end();
}

void Material::SetTexture(std::string_view slot, std::string texture) {
    if (!HasTextureSlot(slot)) {
        // SetShader does not reset warned_, so a slot is reported once per material, even across
        // shader changes.
        if (std::find(warned_.begin(), warned_.end(), slot) == warned_.end()) {
            warned_.emplace_back(slot);
            Log::Warning("material \"" + name + "\": shader \"" + shader_ + "\" has no texture slot \"" +
                         std::string(slot) + "\"");
        }
        return;
    }
    // An empty name removes the entry, so textures_ never stores one.
    if (texture.empty()) {
        if (auto it = textures_.find(slot); it != textures_.end()) textures_.erase(it);
        return;
    }
    auto it = textures_.find(slot);
    if (it == textures_.end())
        textures_.emplace(std::string(slot), std::move(texture));
    else
        it->second = std::move(texture);
}

const std::string& Material::GetTexture(std::string_view slot) const {
    auto it = textures_.find(slot);
    return it == textures_.end() ? kNone : it->second;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, const Color& c) {
    // The main colour lives in the public field, so both ways of setting it agree.
    if (property == "_Color")
        color = c;
    else
        colors_[std::string(property)] = c;
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::Black() : it->second;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

}  // namespace sv
