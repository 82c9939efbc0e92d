// Key scripts: reading them, and writing them back from a recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "automation/keyscript.h"
#include "shell/input.h"
#include "support/scenario.h"

namespace {

uint16_t Bit(uint8_t code) {
    for (int i = 0; i < KeyScriptKeyCount; ++i)
        if (KeyScriptCodes[i] == code) return static_cast<uint16_t>(1u << i);
    return 0;
}

bool Parse(const std::string& text, std::vector<KeyScriptEntry>& entries, KeyScriptError& error) {
    return ParseKeyScript(text.data(), text.size(), entries, error);
}

TEST(KeyScript, GoodFile) {
    const std::string text =
        "# droidmaze keys v1\n"
        "\n"
        "1 Right\n"
        "5 Right+Space\r\n"
        "#   a comment after CR LF lines\n"
        "1000000 -\n"
        "3 Esc+P+Return+LCtrl+Space+Up+Down+Left+Right\n"
        "2\t Up  \n"
        "7 Down";  // no line end at the end of the file
    std::vector<KeyScriptEntry> entries;
    KeyScriptError error{};
    ASSERT_TRUE(Parse(text, entries, error)) << error.line << ": " << error.reason;
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].count, 1u);
    EXPECT_EQ(entries[0].keys, Bit(KeyRight));
    EXPECT_EQ(entries[1].count, 5u);
    EXPECT_EQ(entries[1].keys, Bit(KeyRight) | Bit(KeySpace));
    EXPECT_EQ(entries[2].count, 1000000u);
    EXPECT_EQ(entries[2].keys, 0);
    EXPECT_EQ(entries[3].keys, 0x1FF);
    EXPECT_EQ(entries[4].count, 2u);
    EXPECT_EQ(entries[4].keys, Bit(KeyUp));
    EXPECT_EQ(entries[5].count, 7u);
    EXPECT_EQ(entries[5].keys, Bit(KeyDown));
}

TEST(KeyScript, EmptyFileHasNoEntries) {
    std::vector<KeyScriptEntry> entries;
    KeyScriptError error{};
    EXPECT_TRUE(Parse("", entries, error));
    EXPECT_TRUE(Parse("# only a comment\n\n", entries, error));
    EXPECT_TRUE(entries.empty());
}

TEST(KeyScript, MalformedLinesNameTheirLine) {
    struct Case {
        const char* line;
    };
    const char* const bad[] = {
        "0 Up",            // count below 1
        "1000001 Up",      // count above 1000000
        "99999999999 Up",  // far above, no overflow
        "-1 Up",           // sign
        "+1 Up",
        "x Up",     // no count
        "1",        // no keys
        "1 ",       // no keys after the blank
        "1Up",      // no blank between count and keys
        "1 up",     // names are written as listed
        "1 Enter",  // not a key of the game
        "1 Up+",    // dangling join
        "1 +Up",
        "1 Up++Down",
        "1 Up + Down",  // joined without blanks
        "1 -+Up",       // '-' stands alone
        "1 --",
        " 1 Up",        // the count starts the line
        "1 Up # note",  // comments are whole lines
        "1 Up\x01",     // control byte
        "1 \xc3\x9cp",  // not ASCII
        "1.5 Up",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const std::string text = "# header\n2 Up\n\n" + std::string(line) + "\n3 Down\n";
        std::vector<KeyScriptEntry> entries;
        KeyScriptError error{};
        EXPECT_FALSE(Parse(text, entries, error));
        EXPECT_EQ(error.line, 4);
        EXPECT_NE(error.reason, nullptr);
    }
}

TEST(KeyScript, ReplayGivesEachEntryCountTimesThenEnds) {
    scenario::TempFolder folder;
    const auto path = folder.path / "keys.txt";
    scenario::WriteFile(path, "2 Left+LCtrl\n1 -\n1 Esc\n");
    ASSERT_TRUE(LoadKeyScript(path.c_str()));
    EXPECT_TRUE(KeyScriptPlaying());
    uint8_t keys[256];
    const uint16_t expected[] = {static_cast<uint16_t>(Bit(KeyLeft) | Bit(KeyLeftCtrl)),
                                 static_cast<uint16_t>(Bit(KeyLeft) | Bit(KeyLeftCtrl)), 0, Bit(KeyEscape)};
    for (const uint16_t set : expected) {
        std::memset(keys, 0x55, sizeof keys);
        ASSERT_TRUE(NextScriptKeys(keys));
        EXPECT_EQ(KeySetOf(keys), set);
        for (int code = 0; code < 256; ++code) {
            const bool held =
                (KeySetOf(keys) & Bit(static_cast<uint8_t>(code))) != 0 && Bit(static_cast<uint8_t>(code)) != 0;
            EXPECT_EQ(keys[code], held ? 0x80 : 0) << code;
        }
    }
    EXPECT_FALSE(NextScriptKeys(keys));
    EXPECT_FALSE(NextScriptKeys(keys));
}

