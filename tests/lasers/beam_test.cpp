// The tracer: the points it visits, where it stops, what it draws on the
// page (barrel, aiming line, firing beam, blast) and the movement probe.
#include <algorithm>

#include "lasers_fixture.h"
#include "world/play.h"

namespace {

using namespace lasertest;

// Each beam image becomes a one-pixel block of its own palette index, with a
// colour of its own, so the page shows which image went where.
SpriteBlock* OnePixel(uint8_t index) {
    SpriteBlock* b = NewBlock(1, 1);
    if (b != nullptr) b->pixels[0] = index;
    return b;
}

void SetEntry(int i, int r, int g, int b) {
    GamePalette[i][0] = static_cast<uint8_t>(r);
    GamePalette[i][1] = static_cast<uint8_t>(g);
    GamePalette[i][2] = static_cast<uint8_t>(b);
}

uint16_t ColourOf(int entry) { return PaletteColour(GamePalette[entry]); }

constexpr int BlastIndex = 120;  // blast frame k uses entry 120 + k

struct TraceTest : LaserTest {
    void SetUp() override {
        LaserTest::SetUp();
        SetEntry(27, 63, 0, 0);     // red aiming line
        SetEntry(1, 63, 63, 63);    // white beam
        SetEntry(55, 0, 63, 0);     // green edges
        SetEntry(110, 40, 20, 10);  // the player's barrel colours
        SetEntry(111, 10, 40, 20);
        SetEntry(180, 20, 20, 50);  // a robot's barrel colours
        SetEntry(179, 50, 20, 20);
        SetEntry(202, 0, 0, 0);  // rewritten by every trace
        SetEntry(203, 0, 0, 0);
        for (int k = 0; k < 9; ++k) SetEntry(BlastIndex + k, 30, 6 * k + 6, 63);
        // Blocks are never freed; make each one once per run.
        static SpriteBlock* const red = OnePixel(27);
        static SpriteBlock* const white = OnePixel(1);
        static SpriteBlock* const green = OnePixel(55);
        static SpriteBlock* const barrelCentre = OnePixel(202);
        static SpriteBlock* const barrelEdge = OnePixel(203);
        static SpriteBlock* blasts[9];
        for (int k = 0; k < 9; ++k)
            if (blasts[k] == nullptr) blasts[k] = OnePixel(static_cast<uint8_t>(BlastIndex + k));
        BeamRedImage = red;
        BeamWhiteImage = white;
        BeamGreenImage = green;
        BarrelCentreImage = barrelCentre;
        BarrelEdgeImage = barrelEdge;
        std::copy(std::begin(blasts), std::end(blasts), BlastFrames);
        DrawPage(1);
        std::fill(PagePixels(1), PagePixels(1) + PageWidth * PageHeight, uint16_t{0});
    }

