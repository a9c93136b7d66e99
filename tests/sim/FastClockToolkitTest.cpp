#include "sim/FastClockToolkit.h"

#include <gtest/gtest.h>

#include "support/FakeToolkit.h"

namespace tavrion::sim {
namespace {

TEST(FastClockToolkit, TimersWaitsAndTheSteadyClockRunTheSpeedTimesFaster) {
    testing::FakeToolkit realClock;
    realClock.Advance(1000); // the program's time counts from when the fast clock starts
    FastClockToolkit fast(realClock, 10);
    int ticks = 0;
    fast.StartTimer({this, 1}, 500, [&] { ++ticks; });

    realClock.Advance(49);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(fast.SteadyMilliseconds(), 1000 + 490);
    realClock.Advance(1);
    EXPECT_EQ(ticks, 1) << "a 500 ms poll every 50 real ms";

    fast.Wait(2000);
    EXPECT_EQ(realClock.SteadyMilliseconds(), 1000 + 50 + 200);
    EXPECT_EQ(fast.SteadyMilliseconds(), 1000 + 2500);
    // A wait shorter than one real millisecond still takes one, so that no loop spins.
    fast.Wait(3);
    EXPECT_EQ(realClock.SteadyMilliseconds(), 1000 + 251);
}

} // namespace
} // namespace tavrion::sim
