// The command line: good options fill RunOptions, bad ones end with code 2.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "automation/session.h"
#include "support/scenario.h"

namespace {

// Builds an argv as main receives it: the program name, then the given words, then a terminating
// null pointer. Each argv entry points into the matching string in words, so the pointers are
// valid only while this Args object lives.
struct Args {
    std::vector<std::string> words;
    std::vector<char*> argv;
    // argv is filled only after the name is inserted, because inserting into words afterwards
    // could move the strings and leave argv pointing at old buffers.
    explicit Args(std::vector<std::string> list) : words(std::move(list)) {
        words.insert(words.begin(), "droidmaze");
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
    }
    // As the tests below expect, ParseOptions returns -1 when the program should go on running.
    // Otherwise it returns the exit code to end with: 0 for help and version, 2 for bad input.
    int Parse() { return ParseOptions(static_cast<int>(words.size()), argv.data()); }
};

TEST(Options, DefaultsWithoutOptions) {
    Args args({});
    EXPECT_EQ(args.Parse(), -1);
    EXPECT_EQ(RunOptions.dataFolder, nullptr);
    EXPECT_FALSE(RunOptions.windowed);
    EXPECT_EQ(RunOptions.scale, 2);
    EXPECT_FALSE(RunOptions.noTitle);
    EXPECT_EQ(RunOptions.firstLevel, -1);
    EXPECT_EQ(RunOptions.world, nullptr);
    EXPECT_FALSE(RunOptions.headless);
    EXPECT_EQ(ScreenshotCount, 0);
}

TEST(Options, EveryOptionIsRead) {
    scenario::TempFolder folder;
    const std::string keys = (folder.path / "k.txt").string();
    scenario::WriteFile(keys, "1 Up\n");
    // "07" reads as level 7, so a leading zero is accepted. "--world=edit_" shows the joined form
    // of an option and its value. "12:/b:c.png" splits at the first colon only, so the later colon
    // stays in the file name.
    Args args({"--data",       "/d",           "--windowed", "--scale",       "8",
               "--no-title",   "--level",      "07",         "--world=edit_", "--play",
               keys,           "--record",     "/r",         "--headless",    "--dump-state",
               "/s",           "--screenshot", "0:/a.png",   "--screenshot",  "12:/b:c.png",
               "--audio-dump", "/w.wav"});
    ASSERT_EQ(args.Parse(), -1);
    EXPECT_STREQ(RunOptions.dataFolder, "/d");
    EXPECT_TRUE(RunOptions.windowed);
    EXPECT_EQ(RunOptions.scale, 8);
    EXPECT_TRUE(RunOptions.noTitle);
    EXPECT_EQ(RunOptions.firstLevel, 7);
    EXPECT_STREQ(RunOptions.world, "edit_");
    EXPECT_STREQ(RunOptions.playFile, keys.c_str());
    EXPECT_STREQ(RunOptions.recordFile, "/r");
    EXPECT_TRUE(RunOptions.headless);
    EXPECT_STREQ(RunOptions.dumpFile, "/s");
    ASSERT_EQ(ScreenshotCount, 2);
    EXPECT_EQ(Screenshots[0].frame, 0u);
    EXPECT_STREQ(Screenshots[0].file, "/a.png");
    EXPECT_EQ(Screenshots[1].frame, 12u);
    EXPECT_STREQ(Screenshots[1].file, "/b:c.png");
    EXPECT_STREQ(RunOptions.audioDumpFile, "/w.wav");
    // The script is loaded during parsing itself, since it is already playing straight after Parse
    // returns.
    EXPECT_TRUE(KeyScriptPlaying());
}

// --timedemo takes a script file like --play and also turns headless on. --audio-dump is accepted
// here, although the bad-options cases refuse it together with --play.
TEST(Options, TimedemoIsHeadless) {
    scenario::TempFolder folder;
    const std::string keys = (folder.path / "k.txt").string();
    scenario::WriteFile(keys, "1 Up\n");
    Args args({"--timedemo", keys, "--audio-dump", "/w.wav"});
    ASSERT_EQ(args.Parse(), -1);
    EXPECT_TRUE(RunOptions.headless);
    EXPECT_TRUE(KeyScriptPlaying());
}

// The play-tester plays by itself, headless and without the title, five
// tries a level unless told otherwise.
TEST(Options, PlaytestIsHeadlessWithoutTitle) {
    // This expects firstLevel back at -1 even after an earlier test set it to 7 in the same
    // globals, so each ParseOptions call starts again from the defaults.
    Args defaults({"--playtest"});
    ASSERT_EQ(defaults.Parse(), -1);
    EXPECT_TRUE(RunOptions.playtest);
    EXPECT_TRUE(RunOptions.headless);
    EXPECT_TRUE(RunOptions.noTitle);
    EXPECT_EQ(RunOptions.tries, 5);
    EXPECT_EQ(RunOptions.firstLevel, -1);
    // Options given after --playtest still override its level, world and tries.
    Args chosen({"--playtest", "--level", "42", "--world", "edit_", "--tries", "100"});
    ASSERT_EQ(chosen.Parse(), -1);
    EXPECT_EQ(RunOptions.firstLevel, 42);
    EXPECT_STREQ(RunOptions.world, "edit_");
    EXPECT_EQ(RunOptions.tries, 100);
}

TEST(Options, BadOptionsEndWithCodeTwo) {
    scenario::TempFolder folder;
    const std::string keys = (folder.path / "k.txt").string();
    scenario::WriteFile(keys, "1 Up\n");
    // Together these cases mark the accepted ranges. Scale runs 1..8, level 0..99 and tries
    // 1..100. Values must be all digits, so "5x" and " 5" are refused. World names match case
    // exactly. A screenshot needs a non-negative frame, a colon and a file. --headless needs
    // --play, and --dump-state does not stand in for it. --play is refused with --audio-dump or
    // --timedemo, and --playtest is refused with either script option.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"extra"},
        {"-x"},
        {"--scale", "0"},
        {"--scale", "9"},
        {"--scale", "two"},
        {"--scale", ""},
        {"--scale"},
        {"--level", "100"},
        {"--level", "-1"},
        {"--level", "5x"},
        {"--level", " 5"},
        {"--world", "mars"},
        {"--world", "Earth"},
        {"--screenshot", "5"},
        {"--screenshot", "x:/a.png"},
        {"--screenshot", "5:"},
        {"--screenshot", "-1:/a.png"},
        {"--windowed=yes"},
        {"--headless"},
        {"--headless", "--dump-state", "/d"},
        {"--play", keys, "--audio-dump", "/w.wav"},
        {"--play", keys, "--timedemo", keys},
        {"--play", (folder.path / "missing.txt").string()},
        {"--data"},
        {"--playtest", "--tries", "0"},
        {"--playtest", "--tries", "101"},
        {"--playtest", "--tries"},
        {"--playtest", "--play", keys},
        {"--playtest", "--timedemo", keys},
    };
    for (const auto& words : cases) {
        std::string joined;
        for (auto& w : words) joined += w + " ";
        SCOPED_TRACE(joined);
        Args args(words);
        testing::internal::CaptureStderr();
        EXPECT_EQ(args.Parse(), 2);
        const std::string message = testing::internal::GetCapturedStderr();
        // rfind starting at position 0 can only match at the very start, so this checks that the
        // message begins with the program's name.
        EXPECT_EQ(message.rfind("droidmaze: ", 0), 0u) << message;
    }
}