    // The shooter stands with its centre at (300, 300). With the camera at
    // (140, 200) a world point (wx, wy) of its beam lands on screen at
    // (wx + 20, wy - 140).
    ActorPart& Shooter(int index) {
        Play.CurrentActor = static_cast<int8_t>(index);
        if (index != 0) PlayerFarAway();
        Play.CameraX = 140;
        Play.CameraY = 200;
        return PlaceActor(index, 300, 300);
    }
    static uint16_t Screen(int sx, int sy) { return PagePixels(1)[sy * PageWidth + sx]; }
    static uint16_t World(int wx, int wy) { return Screen(wx + 20, wy - 140); }
    static int LitPixels() {
        return static_cast<int>(
            std::count_if(PagePixels(1), PagePixels(1) + PageWidth * PageHeight, [](uint16_t p) { return p != 0; }));
    }
};

#define REQUIRE_KIT() \
    if (BeamRedImage == nullptr) GTEST_SKIP() << "NewBlock not available"

// An aiming line east along row 305 towards a solid block in column 16
// (x 320..339). Its point (319, 305) already feels the block, so the first
// pass makes 19 moves; the second pass makes 19 more, untested, so the line
// runs on through the block to x = 337. Iterations 5..15 draw the barrel,
// the later ones the red line; the end point (338, 305) is not drawn.
TEST_F(TraceTest, AimingLineEastWithBarrel) {
    REQUIRE_KIT();
    Shooter(0);
    Play.BarrelWindow = {5, 15};
    SetCell(16, 15, SolidBlock);
    ActorPart& beyond = PlaceActor(3, 330, 300);  // only the second pass reaches it
    const int32_t n = TraceBeam(BeamDrawMode, 2000, 300, 305, 0);
    EXPECT_EQ(n, 19);
    EXPECT_EQ(Play.SelectedObject, 5);
    EXPECT_EQ(beyond.state, 0);
    for (int i = 0; i <= 38; ++i) {
        SCOPED_TRACE(i);
        const int x = 300 + i;
        if (i >= 5 && i <= 15) {
            EXPECT_EQ(World(x, 305), ColourOf(110));
            EXPECT_EQ(World(x, 304), ColourOf(111));
            EXPECT_EQ(World(x, 306), ColourOf(111));
        } else if (i > 15 && i < 38) {
            EXPECT_EQ(World(x, 305), ColourOf(27));
            EXPECT_EQ(World(x, 304), 0);
            EXPECT_EQ(World(x, 306), 0);
        } else {
            EXPECT_EQ(World(x, 305), 0);
        }
    }
    EXPECT_EQ(LitPixels(), 11 * 3 + 22);
    EXPECT_EQ(GamePalette[202][0], 40);
    EXPECT_EQ(GamePalette[203][1], 40);
}

// A robot in the last frames of its shot, firing south-east: every step is
// diagonal, the edges are the pixel below, the one to the right and the one
// above the point, the line is white with green edges, and blast frame
// 20 - 16 = 4 is drawn 32 pixels up and left of the end point.
TEST_F(TraceTest, RobotFiringBeamSouthEast) {
    REQUIRE_KIT();
    ActorPart& robot = Shooter(2);
    robot.laser = 1;
    robot.frame = 20;
    Play.BarrelWindow = {7, 13};
    SetCell(17, 17, SolidBlock);  // x, y 340..359: (339, 339) already stops
    const int32_t n = TraceBeam(BeamDrawMode, 2000, 300, 300, 45);
    EXPECT_EQ(n, 78);           // 39 diagonal steps of 2 moves
    EXPECT_EQ(robot.laser, 1);  // walls do not touch a robot's shot
    // End point (378, 378): screen (398, 238); the blast pixel at (366, 206)
    // is the world point (346, 346), on the line itself.
    EXPECT_EQ(Screen(366, 206), ColourOf(BlastIndex + 4));
    for (int i = 0; i <= 78; ++i) {
        SCOPED_TRACE(i);
        const int x = 300 + i, y = 300 + i;
        if (i < 7 || i == 78) {
            EXPECT_EQ(World(x, y), 0);
            EXPECT_EQ(World(x, y + 1), 0);
        } else if (i <= 13) {
            EXPECT_EQ(World(x, y), ColourOf(180));
            EXPECT_EQ(World(x, y + 1), ColourOf(179));
        } else {
            if (i != 46) {
                EXPECT_EQ(World(x, y), ColourOf(1));
            }
            EXPECT_EQ(World(x, y + 1), ColourOf(55));
            EXPECT_EQ(World(x + 1, y), ColourOf(55));
            EXPECT_EQ(World(x, y - 1), ColourOf(55));
        }
    }
    // Points 7..77, their lower edges, and the right/upper edges 6..77.
    EXPECT_EQ(LitPixels(), 71 + 71 + 72);
}

// The player in the frame after its shot (laser 2, frame 1): no barrel, a
// white line with green edges from the barrel window on, blast frame 1.
TEST_F(TraceTest, PlayersBeamTheFrameAfterTheShot) {
    REQUIRE_KIT();
    ActorPart& player = Shooter(0);
    player.laser = 2;
    player.frame = 1;
    Play.BarrelWindow = {5, 15};
    SetCell(16, 15, SolidBlock);
    TraceBeam(BeamDrawMode, 2000, 300, 305, 0);
    EXPECT_EQ(player.laser, 2);
    for (int i = 0; i < 38; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(World(300 + i, 305), i > 15 ? ColourOf(1) : 0);
        EXPECT_EQ(World(300 + i, 304), i > 15 ? ColourOf(55) : 0);
        EXPECT_EQ(World(300 + i, 306), i > 15 ? ColourOf(55) : 0);
    }
    EXPECT_EQ(World(338 - 32, 305 - 32), ColourOf(BlastIndex + 1));
    EXPECT_EQ(LitPixels(), 22 * 3 + 1);
}

// 24 frames after a shot (laser 2, frame 0 again): a red line without a
// barrel; its stop makes the laser ready, so no blast is drawn.
TEST_F(TraceTest, CooledDownShotDrawsNoBarrelAndNoBlast) {
    REQUIRE_KIT();
    ActorPart& player = Shooter(0);
    player.laser = 2;
    player.frame = 0;
    Play.BarrelWindow = {5, 15};
    SetCell(16, 15, SolidBlock);
    TraceBeam(BeamDrawMode, 2000, 300, 305, 0);
    EXPECT_EQ(player.laser, 0);
    for (int i = 0; i < 38; ++i) EXPECT_EQ(World(300 + i, 305), i > 15 ? ColourOf(27) : 0) << i;
    EXPECT_EQ(LitPixels(), 22);
}

// A shot fired against a wall it already touches: one iteration of each pass
// (one move east, or one diagonal step of two moves south-east), the shot is
// spent at once, and blast frame 0 marks the end point two steps out.
TEST_F(TraceTest, FirstPointAlreadyStopped) {
    REQUIRE_KIT();
    struct Case {
        int angle, x, y;
        int32_t n;
        int endX, endY;
    } const cases[] = {
        {0, 318, 305, 1, 320, 305},
        {45, 338, 338, 2, 340, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        ActorPart& player = Shooter(0);
        player.laser = 1;
        Play.BarrelWindow = {5, 15};
        SetCell(16, 15, SolidBlock);
        SetCell(17, 17, SolidBlock);
        EXPECT_EQ(TraceBeam(BeamDrawMode, 2000, c.x, c.y, c.angle), c.n);
        EXPECT_EQ(player.laser, 2);
        EXPECT_EQ(player.frame, 0);
        EXPECT_EQ(World(c.endX - 32, c.endY - 32), ColourOf(BlastIndex));
        EXPECT_EQ(LitPixels(), 1);
    }
}

// Between the axes the stepper starts with its error term at the diagonal
// increment, 2 minor - 2 major, so the first diagonal step comes late. At
// 26 degrees (64960, 31683): err -66554, then -3188, 60178 (diagonal),
// -6376, 56990 (diagonal), ... The same pattern in the south-south-west
// octant (116 degrees, (-6400, 13121)) and the east-north-east one (334).
TEST_F(TraceTest, LineStepperBetweenTheAxes) {
    REQUIRE_KIT();
    struct Case {
        int angle, majorX, majorY, minorX, minorY;
    } const cases[] = {
        {26, 1, 0, 0, 1},
        {116, 0, 1, -1, 0},
        {334, 1, 0, 0, -1},
    };
    const int minorSteps[8] = {0, 0, 0, 1, 1, 2, 2, 3};  // after k major steps
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        Shooter(0);
        Play.BarrelWindow = {0, -1};
        TraceBeam(BeamDrawMode, 2000, 300, 305, c.angle);
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(k);
            const int m = minorSteps[k];
            EXPECT_EQ(World(300 + k * c.majorX + m * c.minorX, 305 + k * c.majorY + m * c.minorY), ColourOf(27));
        }
        // A stepper that started half-way would have stepped aside at once.
        EXPECT_EQ(World(300 + 2 * c.majorX + c.minorX, 305 + 2 * c.majorY + c.minorY), 0);
    }
}

