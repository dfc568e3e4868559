// driven_clock.h: the layer's clock as a test drives it, so that no test waits on real time.
#ifndef DRIVEN_CLOCK_H
#define DRIVEN_CLOCK_H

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

#endif
