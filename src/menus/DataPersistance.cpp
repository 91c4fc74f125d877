/*
 * Serves star ratings from a cached copy of the file and writes them back whole. Every read and
 * save goes through Current, which stats the file and calls Refresh when the cached stamp no
 * longer vouches for it. Refresh sorts the outcome into absent, valid or damaged, with a separate
 * mark for a file that could not be read, and SaveData uses that to decide between writing, moving
 * the old file aside first and refusing. Without a data folder the same calls work on a copy in
 * memory.
 */
#include "menus/DataPersistance.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "menus/StarFileCodec.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace fs = std::filesystem;
using sv::Log;

sv::Ref<DataPersistance> DataPersistance::instance;

namespace {
// Coarser than any file system's timestamps (FAT keeps two-second steps).
constexpr time_t kTimestampSlackSeconds = 2;

// Must pass before an index is cast to size_t, where a negative one would become huge.
bool InRange(int i) {
    return i >= 0 && i < GamaData::kStarCount;
}

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
}  // namespace

// All five fields count: a file renamed into place has another inode, and ctime moves even when a
// program sets mtime back.
bool DataPersistance::Stamp::operator==(const Stamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime == o.mtime && ctime == o.ctime;
}

// An instance whose object is queued for destruction does not count as live, so a caller never
// gets one about to vanish.
DataPersistance& DataPersistance::Ensure() {
    if (DataPersistance* p = instance.get(); p && !p->object().destroyQueued()) return *p;
    sv::SceneObject& obj = sv::Engine::Current().world.Create("DataPersistance");
    DataPersistance& dp = obj.AddComponent<DataPersistance>();
    // Created inside a batch the component wakes later; claim the instance now.
    if (!instance.get()) {
        instance = &dp;
        sv::KeepAcrossScenes(obj);
    }
    return dp;
}

void DataPersistance::OnCreate() {
    // A second component removes its own object and leaves the first in charge, unless the first
    // is already on its way out.
    if (DataPersistance* other = instance.get(); other && other != this && !other->object().destroyQueued()) {
        sv::Destroy(object());
        return;
    }
    instance = this;
    sv::KeepAcrossScenes(object());
}

void DataPersistance::OnDestroyed() {
    // A duplicate being destroyed must not clear the reference to the live instance.
    if (instance.get() == this) instance = nullptr;
}

fs::path DataPersistance::filePath() const {
    const fs::path& folder = sv::Engine::Current().dataFolder();
    if (folder.empty()) return {};
    return folder / menus::kStarFileName;
}

int DataPersistance::LoadData(int arrayIndex) {
    if (!InRange(arrayIndex)) {
        Log::Error("star file: level index " + std::to_string(arrayIndex) + " is outside 0..99");
        return 0;
    }
    return Current().data.Stars[static_cast<size_t>(arrayIndex)];
}

DataPersistance::Snapshot DataPersistance::Read() {
    return Current();
}

const DataPersistance::Snapshot& DataPersistance::Current() {
    const fs::path path = filePath();
    if (path.empty()) {
        // With no folder the memory copy is always reported as valid, so callers need no special
        // case.
        cache_.state = FileState::Valid;
        cache_.data = memoryOnly_;
        cache_.problem.clear();
        return cache_;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            // Absence is not an error: the defaults are served, and dropping the stamp makes a
            // file that appears later get read.
            cache_ = Snapshot{};
            cachedStamp_.reset();
            return cache_;
        }
        // It may exist but we cannot even look at it: treat it like a file we cannot read.
        Refresh(Stamp{});
        return cache_;
    }
    const Stamp stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    // The cache is used only if a stamp exists, it was old enough when read and it still matches.
    // Failing any of these costs a full read.
    if (cachedStamp_ && cacheTrusted_ && *cachedStamp_ == stamp) return cache_;
    Refresh(stamp);
    return cache_;
}