// The second pass starts its stepper afresh (err back at 2 minor - 2 major)
// from where the first pass stopped. At 26 degrees the first three
// iterations step east, east, then east and south (n = 4), where a robot's
// box stops the aiming line. The second pass then makes 4 moves again with
// the pattern restarted: east, east, east and south; a stepper that carried
// its error term over would have stepped south at the second of them.
TEST_F(TraceTest, SecondPassRestartsTheStepper) {
    REQUIRE_KIT();
    struct Case {
        int angle, majorX, majorY, minorX, minorY;
        int targetX, targetY;  // the robot's centre: its box holds the third point only
    } const cases[] = {
        {26, 1, 0, 0, 1, 405, 351},    // third point (403, 351), box x 403..411
        {334, 1, 0, 0, -1, 405, 349},  // third point (403, 349)
        {116, 0, 1, -1, 0, 401, 358},  // third point (399, 353), box y 353..368
    };
    // After iteration k of the first pass (k = 0..2), and of the second pass
    // (k = 3..5), counted in major and minor steps from the start.
    const int major[6] = {0, 1, 2, 3, 4, 5};
    const int minor[6] = {0, 0, 0, 1, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        Shooter(0);
        Play.BarrelWindow = {0, -1};
        ActorPart& target = PlaceActor(3, c.targetX, c.targetY);
        const int x0 = 400, y0 = 350;
        TraceBeam(BeamDrawMode, 2000, x0, y0, c.angle);
        EXPECT_EQ(target.state, 0);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const int x = x0 + major[k] * c.majorX + minor[k] * c.minorX;
            const int y = y0 + major[k] * c.majorY + minor[k] * c.minorY;
            EXPECT_EQ(World(x, y), ColourOf(27));
        }
        // The point a carried-over error term would have reached instead.
        EXPECT_EQ(World(x0 + 5 * c.majorX + 2 * c.minorX, y0 + 5 * c.majorY + 2 * c.minorY), 0);
        EXPECT_EQ(LitPixels(), 6);
    }
}

