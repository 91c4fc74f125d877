// The star file service on a real data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "menus/DataPersistance.hpp"
#include "menus/StarFileCodec.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Log.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace fs = std::filesystem;

// Runs DataPersistance against real files in the test's data folder and compares two views of the
// same state: what LoadData returns and what the file decodes to through the codec. Tests create
// the component through Service, save or damage the file, then read again, so a value held in
// memory cannot hide a wrong file. The helpers change the file from outside the service, in place,
// by age or by replacement. The later tests cover the single shared instance and a run with no
// folder, where the stars live in memory.
class DataPersistanceTest : public svtest::TestWorld {
  protected:
    fs::path starFile() const { return dataDir / menus::kStarFileName; }
    // Adds a new object and component at each call, so a second call in one test makes a duplicate
    // service rather than returning the first.
    DataPersistance& Service() {
        auto& obj = world().Create("DataPersistance");
        return obj.AddComponent<DataPersistance>();
    }
    // Decodes the file without going through the service. The EXPECT checks do not stop the
    // helper, so the fallbacks to an empty string and a default GamaData keep it from
    // dereferencing an empty optional after a failure.
    GamaData OnDisk() const {
        auto bytes = sv::ReadFile(starFile());
        EXPECT_TRUE(bytes);
        auto d = menus::DecodeStarFile(bytes ? *bytes : "");
        EXPECT_TRUE(d);
        return d ? *d : GamaData{};
    }
    // Writes bytes in place (same file, same inode), as a program that edits the file would.
    void OverwriteInPlace(const std::string& bytes) {
        // Opening with in and out but without trunc needs an existing file and keeps its old
        // length. Bytes shorter than the old content would leave the old tail behind.
        std::ofstream out(starFile(), std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Moves the access and modification times back by the same amount, keeping their nanoseconds.
    // A failed ASSERT here leaves this helper, not the calling test.
    void AgeFile(int seconds) {
        struct stat st {};
        ASSERT_EQ(::stat(starFile().c_str(), &st), 0);
        timespec times[2] = {st.st_atim, st.st_mtim};
        times[0].tv_sec -= seconds;
        times[1].tv_sec -= seconds;
        ASSERT_EQ(::utimensat(AT_FDCWD, starFile().c_str(), times, 0), 0);
    }
    std::vector<fs::path> FilesInData() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dataDir)) out.push_back(e.path().filename());
        // Directory iteration has no fixed order, so sorting lets tests address entries by index.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(DataPersistanceTest, NoFileReadsZeroAndCreatesNothing) {
    DataPersistance& dp = Service();
    // Indexes 0 to 99 are the whole valid range; 100 is refused in a later test.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(dp.LoadData(i), 0);
    EXPECT_FALSE(fs::exists(starFile()));
    EXPECT_EQ(dp.filePath(), starFile());
}

TEST_F(DataPersistanceTest, FirstSaveCreatesTheFileAndLaterSavesKeepTheOtherEntries) {
    DataPersistance& dp = Service();
    ASSERT_TRUE(dp.SaveData(4, 2));
    GamaData expected;
    expected.Stars[4] = 2;
    EXPECT_EQ(OnDisk().Stars, expected.Stars);

    ASSERT_TRUE(dp.SaveData(99, 3));
    ASSERT_TRUE(dp.SaveData(4, 1));  // the caller decides what is better; the store just keeps it
    expected.Stars[99] = 3;
    expected.Stars[4] = 1;
    EXPECT_EQ(OnDisk().Stars, expected.Stars);
    // The copy in memory must match the file after a save, not just after the next load.
    EXPECT_EQ(dp.arrayTemp, expected.Stars);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(dp.LoadData(i), expected.Stars[static_cast<size_t>(i)]);

    // Another run of the game reads the same.
    Restart();
    DataPersistance& again = Service();
    EXPECT_EQ(again.LoadData(99), 3);
    EXPECT_EQ(again.LoadData(4), 1);
}

TEST_F(DataPersistanceTest, EveryReadSeesWhatTheFileHolds) {
    DataPersistance& dp = Service();
    ASSERT_TRUE(dp.SaveData(0, 1));
    EXPECT_EQ(dp.LoadData(0), 1);

    GamaData other;
    other.Stars[0] = 3;
    other.Stars[1] = 2;
    // Edited in place straight after our read: same size, same inode.
    OverwriteInPlace(menus::EncodeStarFile(other));
    // The service has just read 1 from this file. A check of size and inode alone would see no
    // change and return that old 1 instead of 3.
    EXPECT_EQ(dp.LoadData(0), 3);
    EXPECT_EQ(dp.LoadData(1), 2);

    // An old file is read once and then served from memory; replacing it is still seen.
    AgeFile(3600);
    EXPECT_EQ(dp.LoadData(1), 2);
    other.Stars[1] = 5;
    ASSERT_TRUE(sv::WriteFileAtomic(starFile(), menus::EncodeStarFile(other, "Some.Other.Writer")));
    // Ageing the new file by the same hour leaves its time close to that of the file it replaced,
    // so the service cannot rely on the new one looking recent.
    AgeFile(3600);
    EXPECT_EQ(dp.LoadData(1), 5);

    fs::remove(starFile());
    // A missing file means zero stars, even though 5 was in memory a moment ago.
    EXPECT_EQ(dp.LoadData(1), 0);
}

