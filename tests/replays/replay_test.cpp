// Recordings that prove themselves: the three kept replays of real play
// verify, and a replay that leaves its recording is caught at the frame where
// it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

// The source-folder macro is joined to the literal at compile time, so every test reads the kept
// recordings and their levels from the source tree, whatever folder the tests run in.
const std::filesystem::path Here = DROIDMAZE_SOURCE_DIR "/tests/replays";

// The pinned level files the replays were played on, in the user folder.
void PinLevels(const scenario::TempFolder& folder) {
    // Each file under levels is copied by name into the temporary user folder, so a replay reads
    // the same level bytes it was recorded on and the level notes in the recording match.
    for (const auto& entry : std::filesystem::directory_iterator(Here / "levels"))
        scenario::WriteFile(scenario::UserLevel(folder, entry.path().filename().string()),
                            scenario::ReadFile(entry.path()));
}

// A kept recording with the options it was played with; Verify adds the headless, play and verify
// flags itself.
struct Replay {
    const char* file;
    std::vector<std::string> options;  // as in record.sh
};
// The order matters: KeptRecordingsShowWhatTheyAreFor reads entries 0, 1 and 2 as the warp, death
// and editor replays.
const Replay Replays[] = {
    {"warp.keys", {"--no-title"}},
    {"death.keys", {"--no-title", "--level", "1"}},
    {"editor.keys", {"--no-title"}},
};

// options is taken by value, so the inserts below never touch the caller's vector, and each call
// gets its own fresh TempFolder, so no two runs share user files.
scenario::Result Verify(const std::filesystem::path& keys, std::vector<std::string> options, bool pinLevels = true) {
    scenario::TempFolder folder;
    if (pinLevels) PinLevels(folder);
    // The game's flags wrap the caller's options: {"--no-title", "--level", "1"} becomes
    // --headless --no-title --level 1 --play <keys> --verify.
    options.insert(options.begin(), "--headless");
    options.insert(options.end(), {"--play", keys.string(), "--verify"});
    return scenario::RunGame(folder, options);
}

// The frame of the last state note, -1 for none.
long LastRecordedFrame(const std::string& text) {
    // Stays -1 when no note matches, so LastRecordedFrame + 1 gives a count of 0 for a file
    // without state notes.
    long last = -1;
    // Only state notes with exactly eight hex digits match; dump notes and a note like "state 123"
    // are skipped.
    const std::regex note("#@ frame ([0-9]+) state [0-9a-f]{8}");
    // The last match in file order wins, not the largest frame number, so this is a frame count
    // only while the notes ascend.
    for (std::sregex_iterator i(text.begin(), text.end(), note), end; i != end; ++i) last = std::stol((*i)[1].str());
    return last;
}

TEST(Replays, KeptRecordingsVerify) {
    for (const Replay& replay : Replays) {
        SCOPED_TRACE(replay.file);
        const std::string text = scenario::ReadFile(Here / replay.file);
        // Frames count from 0: a last note at frame 193 means 194 frames, the count
        // ReplayCutShortIsCaught expects for warp.keys.
        const long frames = LastRecordedFrame(text) + 1;
        // A kept recording that lost its notes would give 0 frames here and fail at once rather
        // than verify an empty run.
        ASSERT_GT(frames, 50);
        const scenario::Result result = Verify(Here / replay.file, replay.options);
        // 0 is the passing verdict; the tests below expect 1 for a replay that differs and 2 for a
        // verification that cannot run.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("replay verified: " + std::to_string(frames) + " frames"), std::string::npos)
            << result.output;
        // A kept replay must also run without any level or options warning.
        EXPECT_EQ(result.output.find("warning"), std::string::npos) << result.output;
        // The dump holds one line per frame played, so its length must equal the recorded frame
        // count.
        EXPECT_EQ(static_cast<long>(result.dump.size()), frames);
    }
}

// What each replay is kept for, read from its own dump.
TEST(Replays, KeptRecordingsShowWhatTheyAreFor) {
    // Each call runs a full verification of one kept replay in a fresh folder and keeps only its
    // dump lines.
    const auto run = [](int index) { return Verify(Here / Replays[index].file, Replays[index].options).dump; };
    const auto warp = run(0);
    ASSERT_FALSE(warp.empty());
    EXPECT_EQ(scenario::Int(warp.front(), "level"), 0);
    EXPECT_EQ(scenario::Int(warp.back(), "level"), 1) << "the warp reaches level 1";
    bool died = false;
    // died turns true if any frame's death field is nonzero, not only the last one.
    for (const auto& line : run(1)) died = died || scenario::Int(line, "death") != 0;
    EXPECT_TRUE(died);
    bool edited = false, saved = false;
    const auto editor = run(2);
    for (const auto& line : editor) edited = edited || scenario::Int(line, "edit") != 0;
    // Different grid fields in the first and last frames show that another level is being played
    // by the end.
    saved = scenario::Field(editor.back(), "grid") != scenario::Field(editor.front(), "grid");
    EXPECT_TRUE(edited);
    EXPECT_TRUE(saved) << "the edited level is saved and played";
    EXPECT_EQ(scenario::Field(editor.back(), "world"), "\"edit_\"");
}