// Which shooters show a barrel and a blast. The barrel shows for a robot
// always, for the player while its laser is ready or late in a shot (frame
// above 8); the blast for a robot in frames 16..23 of its shot (frames
// 0..7), for the player in frames 0..8 of its shot. Both read the shooter as
// it is when they are drawn: a shot that a wall spends (laser 2, frame 0)
// ends with blast frame 0. The line east meets a solid block as in
// AimingLineEastWithBarrel; the end point is (338, 305).
TEST_F(TraceTest, BarrelAndBlastByShooterAndFrame) {
    REQUIRE_KIT();
    struct Case {
        int shooter, laser, frame;
        bool barrel;
        int blast;  // -1: none
    } const cases[] = {
        {0, 0, 5, true, -1},  {0, 2, 8, false, 8}, {0, 2, 9, true, -1}, {0, 1, 3, false, 0}, {0, 2, 5, false, 5},
        {2, 1, 15, true, -1}, {2, 1, 16, true, 0}, {2, 1, 23, true, 7}, {1, 2, 20, true, 4}, {2, 0, 20, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shooter << " laser " << c.laser << " frame " << c.frame);
        SetUp();
        ActorPart& s = Shooter(c.shooter);
        s.laser = c.laser;
        s.frame = c.frame;
        Play.BarrelWindow = {5, 15};
        SetCell(16, 15, SolidBlock);
        TraceBeam(BeamDrawMode, 2000, 300, 305, 0);
        const int barrelColour = c.shooter == 0 ? 110 : 180;
        EXPECT_EQ(World(305, 305), c.barrel ? ColourOf(barrelColour) : 0);
        EXPECT_EQ(World(315, 305), c.barrel ? ColourOf(barrelColour) : 0);
        EXPECT_EQ(World(338 - 32, 305 - 32), c.blast >= 0 ? ColourOf(BlastIndex + c.blast) : 0);
    }
}

