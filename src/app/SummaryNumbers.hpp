#pragma once
// How run summaries write their numbers, the same in headless and window runs.
#include <cmath>

namespace app {

// Seconds to the millisecond, so a summary reads the same however long the run took to play.
inline double RoundedSeconds(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

}  // namespace app
