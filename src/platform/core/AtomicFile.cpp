/*
 * Replaces, reads and renames whole files, reporting failure through the return value and, in most
 * functions, an optional error text. WriteFileAtomic fills a locked temporary in the target's own
 * folder and renames it over the target; KeepCopyBeside saves through it under a stamped name, and
 * SetAside moves a file to a name built the same way. RemoveStaleTemporaries depends on that
 * temporary naming and that lock to tell a leftover from a write in progress, so the three must
 * change together.
 */
#include "platform/core/AtomicFile.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace sv {
namespace fs = std::filesystem;

namespace {
void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
// write may take fewer bytes than asked, so the loop moves on by what was taken: 10 bytes with 4
// accepted leaves 6 to go. An interrupted call is repeated; on other errors errno is left for the
// caller's message.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
// The stamp is 15 characters and resolves to one second, so two calls within a second give the
// same text and FreeNameBeside has to add a number.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}
bool Exists(const fs::path& p) {
    struct stat st {};
    // lstat looks at a link itself, so a link whose target is gone still counts as a taken name.
    return ::lstat(p.c_str(), &st) == 0;
}
// "<name>.<reason>-<time>", with "-n" added until the name is free.
fs::path FreeNameBeside(const fs::path& path, std::string_view reason) {
    const std::string base = path.filename().string() + "." + std::string(reason) + "-" + UtcStamp();
    fs::path target = path.parent_path() / base;
    // With the plain stamped name and its "-1" both taken, the result ends in "-2". The bound
    // keeps the search finite.
    for (int n = 1; Exists(target) && n < 10000; ++n)
        target = path.parent_path() / (base + "-" + std::to_string(n));
    return target;
}
constexpr std::string_view kTempMarker = ".tmp-";
constexpr size_t kTempSuffix = 6;  // the XXXXXX of mkstemp
}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error) {
    // A bare file name has no parent path; "." gives the temporary and the later folder flush a
    // real directory to work in.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, creating the
    // temporary fails next and reports it.
    fs::create_directories(dir, ec);
    // The temporary shares the target's folder because rename cannot cross file systems. mkostemp
    // writes the chosen letters into this string, which then names the real file for unlink and
    // rename.
    std::string tmpl =
        (dir / ("." + path.filename().string() + std::string(kTempMarker) + "XXXXXX")).string();
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot create a temporary file in " + dir.string() + ": " + std::strerror(errno));
        return false;
    }
    // Held until the rename, so a later start can tell our live temporary from a dead run's.
    ::flock(fd, LOCK_EX);
    ::fchmod(fd, 0644);
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete content.
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        // Copied first, because close and unlink may overwrite errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmpl.c_str());
        SetError(error, "cannot write " + path.string() + ": " + why);
        return false;
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmpl.c_str());
        SetError(error, "cannot replace " + path.string() + ": " + why);
        return false;
    }
    ::close(fd);
    // The rename is an entry in the folder, so the folder is flushed too. A failure here is not
    // reported, as the new file is already in place.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error, size_t maxBytes) {
    // Non-blocking, so opening a pipe never waits for a writer; cleared once it is known to be a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Closes the descriptor on whichever return is taken below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        SetError(error, "cannot look at " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, path.string() + " is not a regular file");
        return std::nullopt;
    }
    // Checked before the reserve, so an oversized file is refused without allocating room for it.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        SetError(error, path.string() + " holds " + std::to_string(st.st_size) + " bytes, more than the " +
                            std::to_string(maxBytes) + " a file of the game may hold");
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    // Reads until end of file instead of trusting st_size, since the file may shrink or grow after
    // fstat.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetError(error, "cannot read " + path.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // It grew while we read it.
        if (out.size() > maxBytes) {
            SetError(error, path.string() + " holds more than the " + std::to_string(maxBytes) +
                                " bytes a file of the game may hold");
            return std::nullopt;
        }
    }
    return out;
}

std::optional<fs::path> SetAside(const fs::path& path, std::string_view reason, std::string* error) {
    const fs::path target = FreeNameBeside(path, reason);
    // A rename within one folder, so no content is copied, and a failure leaves the file under its
    // old name.
    if (::rename(path.c_str(), target.c_str()) != 0) {
        SetError(error, "cannot move " + path.string() + " aside: " + std::strerror(errno));
        return std::nullopt;
    }
    return target;
}

// The content comes from data; path only supplies the folder and the base of the name and is not
// read.
std::optional<fs::path> KeepCopyBeside(const fs::path& path, std::string_view data, std::string_view reason,
                                       std::string* error) {
    const fs::path target = FreeNameBeside(path, reason);
    if (!WriteFileAtomic(target, data, error)) return std::nullopt;
    return target;
}

int RemoveStaleTemporaries(const fs::path& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        // ".<name>.tmp-XXXXXX"
        const size_t at = name.rfind(kTempMarker);
        // For ".a.tmp-Xy12Zw" the marker is at 2 and 2 + 5 + 6 matches the length of 13, so it
        // qualifies. ".tmp-Xy12Zw" has the marker at 0, leaving no file name, and is skipped.
        // rfind copes with a saved name that itself contains the marker.
        if (name.size() < 2 || name[0] != '.' || at == std::string_view::npos || at < 2 ||
            name.size() != at + kTempMarker.size() + kTempSuffix)
            continue;
        const fs::path p = folder / std::string(name);
        // A link is refused instead of followed, and a pipe with a matching name cannot block the
        // scan.
        const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A writer still at work holds the lock; a killed one released it when it died.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(p.c_str()) == 0) ++removed;
        }
        ::close(fd);
    }
    ::closedir(d);
    return removed;
}

}  // namespace sv
