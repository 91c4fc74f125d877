#include "platform/core/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace sv {
namespace fs = std::filesystem;

namespace {
void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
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
}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string tmpl = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        SetError(error, "cannot create a temporary file in " + dir.string() + ": " + std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(tmpl.c_str());
        SetError(error, "cannot write " + path.string() + ": " + why);
        return false;
    }
    ::close(fd);
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(tmpl.c_str());
        SetError(error, "cannot replace " + path.string() + ": " + why);
        return false;
    }
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        SetError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return ss.str();
}

std::optional<fs::path> SetAside(const fs::path& path, std::string_view reason, std::string* error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path.filename().string() + "." + std::string(reason) + "-" + stamp;
    fs::path target = path.parent_path() / base;
    for (int n = 1; fs::exists(target); ++n) target = path.parent_path() / (base + "-" + std::to_string(n));
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        SetError(error, "cannot move " + path.string() + " aside: " + ec.message());
        return std::nullopt;
    }
    return target;
}

}  // namespace sv
