// Purchases and a sudden end of the game: the coins and what they bought reach the disk
// together, so a kill at any moment leaves either both or neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "menus/PrefKeys.hpp"
#include "menus/Purchase.hpp"
#include "platform/core/AtomicFile.hpp"
#include "platform/core/Prefs.hpp"
#include "support/TestWorld.hpp"

namespace {
namespace key = menus::prefkey;

class PurchaseTest : public svtest::TestWorld {};

TEST_F(PurchaseTest, PayRefusesWhatTheCoinsCannotCoverAndWhatIsAlreadyHad) {
    sv::Prefs& p = engine->prefs;
    p.SetInt(key::Cash, 100);
    auto own = [](int n) {
        return [n](sv::Prefs& prefs) {
            if (prefs.GetString(key::Weapon(n)) == "Unlocked") return false;
            prefs.SetString(key::Weapon(n), "Unlocked");
            return true;
        };
    };
    EXPECT_FALSE(menus::Pay(101, own(4)));
    EXPECT_EQ(p.GetInt(key::Cash), 100);
    EXPECT_FALSE(p.Has(key::Weapon(4)));
    EXPECT_FALSE(menus::Pay(-5, own(4)));
    EXPECT_TRUE(menus::Pay(100, own(4)));
    EXPECT_EQ(p.GetInt(key::Cash), 0);
    p.SetInt(key::Cash, 500);
    EXPECT_FALSE(menus::Pay(100, own(4))) << "owned already: nothing paid";
    EXPECT_EQ(p.GetInt(key::Cash), 500);
}

// A child process buys one thing after another, each for one coin; it is killed at a
// different moment each round. Whatever the file holds then, coins plus things bought is the
// starting purse.
TEST_F(PurchaseTest, AKillDuringPurchasesNeverSplitsCoinsFromWhatTheyBought) {
    constexpr int kPurse = 100000;
    const auto file = dataDir / "prefs.json";
    for (int round = 0; round < 6; ++round) {
        std::filesystem::remove(file);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sv::Prefs& p = engine->prefs;
            p.Open(file);
            p.SetInt(key::Cash, kPurse);
            p.Flush();
            for (int n = 1; n < kPurse; ++n)
                menus::Pay(1, [n](sv::Prefs& prefs) {
                    prefs.SetString(key::Weapon(n), "Unlocked");
                    return true;
                });
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 37 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        std::string err;
        auto text = sv::ReadFile(file, &err);
        if (!text) continue;  // killed before its first save
        const auto values = sv::Prefs::Parse(*text);
        int owned = 0, cash = -1;
        for (const auto& [k, v] : values) {
            if (k == key::Cash)
                cash = std::get<int32_t>(v);
            else if (k.rfind("Weapon", 0) == 0)
                ++owned;
        }
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(owned) + " bought");
        EXPECT_EQ(cash + owned, kPurse);
    }
}

}  // namespace
