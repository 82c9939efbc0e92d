// The actors' sound events through the real play requests and mixer. Each
// game sample is a constant level chosen so that the level of the mix tells
// which sounds started and at what volume.
#include <gtest/gtest.h>

#include "actors/actors.h"
#include "actors/palette.h"
#include "actors/sounds.h"
#include "assets/catalogue.h"
#include "sound_support.h"
#include "world/play.h"
#include "world/render.h"

using namespace soundtest;

namespace {

// Sample levels. Robot step and explosion are 100 and 50 per volume step;
// the player's sounds give 100, 200, 400, 800 and 1600 at their volumes
// (the step plays at 40: 160 x 40 / 64 = 100), so every mix of them sums
// to a different level.
constexpr int16_t RobotStepLevel = 6400;
constexpr int16_t ShotLevel = 200;
constexpr int16_t ExplosionLevel = 3200;
constexpr int16_t PlayerStepLevel = 160;
constexpr int16_t WarpOutLevel = 400;
constexpr int16_t WarpInLevel = 800;
constexpr int16_t HitLevel = 1600;
constexpr int SampleFrames = 441;  // 10 ms

struct EventsTest : ::testing::Test {
    DataFolderFixture data;
    void SetUp() override {
        data.Write("sounds/robot_step3.wav", ConstantWav(RobotStepLevel, SampleFrames));
        data.Write("sounds/shot3.wav", ConstantWav(ShotLevel, SampleFrames));
        data.Write("sounds/new_shoe2.wav", ConstantWav(PlayerStepLevel, SampleFrames));
        data.Write("sounds/xplosion5.wav", ConstantWav(ExplosionLevel, SampleFrames));
        data.Write("sounds/warpout5.wav", ConstantWav(WarpOutLevel, SampleFrames));
        data.Write("sounds/warpin2.wav", ConstantWav(WarpInLevel, SampleFrames));
        data.Write("sounds/hitman5.wav", ConstantWav(HitLevel, SampleFrames));
        data.Write("sounds/title4.wav", ConstantWav(1, SampleFrames));
        SelectBackend(BackendKind::Headless);
        LoadSounds();
        for (Actor& a : Play.ActorTable) a = Actor{};
        Play.ActorCount = 3;
        Play.ExitState = 0;
        Play.WarpInFading = 0;
    }
    void TearDown() override { SoundShutdown(); }

    // The level of the first frame mixed after running events, then time
    // enough for every started sound to end.
    int LevelAfter(void (*events)()) {
        SoundStartAudioDump();
        events();
        SoundAdvanceVirtualClock(1);
        const std::vector<int16_t> dump = ReadAudioDump(data.path);
        SoundAdvanceVirtualClock(20);
        SoundService();
        return dump.empty() ? -1 : dump[0];
    }

    // Robot 2 at (400, 300), the player at an offset from it, the view
    // placed so that the robot is well inside it.
    void PlaceRobot(int playerDx, int playerDy) {
        Play.ActorTable[2].lower.x = 400;
        Play.ActorTable[2].lower.y = 300;
        Play.ActorTable[0].lower.x = 400 + playerDx;
        Play.ActorTable[0].lower.y = 300 + playerDy;
        Play.CameraX = 300;
        Play.CameraY = 200;
        Play.CurrentActor = 2;
    }
};

void RobotEvents() { PlayRobotSounds(); }
void PlayerEvents() {
    Play.CurrentActor = 0;
    PlayPlayerSounds();
}

}  // namespace