// The blast is drawn only when the end point's screen position lies strictly
// inside 42 < sx < 588, 42 < sy < 358. An angle outside the circle puts the
// end point at the start point, which lands on screen at (x + 20, y - 140).
TEST_F(TraceTest, BlastBoundsAreStrict) {
    REQUIRE_KIT();
    struct Case {
        int sx, sy;
        bool drawn;
    } const cases[] = {
        {43, 200, true}, {42, 200, false}, {587, 200, true}, {588, 200, false},
        {300, 43, true}, {300, 42, false}, {300, 357, true}, {300, 358, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
        SetUp();
        ActorPart& player = Shooter(0);
        player.laser = 1;
        player.frame = 0;
        TraceBeam(BeamDrawMode, 2000, c.sx - 20, c.sy + 140, 360);
        EXPECT_EQ(Screen(c.sx - 32, c.sy - 32), c.drawn ? ColourOf(BlastIndex) : 0);
        EXPECT_EQ(LitPixels(), c.drawn ? 1 : 0);
    }
}

// The green edges around a firing beam's point: after a straight step the
// two neighbours across the direction of travel, after a diagonal step the
// neighbour ahead on the major axis and both neighbours on the minor axis.
// A robot target right at the first point ends the first pass after one
// iteration; the second pass draws that point with its edges (the start
// point, drawn with its edges all on itself, ends green too).
TEST_F(TraceTest, BeamEdgesInEveryOctant) {
    REQUIRE_KIT();
    for (int angle : {20, 70, 110, 160, 200, 250, 290, 340, 45, 135, 225, 315}) {
        SCOPED_TRACE(angle);
        SetUp();
        ActorPart& robot = Shooter(2);
        robot.laser = 1;
        robot.frame = 16;  // firing, but not yet destroying robots
        Play.BarrelWindow = {0, -1};
        const bool xMajor = angle <= 45 || (angle >= 136 && angle <= 225) || angle >= 316;
        const int sx = (angle < 90 || angle > 270) ? 1 : -1;
        const int sy = angle < 180 ? 1 : -1;
        const int majorX = xMajor ? sx : 0, majorY = xMajor ? 0 : sy;
        const int minorX = xMajor ? 0 : sx, minorY = xMajor ? sy : 0;
        const bool diagonal = angle % 90 == 45;
        const int x0 = 400, y0 = 350;
        const int x1 = x0 + majorX + (diagonal ? minorX : 0);
        const int y1 = y0 + majorY + (diagonal ? minorY : 0);
        ActorPart& target = PlaceActor(3, x1 + 1, y1 + 2);
        EXPECT_EQ(TraceBeam(BeamDrawMode, 2000, x0, y0, angle), diagonal ? 2 : 1);
        EXPECT_EQ(target.state, 0);
        EXPECT_EQ(World(x0, y0), ColourOf(55));
        EXPECT_EQ(World(x1, y1), ColourOf(1));
        if (diagonal) {
            EXPECT_EQ(World(x1 + majorX, y1 + majorY), ColourOf(55));
            EXPECT_EQ(World(x1 + minorX, y1 + minorY), ColourOf(55));
            EXPECT_EQ(World(x1 - minorX, y1 - minorY), ColourOf(55));
        } else {
            const int acrossX = xMajor ? 0 : 1, acrossY = xMajor ? 1 : 0;
            EXPECT_EQ(World(x1 + acrossX, y1 + acrossY), ColourOf(55));
            EXPECT_EQ(World(x1 - acrossX, y1 - acrossY), ColourOf(55));
        }
        const int x2 = x1 + (x1 - x0), y2 = y1 + (y1 - y0);
        EXPECT_EQ(World(x2 - 32, y2 - 32), ColourOf(BlastIndex));
        EXPECT_EQ(LitPixels(), diagonal ? 6 : 5);
    }
}

// The diagonal-step edges in the four octants whose first step is always
// straight: just past 45, 135, 225 and 315 degrees the second step is the
// first diagonal one. With M the major and m the minor unit step, a firing
// robot's beam from P0 stops at P2 = P0 + 2M + m (a robot's box holds it but
// not P1 = P0 + M); the second pass restarts the stepper and draws P2 with
// its diagonal edges P2 + M, P2 + m, P2 - m, then P3 = P2 + M with its
// straight edges P3 + m, P3 - m, and ends at P4 = P3 + M + m. P3 covers the
// edge ahead of P2 in white; the minor-side edges stay green.
TEST_F(TraceTest, DiagonalEdgesPastTheDiagonals) {
    REQUIRE_KIT();
    struct Case {
        int angle, majorX, majorY, minorX, minorY;
        int targetX, targetY;  // robot centre relative to P0
    } const cases[] = {
        {46, 0, 1, 1, 0, 3, 7},        // box from y + 2 down
        {136, -1, 0, 0, 1, -8, 1},     // box up to x - 2
        {226, 0, -1, -1, 0, -1, -12},  // box up to y - 2
        {316, 1, 0, 0, -1, 4, -1},     // box from x + 2 on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        ActorPart& robot = Shooter(2);
        robot.laser = 1;
        robot.frame = 16;
        Play.BarrelWindow = {0, -1};
        const int x0 = 400, y0 = 350;
        ActorPart& target = PlaceActor(3, x0 + c.targetX, y0 + c.targetY);
        TraceBeam(BeamDrawMode, 2000, x0, y0, c.angle);
        EXPECT_EQ(target.state, 0);
        // The point k major and j minor steps from P0.
        auto at = [&](int k, int j) {
            return World(x0 + k * c.majorX + j * c.minorX, y0 + k * c.majorY + j * c.minorY);
        };
        const uint16_t white = ColourOf(1), green = ColourOf(55);
        EXPECT_EQ(at(0, 0), green);  // the start point, its edges on itself
        EXPECT_EQ(at(1, 0), white);  // P1
        EXPECT_EQ(at(1, 1), green);
        EXPECT_EQ(at(1, -1), green);
        EXPECT_EQ(at(2, 1), white);  // P2
        EXPECT_EQ(at(2, 2), green);  // its diagonal edges on the minor axis
        EXPECT_EQ(at(2, 0), green);
        EXPECT_EQ(at(3, 1), white);  // P3, over P2's edge ahead
        EXPECT_EQ(at(3, 2), green);
        EXPECT_EQ(at(3, 0), green);
        EXPECT_EQ(at(4, 2), 0);  // P4, the end point, is not drawn
        // Blast frame 0, 32 pixels up and left of P4.
        EXPECT_EQ(World(x0 + 4 * c.majorX + 2 * c.minorX - 32, y0 + 4 * c.majorY + 2 * c.minorY - 32),
                  ColourOf(BlastIndex));
        EXPECT_EQ(LitPixels(), 11);
    }
}

// The tuned entries matter: 212 and 304 degrees drawn with the sign-mirrors
// of 32 and 56 instead (one unit of dy apart) follow the same pixels for a
// long way (about 930 and 250 steps along the major axis) and then take a
// diagonal step at a different place.
TEST_F(TraceTest, TunedEntriesChangeTheFarPath) {
    REQUIRE_KIT();
    struct Case {
        int angle, mirrorOf, x, y, cameraX;  // camera y 200: screen row = wy - 140
        int sameFromRow, sameToRow;          // screen rows drawn alike by both
    } const cases[] = {
        {304, 56, 400, 520, 140, 280, 380},   // the first 100 steps north
        {212, 32, 1250, 780, 140, 110, 389},  // steps ~400..~850 west
    };
    static uint16_t tuned[PageWidth * PageHeight];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        Shooter(0);
        Play.CameraX = c.cameraX;
        Play.BarrelWindow = {0, -1};
        TraceBeam(BeamDrawMode, 2000, c.x, c.y, c.angle);
        std::copy(PagePixels(1), PagePixels(1) + PageWidth * PageHeight, tuned);
        SetUp();
        Shooter(0);
        Play.CameraX = c.cameraX;
        Play.BarrelWindow = {0, -1};
        const Direction base = DirectionTable[c.mirrorOf];
        DirectionTable[c.angle] = {c.angle < 270 ? -base.dx : base.dx, -base.dy};
        TraceBeam(BeamDrawMode, 2000, c.x, c.y, c.angle);
        BuildDirectionTable();
        const uint16_t* mirrored = PagePixels(1);
        int lit = 0, differing = 0, differingInSame = 0;
        for (int row = 0; row < PageHeight; ++row) {
            for (int col = 0; col < PageWidth; ++col) {
                const int k = row * PageWidth + col;
                lit += tuned[k] != 0;
                if (tuned[k] == mirrored[k]) continue;
                ++differing;
                differingInSame += row >= c.sameFromRow && row <= c.sameToRow;
            }
        }
        EXPECT_GT(lit, 200);
        EXPECT_GT(differing, 0);
        EXPECT_EQ(differingInSame, 0);
    }
}

