// The sound events of whole games, headless, heard through the state dump's
// "sounds" field: the samples started in each frame with their volumes.
//
// Key scripts: with --no-title the first line drives frame 0 of the level;
// the level-start pause then reads the second line (a direction key or P
// ends it); every later line is one more frame. The player's frame counter
// shows 1 in the dump line of frame 0, so in a level's first 24 frames the
// player's frame in dump line f is f + 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/wav.h"
#include "support/scenario.h"

using namespace scenario;

namespace {

// The player's letter at (20, 15): lower (388, 290).
constexpr int PlayerColumn = 20;
constexpr int PlayerRow = 15;

std::string Sounds(const std::string& line) { return Field(line, "sounds"); }

bool FootstepFrame(long frame) { return frame == 5 || frame == 11 || frame == 17 || frame == 23; }

long Clamp(long v) { return v < 1 ? 1 : (v > 64 ? 64 : v); }

// What the rules say a dump line's "sounds" must hold, from the actors in
// that same line: the player's events first, then each robot's in index
// order. (Positions, frames and states in the line are those the sound step
// saw: nothing moves an actor after its own sounds within a frame.) Scenes
// checked this way have no warp, so the warp-in test never fires.
std::string ExpectedSounds(const std::string& line) {
    std::vector<std::string> calls;
    auto add = [&](const char* name, long volume) {
        calls.push_back("[\"" + std::string(name) + "\"," + std::to_string(volume) + "]");
    };
    const std::vector<long> p = ActorFields(line, 0);
    if (FootstepFrame(p[Frame]) && p[State] == 0 && p[Move] > 0) add("new_shoe2", 40);
    if (p[Laser] == 2 && p[Frame] == 1) add("shot3", 64);
    if (Int(line, "exit") == 2 && p[Frame] == 1) add("warpout5", 64);
    if (p[State] == 2 && p[Frame] == 1) add("hitman5", 64);
    const std::vector<long> camera = Ints(line, "camera");
    const int actors = static_cast<int>(Ints(line, "actors").size() / 13);
    for (int k = 1; k < actors; ++k) {
        const std::vector<long> r = ActorFields(line, k);
        const long distance = std::labs(r[LowerX] - p[LowerX]) + std::labs(r[LowerY] - p[LowerY]);
        const long volume = distance == 0 ? 64 : Clamp(1000 / distance);
        const bool onScreen = camera[0] + 10 < r[LowerX] && r[LowerX] < camera[0] + 310 &&
                              camera[1] + 10 < r[LowerY] - 10 && r[LowerY] - 10 < camera[1] + 190;
        if (onScreen && FootstepFrame(r[Frame]) && r[State] == 0 && r[Move] > 0) add("robot_step3", volume);
        if (r[Laser] > 0 && r[Frame] == 15 && r[State] != 2) add("shot3", 64);
        if (r[State] == 2 && r[Frame] == 1) add("xplosion5", Clamp(3 * volume));
    }
    std::string text = "[";
    for (std::size_t i = 0; i < calls.size(); ++i) text += (i ? "," : "") + calls[i];
    return text + "]";
}

void ExpectEveryLineFollowsTheRules(const Result& run) {
    for (std::size_t f = 0; f < run.dump.size(); ++f)
        EXPECT_EQ(Sounds(run.dump[f]), ExpectedSounds(run.dump[f])) << "frame " << f;
}

}  // namespace