// 1000 / Manhattan distance, 1..64; footsteps at that, explosions at three
// times that, clamped.
TEST_F(EventsTest, DistanceVolumes) {
    const struct {
        int dx, dy;
        int step, explosion;
    } cases[] = {
        {10, 0, 64, 64},  {0, -10, 64, 64}, {300, 0, 3, 9}, {-150, 150, 3, 9},  {15, 0, 64, 64}, {16, 0, 62, 64},
        {0, 250, 4, 12},  {500, 0, 2, 6},   {501, 0, 1, 3}, {-1000, 999, 1, 3}, {0, 0, 64, 64},  // right on the
                                                                                                 // player's point: as
                                                                                                 // loud as can be
        {-7, -8, 64, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        PlaceRobot(c.dx, c.dy);
        EXPECT_EQ(DistanceVolume(), c.step);
        ActorPart& lower = Play.ActorTable[2].lower;
        lower.state = 0;
        lower.frame = 5;
        lower.move = 3;
        EXPECT_EQ(LevelAfter(RobotEvents), RobotStepLevel * c.step / 64);
        lower.state = 2;
        lower.frame = 1;
        lower.move = 0;
        EXPECT_EQ(LevelAfter(RobotEvents), ExplosionLevel * c.explosion / 64);
    }
}

TEST_F(EventsTest, RobotEventConditions) {
    const int step = RobotStepLevel, shot = ShotLevel, boom = ExplosionLevel;
    const struct {
        const char* what;
        int x, y;  // robot lower position; the view is at (300, 200)
        int frame, state, move, laser;
        int level;
    } cases[] = {
        {"walking, frame 5", 400, 300, 5, 0, 3, 0, step},
        {"walking, frame 11", 400, 300, 11, 0, 1, 0, step},
        {"walking, frame 17", 400, 300, 17, 0, 8, 0, step},
        {"walking, frame 23", 400, 300, 23, 0, 5, 0, step},
        {"walking, frame 6", 400, 300, 6, 0, 3, 0, 0},
        {"standing still", 400, 300, 5, 0, 0, 0, 0},
        {"turning on the spot", 400, 300, 5, 1, 3, 0, 0},
        {"left edge of the view", 310, 300, 5, 0, 3, 0, 0},
        {"just inside the left edge", 311, 300, 5, 0, 3, 0, step},
        {"right edge", 610, 300, 5, 0, 3, 0, 0},
        {"just inside the right edge", 609, 300, 5, 0, 3, 0, step},
        {"top edge", 400, 220, 5, 0, 3, 0, 0},
        {"just inside the top edge", 400, 221, 5, 0, 3, 0, step},
        {"bottom edge", 400, 400, 5, 0, 3, 0, 0},
        {"just inside the bottom edge", 400, 399, 5, 0, 3, 0, step},
        {"far off screen", 2000, 300, 5, 0, 3, 0, 0},
        {"shot at frame 15", 400, 300, 15, 0, 0, 1, shot},
        {"shot heard off screen", 2000, 300, 15, 0, 0, 1, shot},
        {"spent laser at frame 15", 400, 300, 15, 0, 0, 2, shot},
        {"laser at frame 14", 400, 300, 14, 0, 0, 1, 0},
        {"destroyed robot does not shoot", 400, 300, 15, 2, 0, 1, 0},
        {"explosion at frame 1", 400, 300, 1, 2, 0, 0, boom},
        {"explosion heard off screen", 2000, 300, 1, 2, 0, 0, boom},
        {"no explosion at frame 2", 400, 300, 2, 2, 0, 0, 0},
        {"explosion with the laser held", 400, 300, 1, 2, 3, 1, boom},
        {"footstep and shot together", 400, 300, 23, 0, 3, 1, step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceRobot(10, 0);
        ActorPart& lower = Play.ActorTable[2].lower;
        lower.x = c.x;
        lower.y = c.y;
        // The player 10 pixels off: every volume is 64.
        Play.ActorTable[0].lower.x = c.x + 10;
        Play.ActorTable[0].lower.y = c.y;
        lower.frame = c.frame;
        lower.state = c.state;
        lower.move = c.move;
        lower.laser = c.laser;
        EXPECT_EQ(LevelAfter(RobotEvents), c.level);
    }
}

TEST_F(EventsTest, PlayerEventConditions) {
    const int step = PlayerStepLevel * 40 / 64, shot = ShotLevel, out = WarpOutLevel, in = WarpInLevel, hit = HitLevel;
    const struct {
        const char* what;
        int frame, state, move, laser, exitState, fading;
        int level;
    } cases[] = {
        {"walking, frame 5", 5, 0, 1, 0, 0, 0, step},
        {"walking, frame 11", 11, 0, 4, 0, 0, 0, step},
        {"walking, frame 17", 17, 0, 7, 0, 0, 0, step},
        {"walking, frame 23", 23, 0, 2, 0, 0, 0, step},
        {"walking, frame 22", 22, 0, 2, 0, 0, 0, 0},
        {"standing", 5, 0, 0, 0, 0, 0, 0},
        {"turning on the spot", 5, 1, 3, 0, 0, 0, 0},
        {"beam struck", 1, 0, 0, 2, 0, 0, shot},
        {"still firing", 1, 0, 0, 1, 0, 0, 0},
        {"spent, later frame", 2, 0, 0, 2, 0, 0, 0},
        {"warp out", 1, 0, 0, 0, 2, 0, out},
        {"transporter just reached", 1, 0, 0, 0, 1, 0, 0},
        {"warp out, later frame", 2, 0, 0, 0, 2, 0, 0},
        {"warp in while fading", 2, 0, 0, 0, 0, 1, in},
        {"fading, frame 1", 1, 0, 0, 0, 0, 1, 0},
        {"not fading", 2, 0, 0, 0, 0, 0, 0},
        {"hit", 1, 2, 0, 0, 0, 0, hit},
        {"hit, later frame", 3, 2, 0, 0, 0, 0, 0},
        {"shot, warp out and hit together", 1, 2, 0, 2, 2, 0, shot + out + hit},
        {"step while the warp fades", 5, 0, 1, 0, 0, 1, step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ActorPart& lower = Play.ActorTable[0].lower;
        lower.x = 400;
        lower.y = 300;
        lower.frame = c.frame;
        lower.state = c.state;
        lower.move = c.move;
        lower.laser = c.laser;
        Play.ExitState = static_cast<uint8_t>(c.exitState);
        Play.WarpInFading = static_cast<uint8_t>(c.fading);
        EXPECT_EQ(LevelAfter(PlayerEvents), c.level);
    }
}

// The first idle of requests 0..30 is taken; when all of them are busy,
// request 31, busy or not, starts again from the beginning.
TEST_F(EventsTest, PlaySampleTakesTheFirstIdleRequestElseTheLast) {
    SoundShutdown();
    data.Write("sounds/short.wav", ConstantWav(1, 4410));  // 100 ms
    data.Write("sounds/long.wav", ConstantWav(1, 44100));  // 1 s
    OpenHeadlessLayer(2);
    const int shortSample = SoundLoadSample("sounds\\short.wav");
    const int longSample = SoundLoadSample("sounds\\long.wav");
    ASSERT_GE(shortSample, 0);
    ASSERT_GE(longSample, 0);
    for (int& slot : SoundSlots) slot = SoundCreateObject();
    auto busy = [](int slot) { return SoundObjectPlaying(SoundSlots[slot]); };

    PlaySample(shortSample, 64);  // t = 0: request 0
    for (int i = 1; i <= 30; ++i) PlaySample(longSample, 64);
    for (int i = 0; i <= 30; ++i) EXPECT_TRUE(busy(i)) << i;
    EXPECT_FALSE(busy(31));
    PlaySample(longSample, 64);  // all of 0..30 busy: 31
    EXPECT_TRUE(busy(31));

    SoundAdvanceVirtualClock(200);  // request 0 has ended
    EXPECT_FALSE(busy(0));
    PlaySample(longSample, 64);  // t = 0.2 s: request 0 again
    EXPECT_TRUE(busy(0));

    SoundAdvanceVirtualClock(300);
    PlaySample(longSample, 64);     // t = 0.5 s: 31 starts over
    SoundAdvanceVirtualClock(600);  // t = 1.1 s
    for (int i = 1; i <= 30; ++i) EXPECT_FALSE(busy(i)) << i;
    EXPECT_TRUE(busy(0));   // until 1.2 s
    EXPECT_TRUE(busy(31));  // until 1.5 s, not 1.0 s

    PlaySample(longSample, 64);  // the first idle: 1
    EXPECT_TRUE(busy(1));
    EXPECT_FALSE(busy(2));
}

// The player's events start in their fixed order: the shot, the warp out,
// then the death, so they take requests 0, 1 and 2 in that order. Samples of
// 10, 30 and 50 ms show which request holds which. (The clock moves in steps
// of whole mixer frames, so later tests start from a clean frame boundary.)
TEST_F(EventsTest, PlayerEventsStartInTheirOrder) {
    SoundShutdown();
    data.Write("sounds/shot3.wav", ConstantWav(ShotLevel, 441));
    data.Write("sounds/warpout5.wav", ConstantWav(WarpOutLevel, 3 * 441));
    data.Write("sounds/hitman5.wav", ConstantWav(HitLevel, 5 * 441));
    LoadSounds();
    ActorPart& lower = Play.ActorTable[0].lower;
    lower.frame = 1;
    lower.state = 2;
    lower.laser = 2;
    Play.ExitState = 2;
    Play.CurrentActor = 0;
    PlayPlayerSounds();
    auto busy = [](int slot) { return SoundObjectPlaying(SoundSlots[slot]); };
    EXPECT_TRUE(busy(0) && busy(1) && busy(2));
    EXPECT_FALSE(busy(3));
    SoundAdvanceVirtualClock(20);
    EXPECT_FALSE(busy(0));
    EXPECT_TRUE(busy(1));
    EXPECT_TRUE(busy(2));
    SoundAdvanceVirtualClock(20);
    EXPECT_FALSE(busy(1));
    EXPECT_TRUE(busy(2));
    SoundAdvanceVirtualClock(20);
    EXPECT_FALSE(busy(2));
}