// Pixels are drawn only strictly inside 10 < sx < 620, 10 < sy < 390.
TEST_F(TraceTest, ScreenBoundsAreStrict) {
    REQUIRE_KIT();
    struct Case {
        int angle, x, y, column, row, cameraX, cameraY;
        int lastDrawnX, lastDrawnY, firstSkippedX, firstSkippedY;
    } const cases[] = {
        // west: sx = wx - 280; the line reaches wx 141, drawn down to wx 291
        {180, 300, 305, 10, 15, 290, 200, 11, 165, 10, 165},
        // north: sy = wy - 280
        {270, 305, 300, 15, 10, 140, 270, 325, 11, 325, 10},
        // east: sx = wx + 310
        {0, 300, 305, 16, 15, -5, 200, 619, 165, 620, 165},
        // south: sy = wy + 80
        {90, 305, 300, 15, 16, 140, 90, 325, 389, 325, 390},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        Shooter(0);
        Play.CameraX = c.cameraX;
        Play.CameraY = c.cameraY;
        Play.BarrelWindow = {0, -1};
        SetCell(c.column, c.row, SolidBlock);
        TraceBeam(BeamDrawMode, 2000, c.x, c.y, c.angle);
        EXPECT_EQ(Screen(c.lastDrawnX, c.lastDrawnY), ColourOf(27));
        EXPECT_EQ(Screen(c.firstSkippedX, c.firstSkippedY), 0);
        EXPECT_EQ(LitPixels(), 10);
    }
}

TEST_F(TraceTest, ProbesNeverDraw) {
    REQUIRE_KIT();
    Shooter(0);
    Play.BarrelWindow = {0, 15};
    EXPECT_EQ(TraceBeam(BeamProbeMode, 6, 300, 305, 0), 6);
    EXPECT_FALSE(ProbeBlocked());
    EXPECT_EQ(LitPixels(), 0);
}

