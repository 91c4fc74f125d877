#pragma once
// When the next frame may start, for a window that paces itself to a target frame rate. The
// deadlines lie on a grid one period apart. A frame that finishes early waits for its
// deadline; one that finishes late waits for nothing and the next frame keeps the grid, so a
// machine that draws a little slower than the target still plays at the rate it can draw
// (waiting for the following deadline would cost a whole extra period: 31 drawable frames a
// second shown as 21 at a 60 Hz target). A frame later than a whole period starts a new grid:
// time once lost is not made up with a burst of frames.
namespace app {

class FramePacer {
  public:
    // The frame ended at `now` (seconds, any steady clock); returns how long to wait before the
    // next one starts (0 when late).
    double Wait(double now, double period);
    // The next frame's deadline (0 before the first frame).
    double deadline() const { return next_; }
    void Reset() { next_ = 0; }

  private:
    double next_ = 0;
};

}  // namespace app
