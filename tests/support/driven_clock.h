// driven_clock.h: the layer's clock as a test drives it, so that no test waits on real time.
#ifndef DRIVEN_CLOCK_H
#define DRIVEN_CLOCK_H

#include <functional>

/* While one lives, the layer's clock stands still until AdvanceClock moves
   it on; then steady time is back. */
class DrivenClock {
public:
    DrivenClock();
    ~DrivenClock();
    DrivenClock(const DrivenClock &) = delete;
    DrivenClock &operator=(const DrivenClock &) = delete;
};

/* Moves the driven clock on; nothing when no clock is driven. */
void AdvanceClock(int nMs);

/* Lets nMs pass while the program waits: the clock moves on in the layer's
   shortest repeat steps, and RunLoop runs after each, so that whatever
   falls due is sent in turn. */
void PassTime(int nMs, const std::function<void()> &RunLoop);

#endif
