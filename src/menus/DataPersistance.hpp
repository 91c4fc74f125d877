#pragma once
// The star file service: the best star rating of each of the 100 campaign levels, kept in
// gameinfostars.dat in the data folder. One instance lives for the whole run (it is kept
// across scene loads); every caller goes through DataPersistance::instance.
//
// Saves replace the file atomically, so a crash mid-save never loses the other ratings. A file
// that exists but cannot be read as a star file reads as all zeros (with a warning) so the
// menu and the match go on; the next save moves it aside under a new name before writing.
// A file we may not read at all (permissions, not a regular file, far too large) is never
// touched: it reads as zeros and saves are refused, since it may hold every rating.
// Reads are cached on the file's identity, size and times, so every read still returns what
// the file holds when another program changes it.
#include <sys/types.h>
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "menus/GamaData.hpp"
#include "platform/core/Object.hpp"

class DataPersistance : public sv::Component {
  public:
    // The one live instance.
    static sv::Ref<DataPersistance> instance;
    // The live instance, or a new kept object holding one.
    static DataPersistance& Ensure();

    // Working copy of all entries while saving.
    std::array<int32_t, GamaData::kStarCount> arrayTemp{};

    void OnCreate() override;
    void OnDestroyed() override;

    // Stars stored at arrayIndex (0..99); 0 when there is no file. Never creates the file.
    int LoadData(int arrayIndex);
    // Sets entry arrayIndex to value (0..8) and keeps the 99 others. False when nothing was
    // saved (the reason is logged, kept in saveError(), and the old file is left as it was).
    bool SaveData(int arrayIndex, int value);
    // Why a save of this run failed (the first such: the rating it carried is lost even if
    // later saves work); empty while every save has worked.
    const std::string& saveError() const { return saveError_; }

    // The star file; empty when the engine has no data folder (stars then live in memory).
    std::filesystem::path filePath() const;

    // What reading the file found, for tools and diagnostics.
    enum class FileState { Absent, Valid, Damaged };
    struct Snapshot {
        FileState state = FileState::Absent;
        GamaData data;
        std::string problem;  // why a damaged file could not be read
        bool unreadable = false;  // Damaged because it could not be read at all, not by its bytes
    };
    Snapshot Read();

  private:
    struct Stamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        timespec mtime{};
        timespec ctime{};
        bool operator==(const Stamp& o) const;
    };
    const Snapshot& Current();
    void Refresh(const Stamp& stamp);

    Snapshot cache_;
    std::optional<Stamp> cachedStamp_;
    // Changes within the file system's timestamp resolution of our read are invisible to the
    // stamp, so a file that changed that recently is read again next time.
    bool cacheTrusted_ = false;
    std::optional<Stamp> warnedStamp_;
    GamaData memoryOnly_;
    std::string saveError_;
};
