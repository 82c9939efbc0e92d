// Whole headless games: the frame loop, the level-start pause, the screen
// frame, the state dump and recordings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "support/png_read.h"
#include "support/scenario.h"

namespace {

// A closed room of columns 16..40, rows 10..20 with the player's start at
// (20, 15); extra cells are written over it.
std::string Room(std::vector<std::pair<std::pair<int, int>, char>> cells = {}) {
    std::vector<std::string> rows(11, std::string(25, '0'));
    for (auto& row : rows) row.front() = row.back() = '5';
    rows.front() = rows.back() = std::string(25, '5');
    rows[5][4] = 'a';
    for (auto& [cell, ch] : cells) rows[cell.second - 10][cell.first - 16] = ch;
    return scenario::MakeLevel(rows);
}

// The top-level keys of a dump line, in order.
std::vector<std::string> Keys(const std::string& line) {
    std::vector<std::string> keys;
    int depth = 0;
    bool inString = false;
    std::string current;
    bool isKey = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (inString) {
            if (ch == '"') {
                inString = false;
                if (isKey && i + 1 < line.size() && line[i + 1] == ':') keys.push_back(current);
            } else {
                current += ch;
            }
            continue;
        }
        if (ch == '"') {
            inString = true;
            current.clear();
            isKey = depth == 1;
        } else if (ch == '{' || ch == '[') {
            ++depth;
        } else if (ch == '}' || ch == ']') {
            --depth;
        }
    }
    return keys;
}