// Not even a firing robot's probe, whose drawn trace would show the barrel,
// the white line with green edges and a blast.
TEST_F(TraceTest, FiringShootersProbesNeverDraw) {
    REQUIRE_KIT();
    ActorPart& robot = Shooter(2);
    robot.laser = 1;
    robot.frame = 20;
    Play.BarrelWindow = {0, 2};
    EXPECT_EQ(TraceBeam(BeamProbeMode, 6, 300, 305, 0), 6);
    EXPECT_FALSE(ProbeBlocked());
    EXPECT_EQ(LitPixels(), 0);
    // The same shooter's drawn trace does all of it.
    TraceBeam(BeamDrawMode, 2000, 300, 305, 0);
    EXPECT_EQ(World(301, 305), ColourOf(180));
    EXPECT_EQ(World(310, 305), ColourOf(1));
    EXPECT_EQ(World(310, 306), ColourOf(55));
}

// An angle outside 0..359 traces nothing and tests nothing; only the blast
// is drawn, at the start point.
TEST_F(TraceTest, AngleOutsideTheCircle) {
    REQUIRE_KIT();
    for (int angle : {360, -1, 1000}) {
        SCOPED_TRACE(angle);
        SetUp();
        ActorPart& player = Shooter(0);
        player.laser = 1;
        Play.BarrelWindow = {0, 15};
        ActorPart& robot = PlaceActor(3, 302, 305);
        EXPECT_EQ(TraceBeam(BeamDrawMode, 2000, 300, 305, angle), 0);
        EXPECT_EQ(robot.state, 0);
        EXPECT_EQ(player.laser, 1);
        EXPECT_EQ(World(300 - 32, 305 - 32), ColourOf(BlastIndex));
        EXPECT_EQ(LitPixels(), 1);
    }
}

// Tests that need no page.
struct TracerLogic : LaserTest {};

TEST_F(TracerLogic, ShooterColoursAndBeamCentreImage) {
    static SpriteBlock red, white;
    BeamRedImage = &red;
    BeamWhiteImage = &white;
    for (int i = 0; i < 256; ++i) SetEntry(i, i % 64, (i * 7) % 64, (i * 13) % 64);
    struct Case {
        int shooter, laser, frame;
        bool white;
    } const cases[] = {
        {0, 2, 1, true},  {0, 1, 0, false},  {0, 0, 1, false},  {0, 1, 2, false}, {2, 1, 16, true},
        {2, 1, 23, true}, {2, 1, 15, false}, {2, 0, 20, false}, {1, 1, 16, true}, {1, 0, 0, false},
    };
    for (uint8_t mode : {BeamDrawMode, BeamProbeMode}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.shooter << " " << c.laser << " " << c.frame);
            ClearWorld();
            PlayerFarAway();
            ActorPart& s = PlaceActor(c.shooter, 300, 300);
            Play.CurrentActor = static_cast<int8_t>(c.shooter);
            s.laser = c.laser;
            s.frame = c.frame;
            SetEntry(202, 0, 0, 0);
            SetEntry(203, 0, 0, 0);
            TraceBeam(mode, mode == BeamDrawMode ? 2000 : 6, 300, 305, 0);
            EXPECT_EQ(BeamCentreImage, c.white ? &white : &red);
            const int centre = c.shooter == 0 ? 110 : 180;
            const int edge = c.shooter == 0 ? 111 : 179;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(GamePalette[202][k], GamePalette[centre][k]);
                EXPECT_EQ(GamePalette[203][k], GamePalette[edge][k]);
            }
        }
    }
}

// Probes: a robot target placed so that the k-th point of the beam is the
// first inside its box. Straight east every point is one move; at 45 degrees
// every point is two moves, and the probe gives up after three.
TEST_F(TracerLogic, ProbeMovesStraightAndDiagonal) {
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        ClearWorld();
        PlayerFarAway();
        Play.CurrentActor = 2;
        PlaceActor(2, 300, 300);
        // Box of robot 3: cx - 3 < bx < cx + 7, cy - 6 < by < cy + 11.
        PlaceActor(3, 400 + k + 2, 400);
        EXPECT_EQ(TraceBeam(BeamProbeMode, 6, 400, 400, 0), std::min(k, 6));
        PlaceActor(3, 400 + k + 2, 400 + k + 5);
        EXPECT_EQ(TraceBeam(BeamProbeMode, 6, 400, 400, 45), std::min(2 * k, 6));
        // The row below is never entered at 0 degrees: a box that starts
        // one row under the beam is not hit.
        PlaceActor(3, 400 + k + 2, 406);
        EXPECT_EQ(TraceBeam(BeamProbeMode, 6, 400, 400, 0), 6);
    }
}

