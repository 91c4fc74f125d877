#pragma once
// PNG files through libpng: screenshots out, and back in for checks.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/gl/Image.hpp"

namespace app {

// Writes an RGB or RGBA image (rows top to bottom). The file is replaced atomically, so a
// failed write never leaves half a picture. False with the reason in error.
bool WritePng(const std::filesystem::path& path, const sv::gl::Image& image, std::string& error);
// Any PNG, converted to 8-bit RGBA.
std::optional<sv::gl::Image> ReadPng(const std::filesystem::path& path, std::string& error);

}  // namespace app