TEST(Run, EveryFrameLoopIterationWritesOneLineInFieldOrder) {
    // Frame 0, then the level-start pause ends on Escape, then frames 1..7;
    // the next PumpFrame finds the script used up.
    const auto result = scenario::Play(Room(), "# keys\n1 -\n1 Esc\n7 -\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.dump.size(), 8u) << result.output;
    const std::vector<std::string> order = {"frame",   "level",      "world",      "menu",   "edit",   "death",
                                            "exit",    "selected",   "shotQueued", "camera", "alarm",  "prevAlarm",
                                            "rebuild", "editCursor", "actors",     "grid",   "sounds", "warp"};
    for (std::size_t i = 0; i < result.dump.size(); ++i) {
        const std::string& line = result.dump[i];
        EXPECT_EQ(Keys(line), order) << line;
        EXPECT_EQ(scenario::Int(line, "frame"), static_cast<long>(i));
        EXPECT_EQ(scenario::Int(line, "level"), 0);
        EXPECT_EQ(scenario::Field(line, "world"), "\"earth\"");
        EXPECT_EQ(scenario::Ints(line, "warp").size(), 57u);
        EXPECT_EQ(scenario::Ints(line, "editCursor"), (std::vector<long>{0, 0, 0}));
        const std::string grid = scenario::Field(line, "grid");
        ASSERT_EQ(grid.size(), 10u) << grid;
        EXPECT_EQ(grid.find_first_not_of("0123456789abcdef", 1), 9u) << grid;
        ASSERT_EQ(scenario::ActorFields(line, 0).size(), 13u);
    }
    // The player's start is cell (20, 15); its centre is the alarm point.
    const std::string& first = result.dump.front();
    const auto player = scenario::ActorFields(first, 0);
    EXPECT_EQ(scenario::Ints(first, "alarm"),
              (std::vector<long>{player[scenario::LowerX] + 22, player[scenario::LowerY] + 17}));
    EXPECT_EQ(scenario::Ints(first, "prevAlarm"), scenario::Ints(first, "alarm"));
    EXPECT_EQ(scenario::Ints(first, "rebuild").size(), 2u);
    EXPECT_EQ(scenario::Int(first, "death"), 0);
    EXPECT_EQ(scenario::Int(first, "exit"), 0);
    EXPECT_EQ(scenario::Int(first, "menu"), 0);
    // Escape in the pause opens the menu on the next frame.
    EXPECT_EQ(scenario::Int(result.dump[1], "menu"), 1);
}

TEST(Run, TheLevelStartPauseWaitsForADirectionKeyOrP) {
    struct Case {
        const char* keys;
        std::size_t lines;
    };
    const Case cases[] = {
        // Frame 0, then the pause reads five empty frames and Up; two frames follow.
        {"1 -\n5 -\n1 Up\n2 -\n", 3},
        {"1 -\n3 Space\n2 LCtrl\n1 P\n2 -\n", 3},
        {"1 -\n4 Return\n1 Right\n1 -\n", 2},
        // Nothing ends the pause: the script is used up inside it.
        {"1 -\n40 Space\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto result = scenario::Play(Room(), c.keys);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.dump.size(), c.lines);
    }
}

TEST(Run, ScreenshotShowsTheFrameAndThePanelBox) {
    scenario::TempFolder folder;
    const std::string shot0 = (folder.path / "f0.png").string();
    const std::string shot2 = (folder.path / "f2.png").string();
    const auto result =
        scenario::Play(Room(), "1 -\n1 Esc\n3 -\n", 0, {"--screenshot", "0:" + shot0, "--screenshot", "2:" + shot2});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    for (const std::string& path : {shot0, shot2}) {
        SCOPED_TRACE(path);
        pngread::Image image;
        ASSERT_TRUE(pngread::Read(path, image));
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 480);
        struct Pixel {
            int x, y;
            uint16_t colour;
        };
        const Pixel pixels[] = {
            // The box's left part: the status panel draws its picture and
            // texts further right, over the rest of the box.
            {71, 400, MakeColour(10, 10, 10)}, {100, 381, MakeColour(10, 10, 10)}, {100, 479, MakeColour(10, 10, 10)},
            {72, 400, MakeColour(8, 8, 8)},    {100, 382, MakeColour(8, 8, 8)},    {100, 478, MakeColour(8, 8, 8)},
            {73, 400, MakeColour(5, 5, 5)},    {100, 383, MakeColour(5, 5, 5)},    {100, 477, MakeColour(5, 5, 5)},
            {100, 420, MakeColour(2, 2, 2)},   {74, 476, MakeColour(2, 2, 2)},     {74, 384, MakeColour(2, 2, 2)},
            {10, 240, MakeColour(0, 0, 0)},    {70, 380, MakeColour(0, 0, 0)},     {300, 50, MakeColour(0, 0, 0)},
            {639, 99, MakeColour(0, 0, 0)},    {600, 300, MakeColour(0, 0, 0)},    {0, 479, MakeColour(0, 0, 0)},
        };
        for (const Pixel& p : pixels) EXPECT_EQ(image.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path / "f1.png"));
}

TEST(Run, ARecordedGameReplaysToTheSameDump) {
    scenario::TempFolder folder;
    const std::string level = Room({{{30, 13}, 'b'}, {{36, 17}, 'b'}});
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), level);
    scenario::WriteFile(folder.path / "keys.txt",
                        "# a walk with turns and shots\n1 -\n1 Right\n6 Right\n3 Right+Space\n4 Down\n2 LCtrl+Up\n"
                        "5 Up+Left\n1 Space\n9 -\n2 Esc\n3 Right\n1 Return\n6 Left\n");
    const std::string recorded = (folder.path / "rec.txt").string();
    const std::vector<std::string> common = {"--headless", "--no-title", "--level", "0"};
    auto args = common;
    args.insert(args.end(), {"--play", (folder.path / "keys.txt").string(), "--record", recorded});
    const auto original = scenario::RunGame(folder, args);
    ASSERT_EQ(original.exitCode, 0) << original.output;
    ASSERT_GT(original.dump.size(), 10u);

    args = common;
    args.insert(args.end(), {"--play", recorded});
    const auto replay = scenario::RunGame(folder, args);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(replay.dump, original.dump);
    EXPECT_EQ(scenario::ReadFile(recorded).rfind("# droidmaze keys v1\n", 0), 0u);
}

