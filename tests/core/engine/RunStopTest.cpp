#include "engine/RunStop.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// A clock whose wall time the test moves by hand.
class CHandClock : public CFakeClock {
public:
    std::int64_t WallMilliseconds() override { return now; }
    std::int64_t now = 5000;
};

// The flag, the deadline and the progress line, each asked by the same test.
TEST(RunStopTest, TheFlagAndTheDeadlineEndEveryTestAndSayWhy)
{
    struct Case {
        const char* what;
        int limitSeconds;
        std::int64_t at; // ms after the start
        bool cleared;
        bool goesOn, stopped, timedOut;
    };
    const std::vector<Case> cases = {
        {"in time", 2, 1999, false, true, false, false},
        {"at the deadline", 2, 2000, false, false, false, true},
        {"no limit", 0, 999999, false, true, false, false},
        {"flag cleared", 2, 10, true, false, true, false},
        {"flag cleared past the deadline: the stop counts", 2, 3000, true, false, true, false},
    };
    for (const Case& c : cases) {
        CHandClock clock;
        std::atomic<int> running {1};
        CRunStop stop(running, clock, c.limitSeconds);
        clock.now += c.at;
        running = c.cleared ? 0 : 1;
        EXPECT_EQ(stop.KeepGoing(), c.goesOn) << c.what;
        EXPECT_EQ(stop.Test()(), c.goesOn) << c.what;
        EXPECT_EQ(stop.KeepGoing([] { return true; }), c.goesOn) << c.what;
        EXPECT_EQ(stop.Stopped(), c.stopped) << c.what;
        EXPECT_EQ(stop.TimedOut(), c.timedOut) << c.what;
    }
}

// A progress line about every second, only while the stage may go on; a
// stop given while it shows is taken by the search's test at once, while
// a stage's own test took its verdict before the line.
TEST(RunStopTest, ProgressComesEverySecondAndAStopDuringItCounts)
{
    CHandClock clock;
    std::atomic<int> running {1};
    CRunStop stop(running, clock, 10);
    std::vector<double> said;
    stop.OnProgress([&] { said.push_back(stop.SecondsAtLastTest()); });
    for (int ms = 0; ms <= 2500; ms += 100) {
        clock.now = 5000 + ms;
        ASSERT_TRUE(stop.KeepGoing());
    }
    EXPECT_EQ(said, (std::vector<double> {1.0, 2.0}));

    // Past the deadline no line is said.
    clock.now = 5000 + 10000;
    EXPECT_FALSE(stop.KeepGoing());
    EXPECT_EQ(said.size(), 2u);

    CRunStop again(running, clock, 0);
    again.OnProgress([&] { running = 0; });
    clock.now += 1000;
    EXPECT_FALSE(again.KeepGoing());
    EXPECT_TRUE(again.Stopped());

    running = 1;
    CRunStop stage(running, clock, 0);
    stage.OnProgress([&] { running = 0; });
    clock.now += 1000;
    bool asked = false;
    EXPECT_TRUE(stage.KeepGoing([&] { return asked = true; }));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(stage.KeepGoing([] { return true; }));
    // The stage's own condition ends it without a stop or a timeout.
    running = 1;
    CRunStop stalled(running, clock, 0);
    EXPECT_FALSE(stalled.KeepGoing([] { return false; }));
    EXPECT_FALSE(stalled.Stopped());
    EXPECT_FALSE(stalled.TimedOut());
}

} // namespace