TEST(Replays, ChangedStateNoteIsCaughtAtItsFrame) {
    scenario::TempFolder folder;
    std::string text = scenario::ReadFile(Here / "warp.keys");
    // Asserting first that the frame 57 note exists keeps the replace below from silently changing
    // nothing.
    const std::regex note("#@ frame 57 state [0-9a-f]{8}");
    ASSERT_TRUE(std::regex_search(text, note));
    text = std::regex_replace(text, note, "#@ frame 57 state 00000000");
    scenario::WriteFile(folder.path / "tampered.keys", text);
    const scenario::Result result = Verify(folder.path / "tampered.keys", {"--no-title"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("differs from the recording at frame 57 "), std::string::npos) << result.output;
    // Frames 0 through 57 make 58 dump lines: the run stops right after writing the frame that
    // differs.
    EXPECT_EQ(result.dump.size(), 58u) << "the replay stops at the frame that differs";
}

// Keys changed in the recording: verification stops at the first frame whose
// state line differs from the untouched replay's.
TEST(Replays, ChangedKeysAreCaughtWhereTheGameFirstDiffers) {
    scenario::TempFolder folder;
    std::string text = scenario::ReadFile(Here / "warp.keys");
    // The leading and trailing newlines make this match one whole line, 195 frames of Right. The
    // replacement also totals 195 frames (120 + 5 + 70), so only the five frames with Space
    // differ.
    const std::string run = "\n195 Right\n";
    ASSERT_NE(text.find(run), std::string::npos);
    text.replace(text.find(run), run.size(), "\n120 Right\n5 Right+Space\n70 Right\n");
    scenario::WriteFile(folder.path / "tampered.keys", text);
    // The untouched replay's dump is the reference for finding where the tampered run first leaves
    // it.
    const auto original = Verify(Here / "warp.keys", {"--no-title"}).dump;
    const scenario::Result result = Verify(folder.path / "tampered.keys", {"--no-title"});
    std::size_t first = 0;
    while (first < original.size() && first < result.dump.size() && original[first] == result.dump[first]) ++first;
    ASSERT_LT(first, original.size());
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("at frame " + std::to_string(first) + " "), std::string::npos) << result.output;
    // The dump ends with the differing frame itself, so it holds first + 1 lines.
    EXPECT_EQ(result.dump.size(), first + 1);
    // The shot is the difference the fields show.
    EXPECT_NE(result.output.find("sounds: [[\"shot"), std::string::npos) << result.output;
}

TEST(Replays, ReplayCutShortIsCaught) {
    scenario::TempFolder folder;
    std::string text = scenario::ReadFile(Here / "warp.keys");
    const std::string run = "\n195 Right\n";
    // Cutting 195 frames to 150 removes 45, so the keys run out at frame 150 while the state notes
    // still reach frame 193.
    text.replace(text.find(run), run.size(), "\n150 Right\n");
    scenario::WriteFile(folder.path / "short.keys", text);
    const scenario::Result result = Verify(folder.path / "short.keys", {"--no-title"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("ended after 150 frames, the recording has 194"), std::string::npos) << result.output;
}

TEST(Replays, DifferentLevelFilesWarnBeforeTheReplay) {
    scenario::TempFolder folder;
    PinLevels(folder);
    const auto level = scenario::UserLevel(folder, "earth01.dat");
    std::string text = scenario::ReadFile(level);
    // Only the first byte of earth01.dat changes, so earth00.dat still matches and must not warn.
    text[0] = '5';
    scenario::WriteFile(level, text);
    const scenario::Result result =
        scenario::RunGame(folder, {"--headless", "--no-title", "--play", (Here / "warp.keys").string(), "--verify"});
    const std::size_t warning = result.output.find("warning: level/earth01.dat differs");
    EXPECT_NE(warning, std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("warning: level/earth00.dat"), std::string::npos) << result.output;
    // The warning must start before the first occurrence of "replay" in the output.
    EXPECT_LT(warning, result.output.find("replay")) << "the warning comes before the replay's verdict";
}

TEST(Replays, OtherOptionsWarn) {
    // This adds --level 0 to the recorded --no-title, and the warning quotes this run's options in
    // the order given.
    const scenario::Result result = Verify(Here / "warp.keys", {"--level", "0", "--no-title"});
    EXPECT_NE(result.output.find("warning: the recording was made with the options '--no-title', this replay has "
                                 "'--no-title --level 0'"),
              std::string::npos)
        << result.output;
    // The exit code stays 0: an options warning does not fail the verification by itself.
    EXPECT_EQ(result.exitCode, 0) << "level 0 is where the recording started anyway";
}

TEST(Replays, BadVerificationsEndWithCodeTwo) {
    scenario::TempFolder folder;
    // plain.keys has no state note, bad.keys has a hash of three digits, and order.keys repeats
    // frame 1.
    scenario::WriteFile(folder.path / "plain.keys", "# droidmaze keys v1\n5 Right\n");
    scenario::WriteFile(folder.path / "bad.keys", "# droidmaze keys v1\n#@ frame 0 state 123\n5 Right\n");
    scenario::WriteFile(folder.path / "order.keys", "#@ frame 1 state 00000000\n#@ frame 1 state 00000000\n5 Right\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--headless", "--play", (folder.path / "plain.keys").string(), "--verify"}, "holds no recorded states"},
        {{"--headless", "--play", (folder.path / "bad.keys").string(), "--verify"}, "bad.keys:2: a state note"},
        {{"--headless", "--play", (folder.path / "order.keys").string(), "--verify"}, "order.keys:2: frame notes"},
        {{"--verify"}, "--verify needs --play"},
    };
    for (const Case& c : cases) {
        const scenario::Result result = scenario::RunGame(folder, c.args);
        // 2 separates a verification that cannot run from a replay that differs, which ends with
        // 1.
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // No frame is played, so nothing is dumped.
        EXPECT_TRUE(result.dump.empty());
    }
}

