// driven_clock.cpp: the test-driven clock, installed as the layer's.
#include "driven_clock.h"

#include "run.h"

#include <algorithm>
#include <cstdint>

namespace {

std::int64_t nNowMs = 0;
bool bDriven = false;

} // namespace

DrivenClock::DrivenClock()
{
    bDriven = true;
    win16::SetClockForTests([] { return nNowMs; });
}

DrivenClock::~DrivenClock()
{
    bDriven = false;
    win16::SetClockForTests({});
}

void AdvanceClock(int nMs)
{
    if (bDriven && nMs > 0)
        nNowMs += nMs;
}

void PassTime(int nMs, const std::function<void()> &RunLoop)
{
    constexpr int STEP_MS = 50;
    for (int nPassed = 0; nPassed < nMs; nPassed += STEP_MS) {
        AdvanceClock(std::min(STEP_MS, nMs - nPassed));
        RunLoop();
    }
}
