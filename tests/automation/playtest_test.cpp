// The play-tester on small levels of its own: an open room it must always
// clear, a transporter walled in that it can never reach, and a robot in the
// way that it must deal with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

// One level line of the play-tester: "level NN earth: cleared C/T, median M
// frames, D deaths per try".
struct LevelLine {
    int cleared = -1, tries = -1;
    int median = -1;  // -1 when printed as "-"
    double deaths = -1;
};

LevelLine ParseLine(const std::string& output, int level) {
    LevelLine line;
    char head[32];
    std::snprintf(head, sizeof head, "level %02d earth: ", level);
    const std::size_t at = output.find(head);
    if (at == std::string::npos) return line;
    const std::string text = output.substr(at, output.find('\n', at) - at);
    std::sscanf(text.c_str() + std::strlen(head), "cleared %d/%d", &line.cleared, &line.tries);
    const std::size_t median = text.find("median ");
    if (median != std::string::npos && text[median + 7] != '-') line.median = std::atoi(text.c_str() + median + 7);
    const std::size_t deaths = text.rfind(", ");
    if (deaths != std::string::npos) line.deaths = std::atof(text.c_str() + deaths + 2);
    return line;
}

scenario::Result Playtest(const std::string& levelText, int level, int tries) {
    scenario::TempFolder folder;
    char name[32];
    std::snprintf(name, sizeof name, "earth%02d.dat", level);
    scenario::WriteFile(scenario::UserLevel(folder, name), levelText);
    return scenario::RunGame(folder,
                             {"--playtest", "--level", std::to_string(level), "--tries", std::to_string(tries)});
}

// A closed hall of solid blocks, columns 16..40 and rows 10..20.
std::vector<std::string> Hall() {
    std::vector<std::string> rows(11, std::string(25, '0'));
    rows[0] = rows[10] = std::string(25, '5');
    for (auto& row : rows) row[0] = row[24] = '5';
    return rows;
}

TEST(Playtest, ClearsAnOpenRoomEveryTime) {
    // The player at (20, 15), the transporter ten cells east at (30, 15):
    // 200 pixels at two a step, less the few pixels by which the probe
    // feels the transporter early, plus a turn of the gun towards the way
    // ahead (at most 45 degrees at five a frame).
    std::vector<std::string> rows = Hall();
    rows[5][4] = 'a';
    rows[5][14] = '!';
    const scenario::Result result = Playtest(scenario::MakeLevel(rows), 3, 5);
    SCOPED_TRACE(result.output);
    EXPECT_EQ(result.exitCode, 0);
    const LevelLine line = ParseLine(result.output, 3);
    EXPECT_EQ(line.cleared, 5);
    EXPECT_EQ(line.tries, 5);
    EXPECT_GE(line.median, 85);
    EXPECT_LE(line.median, 100 + 9 + 2);
    EXPECT_EQ(line.deaths, 0.0);
    // The dump shows the game's own frames: every try played level 3 and
    // the warp to level 4 came five times.
    int warps = 0;
    for (std::size_t i = 1; i < result.dump.size(); ++i)
        if (scenario::Int(result.dump[i - 1], "exit") == 0 && scenario::Int(result.dump[i], "exit") != 0) ++warps;
    EXPECT_EQ(warps, 5);
}

TEST(Playtest, NeverClearsAWalledInTransporter) {
    // The transporter in a closed box of solid blocks in the middle of the
    // hall: no beam and no step gets in.
    std::vector<std::string> rows = Hall();
    rows[5][4] = 'a';
    for (int r = 3; r <= 7; ++r)
        for (int c = 12; c <= 16; ++c) rows[r][c] = (r == 3 || r == 7 || c == 12 || c == 16) ? '5' : '0';
    rows[5][14] = '!';
    const scenario::Result result = Playtest(scenario::MakeLevel(rows), 0, 1);
    SCOPED_TRACE(result.output);
    EXPECT_EQ(result.exitCode, 1);
    const LevelLine line = ParseLine(result.output, 0);
    EXPECT_EQ(line.cleared, 0);
    EXPECT_EQ(line.tries, 1);
    EXPECT_EQ(line.median, -1);
    // The try runs to its frame limit; the level is never left.
    EXPECT_EQ(result.dump.size(), 2500u);
    for (const std::string& frame : result.dump) ASSERT_EQ(scenario::Int(frame, "level"), 0);
}

TEST(Playtest, ShootsTheRobotThatGuardsTheTransporter) {
    // A robot right beside the way, between the player and the transporter:
    // it turns towards the player as soon as it moves, so the player must
    // shoot it or die. Shot, it is parked in the holding corner.
    std::vector<std::string> rows = Hall();
    rows[5][4] = 'a';
    rows[3][12] = 'b';
    rows[5][20] = '!';
    const scenario::Result result = Playtest(scenario::MakeLevel(rows), 0, 3);
    SCOPED_TRACE(result.output);
    const LevelLine line = ParseLine(result.output, 0);
    EXPECT_EQ(line.cleared, 3);
    bool parked = false;
    for (const std::string& frame : result.dump) {
        const std::vector<long> robot = scenario::ActorFields(frame, 2);
        if (robot.size() == 13 && robot[scenario::LowerX] == 18 && robot[scenario::LowerY] == 23) parked = true;
    }
    EXPECT_TRUE(parked);
}

}  // namespace
