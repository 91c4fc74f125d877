#include "app/window/FramePacer.hpp"

namespace app {

double FramePacer::Wait(double now, double period) {
    if (period <= 0) return 0;
    if (next_ <= 0 || now - next_ >= period) {
        // The first frame, or one so late that its grid is gone: the next deadline is one
        // period from now, and this frame has waited long enough already.
        next_ = now + period;
        return 0;
    }
    const double wait = next_ - now;
    next_ += period;
    return wait > 0 ? wait : 0;
}

}  // namespace app
