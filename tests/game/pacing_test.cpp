// The frame wait: its budget, and the period of a paced loop. (Its use of
// the core on the real clock is measured by hand, not by a timed test.)
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "game/game.h"
#include "platform/backend.h"
#include "platform/kit.h"

namespace {

TEST(FrameBudget, EightyTicksPerThousandCountedInASecond) {
    struct Case {
        uint32_t calibration, budget;
    };
    const Case cases[] = {{0, 0},      {999, 0},    {1000, 80},
                          {1500, 80},  {1999, 80},  {2000, 160},
                          {2999, 160}, {3000, 240}, {0xFFFFFFFFu, 4294967u * 80u}};
    for (const Case& c : cases) EXPECT_EQ(FrameBudget(c.calibration), c.budget) << c.calibration;
}

// On the virtual clock every tick read moves time on by 1 ms, so a paced
// frame is released at the first read at or past the budget, plus the read
// that stores LastFrameTick.
TEST(PaceFrame, PeriodStaysOnTheBudgetWhateverTheDrawingTook) {
    SelectBackend(BackendKind::Headless);
    struct Case {
        uint32_t calibration, draw, minPeriod, maxPeriod;
    };
    const Case cases[] = {
        {1000, 0, 80, 81},
        {1999, 30, 80, 81},
        {1500, 79, 80, 81},
        {2500, 100, 160, 161},
        // Drawing longer than the budget is not waited for at all.
        {1000, 120, 120, 123},
        // Below 1000 the budget is 0: frames are not paced.
        {999, 5, 5, 8},
    };
    for (const Case& c : cases) {
        TickCalibration = c.calibration;
        LastFrameTick = GetTicks();
        for (int frame = 0; frame < 10; ++frame) {
            const uint32_t previous = LastFrameTick;
            SleepMs(c.draw);
            PaceFrame();
            const uint32_t period = LastFrameTick - previous;
            EXPECT_GE(period, c.minPeriod) << c.calibration << " draw " << c.draw;
            EXPECT_LE(period, c.maxPeriod) << c.calibration << " draw " << c.draw;
            EXPECT_GE(FrameStartTick - previous, FrameBudget(c.calibration));
        }
    }
}

// A timedemo measures how fast frames are made: the frame wait lets every
// frame go at once, whatever the budget, and still notes the release tick.
TEST(PaceFrame, ATimedemoDoesNotWait) {
    SelectBackend(BackendKind::Headless);
    Host.waitForFrames = false;  // as the shell sets it for a timedemo
    for (const uint32_t calibration : {1000u, 2500u}) {
        TickCalibration = calibration;
        LastFrameTick = GetTicks();
        for (int frame = 0; frame < 5; ++frame) {
            const uint32_t before = GetTicks();
            PaceFrame();
            // One read for the test, one for FrameStartTick, one for LastFrameTick.
            EXPECT_EQ(FrameStartTick, before + 1) << calibration;
            EXPECT_EQ(LastFrameTick, before + 2) << calibration;
        }
    }
    Host.waitForFrames = true;
}

}  // namespace
