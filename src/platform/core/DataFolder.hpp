#pragma once
// Where the game keeps saved data: --data-dir, else $SARVORAK_DATA_DIR, else
// $XDG_DATA_HOME/sarvorak, else ~/.local/share/sarvorak.
#include <filesystem>
#include <optional>
#include <string>

namespace sv {

std::filesystem::path ResolveDataFolder(const std::optional<std::string>& commandLine);
// Creates the folder (and parents) when missing; false with error if that fails.
bool EnsureFolder(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace sv
