#pragma once
// Files the game saves are replaced atomically: a crash mid-save leaves the old file whole.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// Writes a temporary file beside the target, flushes it to disk, renames it over the target
// and flushes the folder. On failure the old file is untouched and error (if given) says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

// The whole file, or nothing if it cannot be read (error says why).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Moves a damaged file out of the way under a new name beside it ("<name>.damaged-<time>[-n]")
// and returns that name; the original content is kept, never deleted.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string_view reason,
                                              std::string* error = nullptr);

}  // namespace sv