// Walks east into a transporter three cells away: the exit sequence ends the
// level and the next one starts; the frame count runs on across levels.
TEST(Run, ReachingTheTransporterStartsTheNextLevel) {
    const std::string level = Room({{{23, 15}, '!'}});
    struct Case {
        int first, next;
    };
    for (const Case c : {Case{5, 6}, Case{99, 0}}) {
        SCOPED_TRACE(c.first);
        scenario::TempFolder folder;
        for (int n : {c.first, c.next}) {
            char name[32];
            std::snprintf(name, sizeof name, "earth%02d.dat", n);
            scenario::WriteFile(scenario::UserLevel(folder, name), level);
        }
        // After level 99 the closing screen waits for Return.
        scenario::WriteFile(folder.path / "keys.txt", "1 -\n40 Right\n30 Return\n");
        const auto result = scenario::RunGame(folder, {"--headless", "--no-title", "--level", std::to_string(c.first),
                                                       "--play", (folder.path / "keys.txt").string()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        ASSERT_GE(result.dump.size(), 3u);
        std::size_t firstOfNext = 0;
        for (std::size_t i = 0; i < result.dump.size(); ++i) {
            EXPECT_EQ(scenario::Int(result.dump[i], "frame"), static_cast<long>(i));
            if (firstOfNext == 0 && scenario::Int(result.dump[i], "level") != c.first) firstOfNext = i;
        }
        ASSERT_GT(firstOfNext, 0u) << "the level never ended";
        const std::string& last = result.dump[firstOfNext - 1];
        EXPECT_EQ(scenario::Int(last, "exit"), 3);
        const std::string& next = result.dump[firstOfNext];
        EXPECT_EQ(scenario::Int(next, "level"), c.next);
        EXPECT_EQ(scenario::Int(next, "exit"), 0);
        // Back at the start cell; Right, still held, has moved him one step
        // in the new level's first frame.
        const auto start = scenario::ActorFields(result.dump[0], 0);
        const auto again = scenario::ActorFields(next, 0);
        EXPECT_EQ(again[scenario::LowerY], start[scenario::LowerY]);
        EXPECT_LE(again[scenario::LowerX] - start[scenario::LowerX], 2);
        EXPECT_GE(again[scenario::LowerX] - start[scenario::LowerX], 0);
        for (std::size_t i = firstOfNext; i < result.dump.size(); ++i)
            EXPECT_EQ(scenario::Int(result.dump[i], "level"), c.next);
    }
}

// A robot in the player's row shoots him: the same level starts again, with
// the robot back at its start, and waits in its level-start pause.
TEST(Run, BeingDestroyedRestartsTheSameLevel) {
    const auto result = scenario::Play(Room({{{30, 15}, 'b'}}), "1 -\n1 P\n200 -\n", 5);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::size_t restart = 0;
    for (std::size_t i = 1; i < result.dump.size(); ++i) {
        EXPECT_EQ(scenario::Int(result.dump[i], "level"), 5);
        if (restart == 0 && scenario::Int(result.dump[i - 1], "death") == 3) restart = i;
    }
    ASSERT_GT(restart, 0u) << "the player was never destroyed";
    const std::string& first = result.dump[0];
    const std::string& again = result.dump[restart];
    EXPECT_EQ(scenario::Int(again, "death"), 0);
    EXPECT_EQ(scenario::ActorFields(again, 0), scenario::ActorFields(first, 0));
    EXPECT_EQ(scenario::ActorFields(again, 2), scenario::ActorFields(first, 2));
    // The restarted level is shown once and then waits for a key to the end
    // of the script.
    EXPECT_EQ(restart, result.dump.size() - 1);
}

// Escape held while the player is coming apart still opens the menu, and
// the open menu freezes the destruction: no frame counter moves until the
// menu closes, so the restart comes exactly as many frames later.
TEST(Run, TheMenuFreezesADestructionSequence) {
    const std::string level = Room({{{30, 15}, 'b'}});
    const auto plain = scenario::Play(level, "1 -\n1 P\n200 -\n", 5);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    std::size_t hit = 0, restart = 0;
    for (std::size_t i = 0; i < plain.dump.size(); ++i) {
        if (hit == 0 && scenario::Int(plain.dump[i], "death") != 0) hit = i;
        if (restart == 0 && scenario::Int(plain.dump[i], "death") == 3) restart = i;
    }
    ASSERT_GT(hit, 0u) << "the player was never destroyed";
    ASSERT_GT(restart, hit + 4);

    // Frame k >= 1 plays script entry k + 1 (entry 1 ends the level-start
    // pause). Escape is held in frame hit + 2; the menu stays open three
    // frames and Return on its play icon closes it in the fourth.
    const std::size_t escape = hit + 2;
    const std::string keys = "1 -\n1 P\n" + std::to_string(escape - 1) + " -\n1 Esc\n3 -\n1 Return\n200 -\n";
    const auto run = scenario::Play(level, keys, 5);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_GT(run.dump.size(), restart + 4);
    for (std::size_t i = 0; i < escape; ++i) EXPECT_EQ(run.dump[i], plain.dump[i]) << i;
    EXPECT_EQ(scenario::Int(run.dump[escape], "menu"), 1);
    const auto player = scenario::ActorFields(run.dump[escape], 0);
    const auto robot = scenario::ActorFields(run.dump[escape], 2);
    for (std::size_t i = escape + 1; i <= escape + 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scenario::Int(run.dump[i], "menu"), i < escape + 4 ? 1 : 0);
        EXPECT_EQ(scenario::Int(run.dump[i], "death"), 2);
        EXPECT_EQ(scenario::ActorFields(run.dump[i], 0), player);
        EXPECT_EQ(scenario::ActorFields(run.dump[i], 2), robot);
    }
    EXPECT_EQ(scenario::ActorFields(run.dump[escape + 5], 0)[scenario::Frame], player[scenario::Frame] + 1);
    EXPECT_EQ(scenario::Int(run.dump[restart + 3], "death"), 2);
    EXPECT_EQ(scenario::Int(run.dump[restart + 4], "death"), 3);
    // Past the frozen frames the sequence ends as it would have.
    EXPECT_EQ(scenario::ActorFields(run.dump[restart + 4], 0), scenario::ActorFields(plain.dump[restart], 0));
}

// In the frame that shows the destruction's frame 15 the player's keys are
// read once more after the page is shown, so the last frame before the
// restart shows the player as its keys make it: normal, turning on the spot
// with Left Ctrl, or with a shot started by Space.
TEST(Run, TheLastFrameOfADestructionTakesThePlayersKeys) {
    const std::string level = Room({{{30, 15}, 'b'}});
    const auto plain = scenario::Play(level, "1 -\n1 P\n200 -\n", 5);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    std::size_t restart = 0;
    for (std::size_t i = 0; i < plain.dump.size() && restart == 0; ++i)
        if (scenario::Int(plain.dump[i], "death") == 3) restart = i;
    ASSERT_GT(restart, 2u) << "the player was never destroyed";
    const auto before = scenario::ActorFields(plain.dump[restart - 1], 0);
    ASSERT_EQ(scenario::Int(plain.dump[restart - 1], "death"), 2);
    ASSERT_EQ(before[scenario::Frame], 15);
    ASSERT_EQ(before[scenario::State], 2);
    ASSERT_EQ(before[scenario::Laser], 0);

    struct Case {
        const char* keys;
        long state, laser;
    };
    for (const Case& c : {Case{"-", 0, 0}, Case{"LCtrl", 1, 0}, Case{"Space", 0, 1}, Case{"LCtrl+Space", 1, 1}}) {
        SCOPED_TRACE(c.keys);
        // Frame k >= 1 plays script entry k + 1; frame restart - 1 holds the keys.
        const std::string keys = "1 -\n1 P\n" + std::to_string(restart - 2) + " -\n1 " + c.keys + "\n5 -\n";
        const auto run = scenario::Play(level, keys, 5);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_GT(run.dump.size(), restart);
        EXPECT_EQ(run.dump[restart - 1], plain.dump[restart - 1]);
        EXPECT_EQ(scenario::Int(run.dump[restart], "death"), 3);
        const auto last = scenario::ActorFields(run.dump[restart], 0);
        EXPECT_EQ(last[scenario::Frame], 16);
        EXPECT_EQ(last[scenario::State], c.state);
        EXPECT_EQ(last[scenario::Laser], c.laser);
        EXPECT_EQ(last[scenario::LowerX], before[scenario::LowerX]);
    }
}

// The exit icon ends the frame loop once its frame has been shown: no
// further frame, pause or level follows, and the game ends with code 0
// although keys are left in the script.
TEST(Run, TheExitIconEndsTheGameAfterItsFrame) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), Room());
    // Frame 0; Escape ends the pause and opens the menu; frames 1, 2; Right
    // moves to the exit icon in frame 3; frames 4, 5; Return picks it in 6.
    scenario::WriteFile(folder.path / "keys.txt", "1 -\n1 Esc\n2 -\n1 Right\n2 -\n1 Return\n5 Up\n");
    const std::string recorded = (folder.path / "rec.txt").string();
    const auto result = scenario::RunGame(
        folder, {"--headless", "--no-title", "--play", (folder.path / "keys.txt").string(), "--record", recorded});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.dump.size(), 7u);
    const long menus[] = {0, 1, 1, 2, 2, 2, 8};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(scenario::Int(result.dump[i], "menu"), menus[i]) << i;
    // Eight PumpFrame calls in all: seven frames and one in the pause.
    // The key lines, without the notes that let a replay check itself.
    std::string keys;
    std::istringstream lines(scenario::ReadFile(recorded));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("#@ ", 0) != 0) keys += line + "\n";
    EXPECT_EQ(keys, "# droidmaze keys v1\n1 -\n1 Esc\n2 -\n1 Right\n2 -\n1 Return\n");
}

