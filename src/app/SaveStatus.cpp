/*
 * Tests before a run that the save files can be read, and gathers afterwards what the preferences
 * and the star service say about failed saves. The test only reads, so the files stay as they
 * were.
 */
#include "app/SaveStatus.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "menus/DataPersistance.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Prefs.hpp"

namespace app {
namespace fs = std::filesystem;

bool SaveFilesReadable(const fs::path& dataFolder, std::string& problem) {
    for (const fs::path& file :
         {dataFolder / sv::kPrefsFileName, dataFolder / std::string(menus::kStarFileName)}) {
        struct stat st {};
        // Only a missing file is skipped; any other stat error falls through to ReadFile, which
        // supplies the reason.
        if (::stat(file.c_str(), &st) != 0 && errno == ENOENT) continue;
        std::string why;
        if (!sv::ReadFile(file, &why)) {
            problem = "cannot read the saved progress (" + why +
                      "); nothing was changed: fix its permissions or move it out of the way";
            return false;
        }
    }
    return true;
}

std::string SaveFailure(sv::Engine& engine) {
    std::string out;
    if (engine.prefs.saveFailed()) out = "preferences: " + engine.prefs.saveError();
    // The star service may not have been created in this run, hence the null test.
    if (DataPersistance* dp = DataPersistance::instance.get(); dp && !dp->saveError().empty())
        out += (out.empty() ? "" : "; ") + std::string("stars: ") + dp->saveError();
    return out;
}

}  // namespace app
