#include "menus/PlayerIdentity.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace menus {

namespace {
char RandomDigit(sv::Random& rng) {
    // The upper bound has to be exclusive: a 10 would give the character after '9'.
    return static_cast<char>('0' + rng.Range(0, 10));
}
}  // namespace

std::string GeneratePlayerID(std::string_view chars) {
    if (chars.empty()) {
        sv::Log::Warning("player identifier: the character list is empty; using A-Z");
        // The view can be repointed because the default list is a constant that outlives the call.
        chars = kDefaultIdChars;
    }
    // Positions (1-based) that take a character from the list; all others take a digit.
    constexpr bool kFromList[16] = {false, false, false, false, true,  true,  false, true,
                                    true,  false, true,  false, false, false, false, false};
    sv::Random& rng = sv::Engine::Current().random;
    std::string id;
    id.reserve(16);
    // One draw per position, in order; changing the table or the order changes what a seeded run
    // yields.
    for (bool fromList : kFromList) {
        if (fromList)
            id += chars[static_cast<size_t>(rng.Range(0, static_cast<int>(chars.size())))];
        else
            id += RandomDigit(rng);
    }
    return id;
}

std::string GenerateFallbackPlayerName() {
    sv::Random& rng = sv::Engine::Current().random;
    std::string name = "Player";
    for (int i = 0; i < 6; ++i) name += RandomDigit(rng);
    return name;
}

}  // namespace menus
