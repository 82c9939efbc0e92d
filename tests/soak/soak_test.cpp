// A soak of 20 000 frames of seeded random play, menu and editor included:
// the game plays its keys to the end with every dump line well formed (the
// sanitizer build also sees no report). The long version is tests/soak_long.
#include <gtest/gtest.h>

#include "support/soak.h"

namespace {

TEST(Soak, TwentyThousandFramesOfRandomPlay) {
    const soak::Result run = soak::Play(soak::Keys(5, 20000), 12);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(run.firstBad, "");
    // The level-start pauses and the editor's saves take some entries; the
    // menu never quits the game on the way.
    EXPECT_GE(run.frames, 18000) << run.output;
}

}  // namespace
