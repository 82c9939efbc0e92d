// The title's key handling and the closing sequence, through headless runs.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

using scenario::Int;
using scenario::Result;

// The title runs 79 frames and one more pump before the intro screen, each
// taking one key-script entry; the intro then takes entries until a key that
// leaves it is held.
Result PlayWithTitle(const std::string& keys) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), scenario::MakeLevel({"a"}));
    scenario::WriteFile(folder.path / "keys.txt", keys);
    return scenario::RunGame(folder, {"--headless", "--play", (folder.path / "keys.txt").string()});
}

TEST(Title, KeyHeldBeforeTheIntroEndsItAtOnce) {
    // Entry 81 is the intro's first look at the keys. Then frame 0, the
    // level-start pause (ended by Right), and frames 1..8 take the last ten.
    const Result held = PlayWithTitle("81 Space\n10 Right\n");
    EXPECT_EQ(held.exitCode, 0) << held.output;
    EXPECT_EQ(held.dump.size(), 9u);
    ASSERT_FALSE(held.dump.empty());
    // The tune started at the title's frame 1, before the first dump line.
    EXPECT_NE(held.dump[0].find("[\"title4\",64]"), std::string::npos) << held.dump[0];
}

TEST(Title, EscapeDoesNotLeaveTheIntro) {
    const Result escape = PlayWithTitle("80 -\n1 Esc\n10 Right\n");
    EXPECT_EQ(escape.exitCode, 0) << escape.output;
    EXPECT_EQ(escape.dump.size(), 8u);  // the intro took one more entry
    ASSERT_FALSE(escape.dump.empty());
    EXPECT_EQ(Int(escape.dump[0], "menu"), 0);
}

TEST(Ending, LeavingLevel99PlaysSeventeenFramesThenLevel0) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth99.dat"), scenario::MakeLevel({"a!"}));
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), scenario::MakeLevel({"a"}));
    const int entries = 61;
    scenario::WriteFile(folder.path / "keys.txt", "1 Right\n60 Right\n");
    const Result run = scenario::RunGame(
        folder, {"--headless", "--no-title", "--level", "99", "--play", (folder.path / "keys.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Frame 0: the player's step east touches the transporter (exit 1, then 2
    // in the same turn); the exit ends once the player's frame passes 15.
    std::size_t level99 = 0;
    while (level99 < run.dump.size() && Int(run.dump[level99], "level") == 99) ++level99;
    ASSERT_EQ(level99, 17u);
    EXPECT_EQ(Int(run.dump[0], "exit"), 2);
    EXPECT_EQ(Int(run.dump[16], "exit"), 3);

    // The rest is level 0: entries minus level 99's frames, its start pause,
    // the ending's 17 frames and its key wait, and level 0's start pause.
    const std::size_t level0 = run.dump.size() - level99;
    EXPECT_EQ(level0, static_cast<std::size_t>(entries - 17 - 1 - 18 - 1));
    for (std::size_t i = level99; i < run.dump.size(); ++i) EXPECT_EQ(Int(run.dump[i], "level"), 0);
    ASSERT_LT(level99, run.dump.size());
    EXPECT_NE(run.dump[level99].find("[\"xplosion5\",64]"), std::string::npos) << run.dump[level99];
}

}  // namespace