void DataPersistance::Refresh(const Stamp& statStamp) {
    const fs::path path = filePath();
    // Taken before the file is opened, so a change made during the read counts as recent in the
    // trust test below.
    timespec readStart{};
    ::clock_gettime(CLOCK_REALTIME, &readStart);

    Snapshot snap;
    // Starts as damaged so that each failure below can simply fall through; only a successful
    // decode turns it valid.
    snap.state = FileState::Damaged;
    Stamp stamp = statStamp;
    // Non-blocking, so a pipe in its place never holds the game up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // The file can vanish between the stat and this open, which is then the same as never
        // having been there.
        if (errno == ENOENT) {
            cache_ = Snapshot{};
            cachedStamp_.reset();
            return;
        }
        snap.problem = std::string("cannot open it: ") + std::strerror(errno);
        snap.unreadable = true;
    } else {
        // Stamp and content from the same open file, so a replacement in between is seen next time.
        struct stat st {};
        std::string bytes;
        bool ok = ::fstat(fd, &st) == 0;
        if (!ok) snap.problem = std::string("cannot look at it: ") + std::strerror(errno);
        if (ok && !S_ISREG(st.st_mode)) {
            ok = false;
            snap.problem = "it is not a regular file";
        }
        // The size is checked before reading and again in the loop, because the file may grow
        // meanwhile.
        if (ok && static_cast<uint64_t>(st.st_size) > sv::kMaxReadBytes) {
            ok = false;
            snap.problem = "it holds " + std::to_string(st.st_size) + " bytes, far more than a star file";
        }
        if (ok) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            stamp = Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
            char buf[4096];
            for (;;) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                // A signal can interrupt the read before any data arrives; that is no failure, so
                // it is tried again.
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    ok = false;
                    snap.problem = std::string("cannot read it: ") + std::strerror(errno);
                    break;
                }
                if (n == 0) break;
                bytes.append(buf, static_cast<size_t>(n));
                if (bytes.size() > sv::kMaxReadBytes) {
                    ok = false;
                    snap.problem = "it grew beyond any star file while being read";
                    break;
                }
            }
        }
        // Set before decoding, so a file whose bytes were read but made no sense stays damaged yet
        // not unreadable. SaveData may move that one aside, but refuses to touch an unreadable
        // one.
        snap.unreadable = !ok;
        ::close(fd);
        if (ok) {
            std::string why;
            if (auto data = menus::ReadStarFile(bytes, &why)) {
                snap.state = FileState::Valid;
                snap.data = *data;
            } else {
                snap.problem = why;
            }
        }
    }

    cache_ = std::move(snap);
    cachedStamp_ = stamp;
    // With mtime second 100, a read starting in second 103 is trusted (102 < 103), while one
    // starting in second 102 is not and the next call reads again.
    cacheTrusted_ = stamp.mtime.tv_sec + kTimestampSlackSeconds < readStart.tv_sec;
    // An untrusted file may be read again on every call, so the message is logged once per stamp
    // instead of each time.
    if (cache_.state == FileState::Damaged && !(warnedStamp_ && *warnedStamp_ == stamp)) {
        warnedStamp_ = stamp;
        if (cache_.unreadable)
            Log::Error("star file " + path.string() + " could not be read (" + cache_.problem +
                       "); every level reads 0 stars, and nothing is saved over it");
        else
            Log::Warning("star file " + path.string() + " is damaged (" + cache_.problem +
                         "); every level reads 0 stars until the next save, which keeps the damaged file "
                         "under another name");
    }
}

// A read, change and write of the whole table: the current ratings are fetched, one entry is
// replaced and all are encoded again. A rejected index or value is logged and returns false
// without touching saveError_.
bool DataPersistance::SaveData(int arrayIndex, int value) {
    if (!InRange(arrayIndex)) {
        Log::Error("star file: cannot save level index " + std::to_string(arrayIndex) + ", outside 0..99");
        return false;
    }
    // The reader refuses such a file, so writing one would lose every rating.
    if (value < 0 || value > GamaData::kMaxStars) {
        Log::Error("star file: cannot save " + std::to_string(value) + " stars for level index " +
                   std::to_string(arrayIndex) + ", outside 0.." + std::to_string(GamaData::kMaxStars));
        return false;
    }
    const Snapshot& snap = Current();
    // After a damaged read these are the defaults, so the new file carries only the rating being
    // saved.
    arrayTemp = snap.data.Stars;

    const fs::path path = filePath();
    if (path.empty()) {
        memoryOnly_.Stars = arrayTemp;
        memoryOnly_.Stars[static_cast<size_t>(arrayIndex)] = value;
        return true;
    }
    if (snap.state == FileState::Damaged && snap.unreadable) {
        if (saveError_.empty())
            saveError_ = "the star file " + path.string() + " could not be read (" + snap.problem +
                         "), so it is not overwritten";
        Log::Error("could not save stars: " + saveError_);
        return false;
    }
    // The damaged file must be out of the way before the write, since the write would replace it
    // under the same name.
    if (snap.state == FileState::Damaged) {
        std::string err;
        auto kept = sv::SetAside(path, "damaged", &err);
        if (!kept) {
            // Writing over it would lose whatever it still holds.
            if (saveError_.empty())
                saveError_ =
                    "the damaged star file " + path.string() + " could not be moved aside (" + err + ")";
            Log::Error("star file " + path.string() + " is damaged and could not be moved aside (" + err +
                       "); the stars were not saved");
            return false;
        }
        Log::Warning("star file " + path.string() + " was damaged; kept it as " + kept->string() +
                     " and wrote a new one");
    }

    GamaData data;
    arrayTemp[static_cast<size_t>(arrayIndex)] = value;
    data.Stars = arrayTemp;
    std::string err;
    if (!sv::WriteFileAtomic(path, menus::EncodeStarFile(data), &err)) {
        Log::Error("could not save stars: " + err);
        if (saveError_.empty()) saveError_ = err;
        // After a failed write the state on disk is not assumed, so the next call reads the file
        // again.
        cachedStamp_.reset();
        return false;
    }
    // cache_ still holds the ratings from before the write; clearing the stamp makes the next call
    // load the new ones.
    cachedStamp_.reset();
    return true;
}
