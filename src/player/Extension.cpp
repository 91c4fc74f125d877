/*
 * Stateless helpers; the two position functions draw from the engine's shared random generator.
 */
#include "player/Extension.hpp"

#include "platform/core/Engine.hpp"

sv::Vector3 Extension::RandomPositionInCircle(const sv::Vector3& center, float radius) {
    const sv::Vector2 p = sv::Rng().InsideUnitCircle() * radius;
    return {center.x + p.x, center.y, center.z + p.y};
}

sv::Vector3 Extension::RandomPositionInRectangle(const sv::Vector3& center, float lenght, float weight) {
    auto& rng = sv::Rng();
    // The sizes are full widths: center.x 10 and weight 4 give x from 8 to 12.
    const float x = rng.Range(center.x - weight / 2, center.x + weight / 2);
    const float z = rng.Range(center.z - lenght / 2, center.z + lenght / 2);
    return {x, center.y, z};
}

float Extension::GetPersent(float value, float maxValue) {
    // maxValue must not be 0; 50 of 200 gives 0.5 * 50 = 25.
    return 100.0f / maxValue * value;
}

std::string Extension::AddSpaces(std::string_view text) {
    if (text.empty()) return {};
    std::string out;
    out.reserve(text.size() * 2);
    // Copied ahead of the loop, so no blank leads and text[i - 1] exists.
    out.push_back(text[0]);
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'A' && c <= 'Z' && text[i - 1] != ' ') out.push_back(' ');
        out.push_back(c);
    }
    return out;
}
