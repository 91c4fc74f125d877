#include "app/CommandLine.hpp"

#include <charconv>

namespace app {
namespace {
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string Usage() {
    return "usage: sarvorak [options]\n"
           "       sarvorak save show|stars|set-star GLOBAL_LEVEL VALUE|reset --yes [--data-dir DIR]\n"
           "  --headless            run without a window\n"
           "  --frames N            run N frames, then print a JSON summary and exit\n"
           "  --seed S              seed of the game's random source (default 1)\n"
           "  --data-dir DIR        folder for saved progress (default: $SARVORAK_DATA_DIR,\n"
           "                        else $XDG_DATA_HOME/sarvorak, else ~/.local/share/sarvorak)\n"
           "  --quiet               no progress lines on stderr\n"
           "  --help                this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            uint64_t n;
            if (!value(v)) return r;
            if (!ParseUnsigned(v, n)) {
                r.error = "--frames needs a whole number, got '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseUnsigned(v, o.seed)) {
                r.error = "--seed needs a whole number, got '" + v + "'";
                return r;
            }
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
            o.dataDir = v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

}  // namespace app
