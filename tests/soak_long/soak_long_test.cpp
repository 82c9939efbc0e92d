// The long soak (ctest label "long", not part of the everyday run): 100 000
// frames of seeded random play, over two hours of game time, through several
// shipped levels, the menu and the editor. Memory stays flat: the peak after
// 100 000 frames is within 5 % of the peak after the first 10 000 of the
// same keys. Run it in the sanitizer build: ctest -L long.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/soak.h"

namespace {

TEST(SoakLong, AHundredThousandFramesInFlatMemory) {
    const soak::Result early = soak::Play(soak::Keys(9, 10000), 3);
    const soak::Result run = soak::Play(soak::Keys(9, 100000), 3);
    for (const soak::Result* r : {&early, &run}) {
        EXPECT_EQ(r->exitCode, 0) << r->output;
        EXPECT_EQ(r->output.find("Sanitizer"), std::string::npos) << r->output;
        EXPECT_EQ(r->output.find("runtime error"), std::string::npos) << r->output;
        EXPECT_EQ(r->firstBad, "");
    }
    std::printf("soak: peak %ld kB after %ld frames, %ld kB after %ld frames\n", early.peakKilobytes, early.frames,
                run.peakKilobytes, run.frames);
    EXPECT_GE(early.frames, 9000);
    EXPECT_GE(run.frames, 90000);
    EXPECT_LE(run.peakKilobytes * 100, early.peakKilobytes * 105)
        << "peak " << early.peakKilobytes << " kB after " << early.frames << " frames, " << run.peakKilobytes
        << " kB after " << run.frames;
}

}  // namespace
