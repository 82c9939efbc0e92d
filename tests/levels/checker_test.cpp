// The level checker on small levels that each break one rule, and on every
// level the game ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/checklevels.h"
#include "support/scenario.h"

namespace {

using Grid = std::vector<std::string>;

// A closed room of solid blocks, columns 16..40 and rows 10..20, with the
// player at (20, 14), robots at (30, 12) and (36, 16) and the transporter
// at (38, 18). Robots aim south-east at the start, away from the player.
Grid Room() {
    Grid grid(40, std::string(64, '0'));
    for (int c = 16; c <= 40; ++c) grid[10][c] = grid[20][c] = '5';
    for (int r = 10; r <= 20; ++r) grid[r][16] = grid[r][40] = '5';
    grid[14][20] = 'a';
    grid[12][30] = 'b';
    grid[16][36] = 'z';
    grid[18][38] = '!';
    return grid;
}

std::string Text(const Grid& grid, const char* lineEnd = "\n") {
    std::string text;
    for (const std::string& row : grid) text += row + lineEnd;
    return text;
}

LevelVerdict Check(const std::string& text) {
    return CheckLevelText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(LevelChecker, TheRoomPasses) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
        const LevelVerdict verdict = Check(Text(Room(), lineEnd));
        EXPECT_TRUE(verdict.ok) << verdict.reason;
        EXPECT_EQ(verdict.robots, 2);
        // From (20, 14) to the transporter at (38, 18): 18 cells east and 4
        // south at two pixels a step, diagonals first; the probe reaches the
        // transporter a few pixels early.
        EXPECT_GT(verdict.steps, 150);
        EXPECT_LT(verdict.steps, 185);
    }
}

TEST(LevelChecker, EachBrokenRuleIsFound) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // a piece of the expected reason
    };
    std::vector<Case> cases;

    Grid shortLine = Room();
    shortLine[11].pop_back();
    cases.push_back({"a line of 63 characters", Text(shortLine), "line 12 has 63 characters"});

    Grid fewLines = Room();
    fewLines.pop_back();
    cases.push_back({"39 lines", Text(fewLines), "39 lines"});

    Grid noPlayer = Room();
    noPlayer[14][20] = '0';
    cases.push_back({"no player", Text(noPlayer), "no player start"});

    Grid crowd = Room();
    for (int i = 0; i < 23; ++i) crowd[17 + i / 12][22 + (i % 12)] = 'b';
    cases.push_back({"25 robots", Text(crowd), "25 robots"});

    Grid corner = Room();
    corner[3][3] = '5';
    cases.push_back({"a wall in the holding corner", Text(corner), "holding corner"});

    Grid gap = Room();
    gap[10][16] = '0';  // the north-west corner: a beam slips out diagonally
    cases.push_back({"a gap in the wall", Text(gap), "not closed"});

    Grid sealed = Room();
    for (int r = 17; r <= 19; ++r)
        for (int c = 37; c <= 39; ++c)
            if (r != 18 || c != 38) sealed[r][c] = '5';
    cases.push_back({"a walled-in transporter", Text(sealed), "cannot walk to the transporter"});

    Grid outside = Room();
    for (int r = 11; r <= 19; ++r) outside[r][16] = '0';
    for (int r = 10; r <= 20; ++r) outside[r][8] = '5';
    for (int c = 8; c < 16; ++c) outside[10][c] = outside[20][c] = '5';
    outside[15][12] = 'b';
    cases.push_back({"a robot west of the field", Text(outside), "outside the path field"});

    Grid boxed = Room();
    for (int r = 13; r <= 15; ++r)
        for (int c = 29; c <= 31; ++c) boxed[r][c] = '5';
    boxed[14][30] = 'b';
    cases.push_back({"a robot walled in", Text(boxed), "cannot reach the player"});

    Grid aiming = Room();
    aiming[11][17] = 'b';  // its south-east line runs into the player at (20, 14)
    cases.push_back({"a robot aiming at the player", Text(aiming), "first aiming line"});

    for (const Case& c : cases) {
        const LevelVerdict verdict = Check(c.text);
        EXPECT_FALSE(verdict.ok) << c.what;
        EXPECT_NE(std::string(verdict.reason).find(c.reason), std::string::npos) << c.what << ": " << verdict.reason;
    }
}

// The game's reader takes CR LF and a bare LF alike, line by line, so a file
// that mixes them loads like either; the checker must read each row where it
// really starts.
TEST(LevelChecker, MixedLineEndsReadEveryRowWhereItStarts) {
    auto mixed = [](const Grid& grid, bool crlfFirst) {
        std::string text = grid[0] + (crlfFirst ? "\r\n" : "\n");
        for (std::size_t r = 1; r < grid.size(); ++r) text += grid[r] + (crlfFirst ? "\n" : "\r\n");
        return text;
    };
    // A pillar north of the room, at column 20 of row 9: outside the holding
    // corner, which ends at column 15.
    Grid pillar = Room();
    pillar[9][20] = '5';
    // And one inside the corner, at column 10 of row 9.
    Grid cornered = Room();
    cornered[9][10] = '5';
    for (bool crlfFirst : {false, true}) {
        const LevelVerdict good = Check(mixed(pillar, crlfFirst));
        EXPECT_TRUE(good.ok) << crlfFirst << ": " << good.reason;
        EXPECT_EQ(good.robots, 2);
        const LevelVerdict bad = Check(mixed(cornered, crlfFirst));
        EXPECT_FALSE(bad.ok) << crlfFirst;
        EXPECT_NE(std::string(bad.reason).find("cell (10, 9) of the holding corner"), std::string::npos)
            << crlfFirst << ": " << bad.reason;
    }
}

// Nasty files: each is refused with a reason, without reading past its end.
TEST(LevelChecker, MalformedFilesAreRefused) {
    std::string junk(40 * 65, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string wide;
    for (int r = 0; r < 40; ++r) wide += std::string(200, '0') + "\n";
    std::string endless = Text(Room());
    endless.erase(std::remove(endless.begin(), endless.end(), '\n'), endless.end());
    std::string crOnly = Text(Room());
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"an empty file", "", "0 lines"},
        {"binary junk", junk, "line 1"},
        {"40 lines of 200 characters", wide, "line 1 has 200 characters"},
        {"no line ends", endless, "line 1 has 2560 characters"},
        {"CR alone between lines", crOnly, "line 1 has"},
        {"a 41st line", Text(Room()) + std::string(64, '0') + "\n", "more than 40 lines"},
    };
    for (const Case& c : cases) {
        const LevelVerdict verdict = Check(c.text);
        EXPECT_FALSE(verdict.ok) << c.what;
        EXPECT_NE(std::string(verdict.reason).find(c.reason), std::string::npos) << c.what << ": " << verdict.reason;
    }
}

TEST(LevelChecker, EveryShippedLevelPasses) {
    scenario::TempFolder folder;
    const std::string out = (folder.path / "check.txt").string();
    const std::string command =
        "XDG_DATA_HOME='" + folder.path.string() +
        "' '" DROIDMAZE_BINARY_DIR "/droidmaze' --data '" DROIDMAZE_DATA_DIR "' --check-levels > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = scenario::ReadFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << report;
    int ok = 0;
    for (std::size_t at = report.find("OK level/"); at != std::string::npos; at = report.find("OK level/", at + 1))
        ++ok;
    EXPECT_EQ(ok, 200) << "earth00..99 and edit_00..99\n" << report;
}

}  // namespace
