#include "app/Main.hpp"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/CommandLine.hpp"
#include "app/SaveTool.hpp"
#include "content/SceneRegistry.hpp"
#include "platform/core/DataFolder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace app {

namespace {
int RunFrames(const Options& o) {
    const auto dataDir = sv::ResolveDataFolder(o.dataDir);
    std::string err;
    if (!sv::EnsureFolder(dataDir, &err)) {
        std::fprintf(stderr, "sarvorak: %s\n", err.c_str());
        return 1;
    }
    sv::EngineOptions eo;
    eo.seed = o.seed;
    eo.headless = true;
    eo.dataFolder = dataDir;
    sv::Engine engine(eo);
    content::RegisterScenes(engine);
    const auto wallStart = std::chrono::steady_clock::now();
    engine.scenes.Load(content::kStartupScene);
    const uint64_t frames = o.frames.value_or(600);
    engine.Run(frames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::json summary = {{"frames", engine.clock.FrameCount()},
                              {"seed", o.seed},
                              {"scene", engine.scenes.ActiveIndex()},
                              {"objects", engine.world.ObjectCount()},
                              {"simulated_seconds", engine.clock.Time()},
                              {"wall_seconds", wall}};
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
    return 0;
}
}  // namespace

int RunMain(const std::vector<std::string>& args) {
    if (!args.empty() && args.front() == "save") return RunSaveTool({args.begin() + 1, args.end()});
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sarvorak: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    if (o.quiet) sv::Log::SetLevel(sv::LogLevel::Warning);
    if (!o.headless) {
        std::fprintf(stderr, "sarvorak: the window is not part of this build yet; run with --headless\n");
        return 1;
    }
    return RunFrames(o);
}

}  // namespace app
