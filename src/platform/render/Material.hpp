#pragma once
// Materials: a shader by name, a main colour and named texture slots, shared between the
// renderers that use them (changing one changes how all of them look, as skins rely on).
// Textures are asset names that the window resolves; an empty name is no texture.
//
// Known shaders and their texture slots:
// - "Standard" (metallic workflow): _MainTex, _MetallicGlossMap, _BumpMap, _OcclusionMap,
//   _EmissionMap.
// - "Standard (Specular setup)" (specular workflow): _MainTex, _SpecGlossMap, _BumpMap,
//   _OcclusionMap, _EmissionMap.
// - "Unlit/Texture", "Unlit/Transparent", "Sprites/Default", "Particles/Standard Unlit": _MainTex.
// - "Unlit/Color": none.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.hpp"

namespace sv {

enum class ShaderWorkflow { Metallic, Specular, Other };

struct ShaderInfo {
    std::string_view name;
    ShaderWorkflow workflow;
    std::span<const std::string_view> textureSlots;
};

// The shader of that name, or nullptr.
const ShaderInfo* FindShader(std::string_view name);

inline constexpr std::string_view kMainTex = "_MainTex";
inline constexpr std::string_view kMetallicGlossMap = "_MetallicGlossMap";
inline constexpr std::string_view kSpecGlossMap = "_SpecGlossMap";

class Material {
  public:
    explicit Material(std::string name = "Material", std::string_view shader = "Standard");

    std::string name;
    Color color = Color::White();  // the main colour (_Color)

    const std::string& shader() const { return shader_; }
    // An unknown shader is logged and drawn as "Unlit/Texture".
    void SetShader(std::string_view shader);
    ShaderWorkflow workflow() const { return info_->workflow; }

    bool HasTextureSlot(std::string_view slot) const;
    // A slot the shader lacks is logged once and ignored.
    void SetTexture(std::string_view slot, std::string texture);
    const std::string& GetTexture(std::string_view slot) const;
    const std::string& mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::string texture) { SetTexture(kMainTex, std::move(texture)); }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

    // Further named values for shaders that take them (smoothness, emission colour...).
    void SetFloat(std::string_view property, float v) { floats_[std::string(property)] = v; }
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;

    // A copy for one renderer ("Name (Instance)").
    std::shared_ptr<Material> Clone() const;

  private:
    std::string shader_;
    const ShaderInfo* info_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::vector<std::string> warned_;
};

}  // namespace sv
