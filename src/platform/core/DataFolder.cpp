/*
 * Chooses the folder for saved data from the first source that is set and not empty, and creates
 * it on request. ResolveDataFolder only builds the path; EnsureFolder is what touches the disk.
 */
#include "platform/core/DataFolder.hpp"

#include <cstdlib>
#include <system_error>

namespace sv {
namespace fs = std::filesystem;

fs::path ResolveDataFolder(const std::optional<std::string>& commandLine) {
    if (commandLine && !commandLine->empty()) return fs::path(*commandLine);
    if (const char* env = std::getenv("SARVORAK_DATA_DIR"); env && *env) return fs::path(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "sarvorak";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/sarvorak";
    std::error_code ec;
    // The last resort, when HOME is missing too, lies under the current directory.
    return fs::current_path(ec) / "sarvorak-data";
}

bool EnsureFolder(const fs::path& dir, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    // A second code keeps the creation error in ec intact for the message.
    std::error_code check;
    if (ec || !fs::is_directory(dir, check)) {
        if (error) *error = "cannot create data folder " + dir.string() + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

}  // namespace sv