TEST(Run, WorldAndLevelOptionsChooseTheFirstLevelFile) {
    scenario::TempFolder folder;
    // Only the edit_ file exists: a run that read any other would end with
    // the missing-level message.
    scenario::WriteFile(scenario::UserLevel(folder, "edit_42.dat"), Room());
    scenario::WriteFile(folder.path / "keys.txt", "1 -\n1 Up\n2 -\n");
    const auto result = scenario::RunGame(folder, {"--headless", "--no-title", "--world", "edit_", "--level", "42",
                                                   "--play", (folder.path / "keys.txt").string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_EQ(result.dump.size(), 3u);
    for (const std::string& line : result.dump) {
        EXPECT_EQ(scenario::Int(line, "level"), 42);
        EXPECT_EQ(scenario::Field(line, "world"), "\"edit_\"");
    }
}

TEST(Run, AudioDumpIsAStereoWavOfTheWholeRun) {
    scenario::TempFolder folder;
    const std::string wav = (folder.path / "sound.wav").string();
    // 1 + 1 + 29 frames of 80 ms on the virtual clock: at least 2.4 s.
    const auto result = scenario::Play(Room(), "1 -\n1 Right\n4 Right+Space\n25 -\n", 0, {"--audio-dump", wav});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string bytes = scenario::ReadFile(wav);
    ASSERT_GE(bytes.size(), 44u);
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    const std::size_t fmt = bytes.find("fmt ");
    ASSERT_NE(fmt, std::string::npos);
    EXPECT_EQ(u16(fmt + 8), 1u);       // PCM
    EXPECT_EQ(u16(fmt + 10), 2u);      // stereo
    EXPECT_EQ(u32(fmt + 12), 44100u);  // rate
    EXPECT_EQ(u16(fmt + 22), 16u);     // bits
    const std::size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    EXPECT_GE(u32(data + 4), 44100u * 4u * 24u / 10u);
}

// A script used up in the title, or in the closing sequence, ends the game
// there through its normal teardown.
TEST(Run, AScriptUsedUpOutsideTheFrameLoopEndsTheGameCleanly) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), Room());
    scenario::WriteFile(folder.path / "keys.txt", "20 -\n");
    const auto title = scenario::RunGame(folder, {"--headless", "--play", (folder.path / "keys.txt").string()});
    EXPECT_EQ(title.exitCode, 0) << title.output;
    EXPECT_TRUE(title.dump.empty());

    scenario::WriteFile(scenario::UserLevel(folder, "earth99.dat"), Room({{{23, 15}, '!'}}));
    scenario::WriteFile(folder.path / "keys.txt", "1 -\n37 Right\n");
    const auto ending = scenario::RunGame(
        folder, {"--headless", "--no-title", "--level", "99", "--play", (folder.path / "keys.txt").string()});
    EXPECT_EQ(ending.exitCode, 0) << ending.output;
    ASSERT_FALSE(ending.dump.empty());
    EXPECT_EQ(scenario::Int(ending.dump.back(), "exit"), 3);
    EXPECT_EQ(scenario::Int(ending.dump.back(), "level"), 99);
}

// Without a display the window cannot open: the game says so and fails with
// code 1 (the game once reported this as success).
TEST(Run, NoWindowNoGame) {
    scenario::TempFolder folder;
    scenario::WriteFile(folder.path / "keys.txt", "5 -\n");
    const std::string command = "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 '" DROIDMAZE_BINARY_DIR
                                "/droidmaze' --windowed --no-title --play '" +
                                (folder.path / "keys.txt").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe)) output += chunk;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("cannot open the game window"), std::string::npos) << output;
}

TEST(Run, TimedemoReportsTheFramesItPlayed) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), Room());
    scenario::WriteFile(folder.path / "keys.txt", "1 -\n1 Up\n30 -\n");
    const auto result = scenario::RunGame(folder, {"--no-title", "--timedemo", (folder.path / "keys.txt").string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.dump.size(), 31u);
    EXPECT_NE(result.output.find("timedemo: 31 frames in "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(" fps\n"), std::string::npos) << result.output;
}

}  // namespace