// --record writes the notes the verification reads: a state note for every
// frame, the full line of every 100th frame and of the last, equal to the
// dump's, and the hash of each level file once.
TEST(Replays, RecordingNotesMatchTheDump) {
    scenario::TempFolder folder;
    PinLevels(folder);
    scenario::WriteFile(folder.path / "in.keys", "1 -\n250 Right\n");
    const auto recorded = folder.path / "out.keys";
    const scenario::Result result = scenario::RunGame(
        folder,
        {"--headless", "--no-title", "--play", (folder.path / "in.keys").string(), "--record", recorded.string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string text = scenario::ReadFile(recorded);
    // The state notes reach exactly the last frame played.
    ASSERT_EQ(LastRecordedFrame(text) + 1, static_cast<long>(result.dump.size()));
    for (std::size_t frame = 0; frame < result.dump.size(); ++frame) {
        // Frames 0, 100 and 200 and the last frame get full dump notes; a run of 251 frames would
        // add frame 250.
        const bool full = frame % 100 == 0 || frame + 1 == result.dump.size();
        const std::string dumpNote = "#@ frame " + std::to_string(frame) + " dump " + result.dump[frame] + "\n";
        // This checks both ways: the dump note is there for full frames and absent for all other
        // frames.
        EXPECT_EQ(text.find(dumpNote) != std::string::npos, full) << frame;
        // FNV-1a 32 of the line, reasoned here again.
        uint32_t hash = 2166136261u;
        for (const char ch : result.dump[frame]) {
            // The cast keeps bytes above 127 from being sign-extended into the high bits before
            // the xor.
            hash ^= static_cast<unsigned char>(ch);
            hash *= 16777619u;
        }
        char note[64];
        // %08x pads to eight lowercase hex digits, the form LastRecordedFrame's pattern matches.
        std::snprintf(note, sizeof note, "#@ frame %zu state %08x\n", frame, hash);
        EXPECT_NE(text.find(note), std::string::npos) << note;
    }
    uint32_t levelHash = 2166136261u;
    // Hashing the pinned source file is enough because PinLevels copied its bytes unchanged into
    // the user folder.
    for (const char ch : scenario::ReadFile(Here / "levels" / "earth00.dat")) {
        levelHash ^= static_cast<unsigned char>(ch);
        levelHash *= 16777619u;
    }
    char levelNote[64];
    std::snprintf(levelNote, sizeof levelNote, "#@ level level/earth00.dat %08x\n", levelHash);
    const std::size_t at = text.find(levelNote);
    EXPECT_NE(at, std::string::npos);
    // A search starting after the first match must find no second note for the same file.
    EXPECT_EQ(text.find(levelNote, at + 1), std::string::npos) << "each file once";
    // Only the note's start is checked for earth01.dat; its hash is not worked out here.
    EXPECT_NE(text.find("#@ level level/earth01.dat "), std::string::npos) << "the warp read level 1";
    // The options note holds only --no-title, without the --headless, --play and --record flags of
    // this run.
    EXPECT_NE(text.find("\n#@ options --no-title\n"), std::string::npos);
}

}  // namespace
