#pragma once
// Files the game saves are replaced atomically: a crash mid-save leaves the old file whole.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// The most a saved file or data table may hold. A real save is a few kilobytes; anything
// larger is not one of ours, and reading it whole would only cost memory.
inline constexpr size_t kMaxReadBytes = 16u * 1024 * 1024;

// Writes a temporary file beside the target, flushes it to disk, renames it over the target
// and flushes the folder. On failure the old file is untouched and error (if given) says why.
// The temporary is named ".<name>.tmp-XXXXXX" and locked while it is being written.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

// The whole file, or nothing if it cannot be read (error says why). Only a regular file (or a
// link to one) of at most maxBytes is read: a pipe, a device or a folder is refused without
// waiting on it.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    size_t maxBytes = kMaxReadBytes);

// Moves a damaged file out of the way under a new name beside it ("<name>.damaged-<time>[-n]")
// and returns that name; the original content is kept, never deleted.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string_view reason,
                                              std::string* error = nullptr);

// Writes a copy of data beside path under "<name>.<reason>-<time>[-n]" (the original stays in
// place) and returns the copy's name.
std::optional<std::filesystem::path> KeepCopyBeside(const std::filesystem::path& path, std::string_view data,
                                                    std::string_view reason, std::string* error = nullptr);

// Removes temporaries of WriteFileAtomic's naming in folder that no live writer holds (left
// by a killed run); returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace sv
