// clock.cpp: the layer's clock in milliseconds: steady time since the first reading, or the time a test drives.
#include "run.h"

#include <chrono>

namespace win16 {

namespace {

std::function<std::int64_t()> &TestClock()
{
    static auto *lpClock = new std::function<std::int64_t()>;
    return *lpClock;
}

} // namespace

std::int64_t ClockMs()
{
    if (TestClock())
        return TestClock()();
    static const auto Start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start).count();
}

void SetClockForTests(std::function<std::int64_t()> Clock) { TestClock() = std::move(Clock); }

} // namespace win16