TEST(Options, HelpAndVersionEndWithCodeZero) {
    Args help({"--help"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(help.Parse(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--screenshot N:FILE"), std::string::npos);
    Args version({"--version"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(version.Parse(), 0);
    // The version line must match exactly, including the trailing newline.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "droidmaze " DROIDMAZE_VERSION "\n");
}

// The program itself: one error line on stderr (with the usage after a bad
// option or an unreadable file), code 2, and a bad key script plays nothing
// (no dump is started).
TEST(Options, TheProgramRefusesBadInputBeforePlaying) {
    scenario::TempFolder folder;
    scenario::WriteFile(folder.path / "bad.txt", "# keys\n1 Up\n0 Down\n");
    const std::string bad = (folder.path / "bad.txt").string();
    scenario::WriteFile(folder.path / "good.txt", "1 Up\n");
    const std::string good = (folder.path / "good.txt").string();
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
        bool usage;
    };
    const Case cases[] = {
        {{"--headless", "--play", bad}, bad + ":3:", false},
        {{"--headless", "--play", (folder.path / "none.txt").string()}, "none.txt", true},
        {{"--timedemo", folder.path.string()}, folder.path.string(), true},  // a folder cannot be read
        {{"--headless", "--play", bad, "--level", "100"}, "--level", true},
        {{"--frobnicate"}, "--frobnicate", true},
        {{"--headless", "--play", good, "--data", (folder.path / "nowhere").string()}, "--data", true},
        // An output file that cannot be written is a bad value too.
        {{"--headless", "--play", good, "--record", (folder.path / "nowhere" / "rec.txt").string()}, "rec.txt", true},
    };
    for (const Case& c : cases) {
        scenario::Result result = scenario::RunGame(folder, c.args);
        SCOPED_TRACE(result.output);
        EXPECT_EQ(result.exitCode, 2);
        const std::string firstLine = result.output.substr(0, result.output.find('\n'));
        EXPECT_NE(firstLine.find(c.mentions), std::string::npos);
        EXPECT_EQ(result.output.find("usage:") != std::string::npos, c.usage);
        // A refused run must not start playing: no dump lines and no dump.jsonl in the folder.
        EXPECT_TRUE(result.dump.empty());
        EXPECT_FALSE(std::filesystem::exists(folder.path / "dump.jsonl"));
    }

    // The state dump itself in a folder that does not exist.
    const std::string command =
        "'" DROIDMAZE_BINARY_DIR "/droidmaze' --data '" DROIDMAZE_DATA_DIR "' --headless --no-title --play '" + good +
        "' --dump-state '" + (folder.path / "nowhere" / "d.jsonl").string() + "' 2>&1 < /dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe)) output += chunk;
    // pclose returns the wait status, which WIFEXITED and WEXITSTATUS decode; a run ended by a
    // signal fails the assertion.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    EXPECT_NE(output.substr(0, output.find('\n')).find("d.jsonl"), std::string::npos) << output;
    EXPECT_NE(output.find("usage:"), std::string::npos) << output;
}

}  // namespace