TEST_F(DataPersistanceTest, DamagedFileReadsZeroWarnsOnceAndIsKeptOnTheNextSave) {
    const std::string junk = "not a star file at all";
    ASSERT_TRUE(sv::WriteFileAtomic(starFile(), junk));
    DataPersistance& dp = Service();
    {
        sv::LogCapture log;
        // A hundred reads of the same damaged file must leave one warning in the log, so the
        // warning goes with the file and not with the call.
        for (int i = 0; i < 100; ++i) EXPECT_EQ(dp.LoadData(i), 0);
        EXPECT_EQ(log.CountAt(sv::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_EQ(dp.Read().state, DataPersistance::FileState::Damaged);
    }
    EXPECT_EQ(*sv::ReadFile(starFile()), junk);  // reading never touches it

    sv::LogCapture log;
    ASSERT_TRUE(dp.SaveData(7, 2));
    EXPECT_TRUE(log.Contains("kept it as"));
    GamaData expected;
    expected.Stars[7] = 2;
    EXPECT_EQ(OnDisk().Stars, expected.Stars);
    const auto files = FilesInData();
    // The new star file and the kept copy. The plain name is a prefix of the damaged one, so it
    // sorts first and files[1] is the copy.
    ASSERT_EQ(files.size(), 2u);
    const fs::path kept = dataDir / files[1];
    EXPECT_EQ(files[0], menus::kStarFileName);
    EXPECT_NE(kept.filename().string().find("gameinfostars.dat.damaged-"), std::string::npos);
    EXPECT_EQ(*sv::ReadFile(kept), junk);
}

TEST_F(DataPersistanceTest, TruncatedFileIsDamagedToo) {
    DataPersistance& dp = Service();
    ASSERT_TRUE(dp.SaveData(3, 3));
    const std::string bytes = *sv::ReadFile(starFile());
    // Half of a valid file still begins correctly, so this reaches the check for running out of
    // data rather than the one for foreign content.
    ASSERT_TRUE(sv::WriteFileAtomic(starFile(), bytes.substr(0, bytes.size() / 2)));
    sv::LogCapture log;
    EXPECT_EQ(dp.LoadData(3), 0);
    EXPECT_TRUE(log.Contains("ends inside"));
}

TEST_F(DataPersistanceTest, IndexOutsideTheCampaignIsRefused) {
    DataPersistance& dp = Service();
    ASSERT_TRUE(dp.SaveData(0, 1));
    sv::LogCapture log;
    EXPECT_EQ(dp.LoadData(-1), 0);
    EXPECT_EQ(dp.LoadData(100), 0);
    EXPECT_FALSE(dp.SaveData(100, 3));
    EXPECT_FALSE(dp.SaveData(-1, 3));
    // Two loads and two saves, just below and just above the range, log one error apiece.
    EXPECT_EQ(log.CountAt(sv::LogLevel::Error), 4u);
    GamaData expected;
    expected.Stars[0] = 1;
    EXPECT_EQ(OnDisk().Stars, expected.Stars);
}

TEST_F(DataPersistanceTest, OneInstanceServesEveryScene) {
    engine->scenes.Register(1, "Menu", [](sv::Engine& e) { e.world.Create("MenuRoot"); });
    engine->scenes.Register(2, "Battle", [](sv::Engine& e) {
        // Every scene may carry its own copy; the first one stays in charge.
        e.world.Create("DataPersistance").AddComponent<DataPersistance>();
    });
    DataPersistance& first = Service();
    EXPECT_EQ(DataPersistance::instance.get(), &first);

    DataPersistance& second = Service();
    EXPECT_EQ(DataPersistance::instance.get(), &first);
    // The Ref shows whether the object still exists: it reads as empty once the duplicate is gone,
    // which is checked after one frame.
    sv::Ref<sv::SceneObject> secondObject(&second.object());
    Frames(1);
    EXPECT_FALSE(secondObject.get());

    engine->scenes.Load(1);
    // Loading scene 2 creates another copy, yet after a frame the first instance is still there,
    // having outlived both scene changes.
    engine->scenes.Load(2);
    Frames(1);
    EXPECT_EQ(DataPersistance::instance.get(), &first);
    EXPECT_EQ(world().FindAll<DataPersistance>().size(), 1u);
    EXPECT_EQ(&DataPersistance::Ensure(), &first);
}

TEST_F(DataPersistanceTest, EnsureCreatesTheServiceOnce) {
    // Nothing has created the service yet, so the Ensure call below has to build it.
    EXPECT_FALSE(DataPersistance::instance.get());
    DataPersistance& dp = DataPersistance::Ensure();
    EXPECT_EQ(DataPersistance::instance.get(), &dp);
    EXPECT_TRUE(dp.object().keptAcrossScenes());
    EXPECT_EQ(&DataPersistance::Ensure(), &dp);
}

// Default engine options give no data folder, so the path is empty. Saves still report success and
// later loads return them from memory.
TEST(DataPersistanceWithoutFolder, KeepsStarsInMemory) {
    sv::Engine engine{sv::EngineOptions{}};
    auto& dp = engine.world.Create("DataPersistance").AddComponent<DataPersistance>();
    EXPECT_TRUE(dp.filePath().empty());
    EXPECT_TRUE(dp.SaveData(10, 2));
    EXPECT_TRUE(dp.SaveData(11, 1));
    EXPECT_EQ(dp.LoadData(10), 2);
    EXPECT_EQ(dp.LoadData(11), 1);
    EXPECT_EQ(dp.LoadData(12), 0);
}

}  // namespace