// Walking east from frame 1: footsteps at the player's frames 5, 11, 17 and
// 23 (dump lines 4, 10, 16, 22) and 5 again (line 28), at 40; then standing
// still from frame 31 on: no more steps, though the frame keeps cycling.
TEST(SoundScenarios, PlayerFootstepsWhileWalking) {
    const Result run = Play(MakeLevel({"a"}, PlayerColumn, PlayerRow), "1 -\n1 Right\n30 Right\n14 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 45u);
    for (int f = 0; f < 45; ++f) {
        const bool step = f == 4 || f == 10 || f == 16 || f == 22 || f == 28;
        EXPECT_EQ(Sounds(run.dump[f]), step ? "[[\"new_shoe2\",40]]" : "[]") << "frame " << f;
    }
    // Line 34 shows the player's frame 11 while standing: silent.
    EXPECT_EQ(ActorFields(run.dump[34], 0)[Frame], 11);
    EXPECT_EQ(ActorFields(run.dump[34], 0)[Move], 0);
    ExpectEveryLineFollowsTheRules(run);
}

// Space held for eight frames from frame 6: the beam strikes the solid block
// on the 45-degree line in frame 6 itself, so the shot sounds once, in
// that frame; the spent laser keeps it from sounding again while Space is
// held.
TEST(SoundScenarios, PlayerShotSoundsInTheFrameTheBeamStrikes) {
    const std::string level = MakeLevel({"a", "", "", "", "", "     5"}, PlayerColumn, PlayerRow);
    const Result run = Play(level, "1 -\n1 P\n5 -\n8 Space\n10 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 24u);
    for (int f = 0; f < 24; ++f) {
        EXPECT_EQ(Sounds(run.dump[f]), f == 6 ? "[[\"shot3\",64]]" : "[]") << "frame " << f;
    }
    const std::vector<long> shooter = ActorFields(run.dump[6], 0);
    EXPECT_EQ(shooter[Laser], 2);
    EXPECT_EQ(shooter[Frame], 1);
    ExpectEveryLineFollowsTheRules(run);
}

// A robot at (24, 19) stands on the player's 45-degree line; the shot in
// frame 1 destroys it in the player's turn. Its explosion sounds in that
// same frame (its frame goes 0 to 1 in its own turn), after the player's
// shot, at three times 1000 / (80 + 83) = 6: 18. Never again after that,
// and a wreck makes no footsteps.
TEST(SoundScenarios, RobotExplosion) {
    const std::string level = MakeLevel({"a", "", "", "", "    b"}, PlayerColumn, PlayerRow);
    const Result run = Play(level, "1 -\n1 P\n1 Space\n24 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 26u);
    const std::vector<long> robot = ActorFields(run.dump[1], 2);
    ASSERT_EQ(robot.size(), 13u);
    EXPECT_EQ(robot[LowerX], 24 * 20 - 12);
    EXPECT_EQ(robot[LowerY], 19 * 20 - 7);
    EXPECT_EQ(robot[State], 2);
    EXPECT_EQ(Sounds(run.dump[1]), "[[\"shot3\",64],[\"xplosion5\",18]]");
    for (int f = 2; f < 26; ++f) EXPECT_EQ(Sounds(run.dump[f]).find("xplosion5"), std::string::npos) << "frame " << f;
    ExpectEveryLineFollowsTheRules(run);
}

// A robot hunting the player across an open room: its footsteps at its
// frames 5, 11, 17 and 23 while on screen, at the distance volume, and its
// shot at frame 15 once its aiming line touches the player; then the player
// is hit. Every line is checked against the rules.
TEST(SoundScenarios, RobotStepsAndShotWhileHunting) {
    const std::string level = MakeLevel({"a00000b"}, PlayerColumn, PlayerRow);
    const Result run = Play(level, "1 -\n1 P\n80 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_GE(run.dump.size(), 50u);
    int steps = 0, shots = 0, hits = 0;
    for (const std::string& line : run.dump) {
        const std::string s = Sounds(line);
        steps += s.find("robot_step3") != std::string::npos;
        shots += s.find("[\"shot3\",64]") != std::string::npos;
        hits += s.find("hitman5") != std::string::npos;
    }
    EXPECT_GE(steps, 2);
    EXPECT_GE(shots, 1);
    EXPECT_GE(hits, 1);
    ExpectEveryLineFollowsTheRules(run);
}

// The warp: out at the second frame of the exit sequence, in at the
// player's frame 2 of the next level (its second frame) while the warp
// colours are still fading back.
TEST(SoundScenarios, WarpOutAndIn) {
    TempFolder folder;
    std::string row = "a" + std::string(5, '0') + "!";
    WriteFile(UserLevel(folder, "earth00.dat"), MakeLevel({row}, PlayerColumn, PlayerRow));
    WriteFile(UserLevel(folder, "earth01.dat"), MakeLevel({"5a5"}, 30, 12));
    WriteFile(folder.path / "keys.txt", "1 -\n1 Right\n75 Right\n");
    const Result run =
        RunGame(folder, {"--headless", "--no-title", "--level", "0", "--play", (folder.path / "keys.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int out = -1, next = -1;
    for (std::size_t f = 0; f < run.dump.size(); ++f) {
        if (out < 0 && Sounds(run.dump[f]).find("warpout5") != std::string::npos) out = static_cast<int>(f);
        if (next < 0 && Int(run.dump[f], "level") == 1) next = static_cast<int>(f);
    }
    ASSERT_GT(out, 0);
    ASSERT_GT(next, out);
    EXPECT_EQ(Sounds(run.dump[out]), "[[\"warpout5\",64]]");
    EXPECT_EQ(Int(run.dump[out], "exit"), 2);
    EXPECT_EQ(ActorFields(run.dump[out], 0)[Frame], 1);
    EXPECT_EQ(Int(run.dump[out - 1], "exit"), 2);
    EXPECT_EQ(Sounds(run.dump[next]), "[]");
    EXPECT_EQ(ActorFields(run.dump[next + 1], 0)[Frame], 2);
    EXPECT_EQ(Sounds(run.dump[next + 1]), "[[\"warpin2\",64]]");
    for (std::size_t f = next + 2; f < run.dump.size(); ++f)
        EXPECT_EQ(Sounds(run.dump[f]).find("warpin2"), std::string::npos) << "frame " << f;
}

// The same shot heard through --audio-dump: silence, then the shot sample
// itself, sample for sample at full volume on both sides, starting within
// frame 6 of the 80 ms frames, then silence to the end of the 24 frames.
TEST(SoundScenarios, AudioDumpHoldsTheShotAtItsTime) {
    TempFolder out;
    const std::string dumpPath = (out.path / "audio.wav").string();
    const std::string level = MakeLevel({"a", "", "", "", "", "     5"}, PlayerColumn, PlayerRow);
    const Result run = Play(level, "1 -\n1 P\n5 -\n8 Space\n10 -\n", 0, {"--audio-dump", dumpPath});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 24u);

    auto decode = [](const std::string& text, WavSound* sound) {
        return DecodeWav(reinterpret_cast<const uint8_t*>(text.data()), text.size(), sound, nullptr);
    };
    WavSound shot{}, audio{};
    ASSERT_TRUE(decode(ReadFile(std::filesystem::path(DROIDMAZE_DATA_DIR) / "sounds" / "shot3.wav"), &shot));
    ASSERT_TRUE(decode(ReadFile(dumpPath), &audio));
    ASSERT_EQ(shot.channels, 1);
    ASSERT_EQ(audio.channels, 2);
    // 24 frames of 80 ms at least.
    EXPECT_GE(audio.frameCount, 24 * 80 * 441 / 10);

    int start = 0;
    while (start < audio.frameCount && audio.frames[2 * start] == 0 && audio.frames[2 * start + 1] == 0) ++start;
    int lead = 0;  // the sample's own silent beginning
    while (lead < shot.frameCount && shot.frames[lead] == 0) ++lead;
    start -= lead;
    EXPECT_GE(start, 6 * 80 * 441 / 10);
    EXPECT_LT(start, 7 * 80 * 441 / 10);
    ASSERT_LE(start + shot.frameCount, audio.frameCount);
    for (int i = 0; i < shot.frameCount; ++i) {
        ASSERT_EQ(audio.frames[2 * (start + i)], shot.frames[i]) << "frame " << i;
        ASSERT_EQ(audio.frames[2 * (start + i) + 1], shot.frames[i]) << "frame " << i;
    }
    for (int f = start + shot.frameCount; f < audio.frameCount; ++f) ASSERT_EQ(audio.frames[2 * f], 0) << f;
    delete[] shot.frames;
    delete[] audio.frames;
}