TEST(KeyScript, LoadErrorsNameTheFileAndLine) {
    scenario::TempFolder folder;
    const auto path = folder.path / "bad.txt";
    scenario::WriteFile(path, "1 Up\n1 Jump\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadKeyScript(path.c_str()));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(path.string() + ":2:"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_FALSE(KeyScriptPlaying());

    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadKeyScript((folder.path / "missing.txt").c_str()));
    const std::string missing = testing::internal::GetCapturedStderr();
    EXPECT_NE(missing.find("missing.txt"), std::string::npos) << missing;
}

TEST(KeyScript, RecordingIsRunLengthEncodedAndReadsBack) {
    scenario::TempFolder folder;
    const auto path = folder.path / "rec.txt";
    ASSERT_TRUE(StartRecording(path.c_str()));
    // Frames of held keys; keys the game never reads are not recorded.
    std::vector<uint16_t> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(Bit(KeyRight));
    frames.push_back(static_cast<uint16_t>(Bit(KeyRight) | Bit(KeySpace)));
    for (int i = 0; i < 2; ++i) frames.push_back(0);
    frames.push_back(Bit(KeyEscape));
    for (const uint16_t set : frames) {
        uint8_t keys[256];
        KeyStateOf(set, keys);
        keys[0x1E] = 0x80;  // the A key: not part of a script
        RecordKeys(keys);
    }
    FinishRecording();
    FinishRecording();  // a second call writes nothing more

    const std::string text = scenario::ReadFile(path);
    std::vector<KeyScriptEntry> entries;
    KeyScriptError error{};
    ASSERT_TRUE(Parse(text, entries, error)) << text;
    ASSERT_EQ(entries.size(), 4u) << text;
    std::vector<uint16_t> replayed;
    for (const KeyScriptEntry& e : entries)
        for (uint32_t i = 0; i < e.count; ++i) replayed.push_back(e.keys);
    EXPECT_EQ(replayed, frames);
}

TEST(KeyScript, ARunLongerThanTheCountLimitIsSplit) {
    scenario::TempFolder folder;
    const auto path = folder.path / "rec.txt";
    ASSERT_TRUE(StartRecording(path.c_str()));
    uint8_t keys[256];
    KeyStateOf(Bit(KeyUp), keys);
    for (uint32_t i = 0; i < KeyScriptMaxCount + 2; ++i) RecordKeys(keys);
    FinishRecording();
    std::vector<KeyScriptEntry> entries;
    KeyScriptError error{};
    ASSERT_TRUE(Parse(scenario::ReadFile(path), entries, error));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].count, KeyScriptMaxCount);
    EXPECT_EQ(entries[1].count, 2u);
}

}  // namespace

namespace {

// Scripts handed to the game from outside: the longest run, very many lines,
// other line ends, and bytes or names that are not a script's. Each either
// plays (frame 0, the level-start pause eating entries up to its direction
// key, then the frames left) or ends before frame 0 with one line that names
// the file and the line, exit code 2.
TEST(KeyScript, ScriptsFromOutsidePlayOrEndWithOneLineNamingTheirLine) {
    std::string manyLines = "1 -\n";
    for (int i = 0; i < 9997; ++i) manyLines += "1 -\n";
    manyLines += "1 Right\n1 -\n";
    const struct {
        const char* what;
        std::string text;
        int exitCode;
        std::size_t frames;  // dump lines when played
        int badLine;         // the line the error names
    } cases[] = {
        {"a run of 1000000", "1 -\n1000000 -\n1 Right\n1 -\n", 0, 2, 0},
        {"10000 lines", manyLines, 0, 2, 0},
        {"CR LF line ends", "1 -\r\n1 Right\r\n\r\n3 -\r\n", 0, 4, 0},
        {"no line end after the last line", "1 -\n1 Right\n3 -", 0, 4, 0},
        {"a recording's comment lines", "# droidmaze keys v1\n#@ level 0\n1 -\n1 Right\n#@ note\n3 -\n", 0, 4, 0},
        {"a NUL byte", std::string("1 -\n1 Ri") + '\0' + "ght\n3 -\n", 2, 0, 2},
        {"an unknown key", "1 -\n1 Right\n2 Jump\n", 2, 0, 3},
        {"a run of 1000001", "1 -\n1000001 -\n", 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scenario::TempFolder folder;
        scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), scenario::MakeLevel({"555", "5a5", "555"}));
        const auto keys = folder.path / "keys.txt";
        scenario::WriteFile(keys, c.text);
        const auto run = scenario::RunGame(folder, {"--headless", "--no-title", "--play", keys.string()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(run.dump.size(), c.frames) << run.output;
        if (c.exitCode == 2) {
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
            EXPECT_NE(run.output.find(keys.string() + ":" + std::to_string(c.badLine) + ":"), std::string::npos)
                << run.output;
        }
    }
}

}  // namespace