// The same at all eight probe angles: a beam along an axis moves one pixel
// per move, along a diagonal two moves per pixel, and in every octant both
// coordinates move the way the angle points.
TEST_F(TracerLogic, ProbeDirections) {
    struct Case {
        int angle, ux, uy;
    } const cases[] = {
        {0, 1, 0}, {45, 1, 1}, {90, 0, 1}, {135, -1, 1}, {180, -1, 0}, {225, -1, -1}, {270, 0, -1}, {315, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ClearWorld();
        PlayerFarAway();
        Play.CurrentActor = 2;
        PlaceActor(2, 100, 100);
        // A robot box (9 wide, 16 high, spanning bx0..bx0 + 8, by0..by0 + 15)
        // that holds the beam's second point but not its first.
        const int px = 400 + 2 * c.ux, py = 400 + 2 * c.uy;
        const int bx0 = c.ux > 0 ? px : c.ux < 0 ? px - 8 : px - 4;
        const int by0 = c.uy > 0 ? py : c.uy < 0 ? py - 15 : py - 7;
        PlaceActor(3, bx0 + 2, by0 + 5);
        const bool diagonal = c.ux != 0 && c.uy != 0;
        EXPECT_EQ(TraceBeam(BeamProbeMode, 6, 400, 400, c.angle), diagonal ? 4 : 2);
    }
}

// A beam that meets nothing is cut off after 2000 moves (2001 when the last
// step is diagonal); the second pass makes as many again, and a shot that
// struck nothing is not spent.
TEST_F(TracerLogic, BeamMeetingNothing) {
    ActorPart& player = PlaceActor(0, 300, 300);
    player.laser = 1;
    Play.CurrentActor = 0;
    // At 30 degrees 2000 moves are about 1268 pixels east and 732 south: from
    // (5, 30) the beam stays inside the open 64 x 40 grid.
    const int32_t n = TraceBeam(BeamDrawMode, 2000, 5, 30, 30);
    EXPECT_GE(n, 2000);
    EXPECT_LE(n, 2002);
    EXPECT_EQ(player.laser, 1);
    EXPECT_EQ(Play.SelectedObject, 0);
    // With a wall at the far end it would have struck.
    SetCell(63, 37, SolidBlock);
    SetCell(63, 38, SolidBlock);
    SetCell(62, 37, SolidBlock);
    SetCell(62, 38, SolidBlock);
    TraceBeam(BeamDrawMode, 2000, 5, 30, 30);
    EXPECT_EQ(player.laser, 2);
    EXPECT_EQ(Play.SelectedObject, 5);
}

// ProbeBlocked starts at (lower.x + 25, lower.y + 19): a solid block whose
// west side is 6 pixels east of that point stops the east probe at its
// fifth move (blocked); one pixel further west the stop comes at the sixth
// move, which is not a block.
TEST_F(TracerLogic, ProbeBlockedBoundary) {
    PlayerFarAway();
    Play.CurrentActor = 2;
    SetCell(20, 15, SolidBlock);  // x 400..419, y 300..319
    ActorPart& robot = PlaceActor(2, 0, 0);
    robot.y = 310 - 19;
    robot.x = 394 - 25;
    EXPECT_TRUE(ProbeBlocked());
    robot.x = 393 - 25;
    EXPECT_FALSE(ProbeBlocked());
    // North of the block, the probe at 90 degrees: within five moves blocks.
    robot.x = 410 - 25;
    robot.y = 294 - 19;
    EXPECT_TRUE(ProbeBlocked());
    robot.y = 293 - 19;
    EXPECT_FALSE(ProbeBlocked());
}

// The probes run in the order 0, 45, ..., 315 and stop at the first block:
// a wall to the east keeps the probe from ever reaching the player to the
// west, whose touch would have made the robot open fire.
TEST_F(TracerLogic, ProbeBlockedStopsAtTheFirstBlockedDirection) {
    Play.CurrentActor = 2;
    ActorPart& robot = PlaceActor(2, 0, 0);
    robot.x = 394 - 25;
    robot.y = 310 - 19;
    PlaceActor(0, 385, 310);  // the west probe's second point is in its box
    SetCell(20, 15, SolidBlock);
    EXPECT_TRUE(ProbeBlocked());
    EXPECT_EQ(robot.laser, 0);
    SetCell(20, 15, Empty);
    EXPECT_TRUE(ProbeBlocked());
    EXPECT_EQ(robot.laser, 1);
    EXPECT_EQ(robot.frame, -1);
}

}  // namespace
