// The camera, the draw order and the world drawing: which pictures an actor
// shows, which passes draw it around the walls, and where everything lands.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

namespace {

// Palette indices of the test pictures; each gets its own colour.
enum : uint8_t {
    NorthColour = 20,
    SideColour = 21,
    TransporterColour = 22,
    ActorColour = 30,
    BodyColour = 31,
    SouthBase = 40
};

// Images are never freed; the list keeps the test's ones reachable.
// (Never destroyed, so it outlasts the leak check at exit.)
std::vector<SpriteBlock*>& MadeImages = *new std::vector<SpriteBlock*>;

SpriteBlock* Filled(int width, int height, uint8_t index) {
    SpriteBlock* block = NewBlock(width, height);
    MadeImages.push_back(block);
    std::memset(block->pixels, index, static_cast<std::size_t>(width) * height);
    return block;
}

uint16_t Colour(uint8_t index) { return PaletteColour(GamePalette[index]); }
uint16_t PixelAt(int x, int y) { return PagePixels(1)[y * PageWidth + x]; }

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillLegFrameTable();
        for (int i = 1; i < 256; ++i) {
            GamePalette[i][0] = static_cast<uint8_t>(i % 64);
            GamePalette[i][1] = static_cast<uint8_t>((i * 7) % 64);
            GamePalette[i][2] = static_cast<uint8_t>(1 + (i * 13) % 63);
        }
        // Distinct one-pixel pictures for every figure slot, so a test can
        // tell by pointer which one was chosen.
        for (auto& row : PlayerLegs)
            for (auto& b : row) b = Filled(1, 1, ActorColour);
        for (auto& row : RobotLegs)
            for (auto& b : row) b = Filled(1, 1, ActorColour);
        for (auto& row : PlayerBody)
            for (auto& b : row) b = Filled(1, 1, BodyColour);
        for (auto& row : PlayerBodyFiring)
            for (auto& b : row) b = Filled(1, 1, BodyColour);
        for (auto& b : RobotBody) b = Filled(1, 1, BodyColour);
        for (int i = 0; i < 16; ++i) {
            PlayerWreckLegs[i] = Filled(1, 1, ActorColour);
            PlayerWreckBody[i] = Filled(1, 1, BodyColour);
            RobotWreckLegs[i] = Filled(1, 1, ActorColour);
            RobotWreckBody[i] = Filled(1, 1, BodyColour);
        }
        WallImageNorth = Filled(42, 62, NorthColour);
        WallImageEast = Filled(22, 82, SideColour);
        WallImageWest = Filled(22, 82, SideColour);
        TransporterImage = Filled(42, 82, TransporterColour);
        for (int slot = 0; slot < 10; ++slot)
            WallImageSouth[slot] = Filled(42, 62, static_cast<uint8_t>(SouthBase + slot));
        std::memset(Play.MapGrid, 0, sizeof Play.MapGrid);
        std::memset(Play.ActorTable, 0, sizeof Play.ActorTable);
        Play.ActorCount = 1;
        Play.EditMode = 0;
        Play.ExitState = 0;
        Play.SelectedObject = 0;
        Play.SelectedLowerImage = Play.SelectedUpperImage = nullptr;
        DrawPage(1);
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
    }

    void Render() {
        SortDrawOrder();
        RenderWorld();
    }
};

TEST_F(RenderTest, CameraFollowsThePlayersBodyOrTheEditorCursor) {
    Play.ActorTable[0].upper.x = 300;
    Play.ActorTable[0].upper.y = 250;
    UpdateCamera();
    EXPECT_EQ(Play.CameraX, 140);
    EXPECT_EQ(Play.CameraY, 150);

    Play.EditMode = 1;
    Play.EditCursorColumn = 16;
    Play.EditCursorRow = 10;
    UpdateCamera();
    EXPECT_EQ(Play.CameraX, 160);
    EXPECT_EQ(Play.CameraY, 100);
    Play.EditMode = 0;

    // No clamping at the map's edges.
    Play.ActorTable[0].upper.x = 5;
    Play.ActorTable[0].upper.y = -40;
    UpdateCamera();
    EXPECT_EQ(Play.CameraX, -155);
    EXPECT_EQ(Play.CameraY, -140);
}

TEST(DrawOrder, ExchangeSortFixesTheOrderOfEqualKeys) {
    struct Case {
        std::vector<int> keys;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{5, 5, 3}, {2, 1, 0}},  // a stable sort would give 2, 0, 1
        {{3, 1, 2}, {1, 2, 0}},
        {{1, 2, 3, 4}, {0, 1, 2, 3}},
        {{7}, {0}},
        {{4, 4, 4, 1, 1}, {3, 4, 2, 0, 1}},  // swaps at (0, 3) and (1, 4)
    };
    for (const Case& c : cases) {
        Play.ActorCount = static_cast<int8_t>(c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i) Play.ActorTable[i].lower.y = c.keys[i] - 17;
        SortDrawOrder();
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(Play.DrawOrder[i], c.order[i]) << "case starting " << c.keys[0] << " position " << i;
    }
}

// The pictures an actor shows, read back through the selected images.
TEST_F(RenderTest, ChoosesLegsAndBodyByMoveFacingFrameAndState) {
    struct Case {
        const char* what;
        int actor, move, facing, state, laser, frame, savedMove;
        SpriteBlock* legs;
        SpriteBlock* body;
    };
    FillLegFrameTable();
    const Case cases[] = {
        {"player standing", 0, 0, 3, 0, 0, 7, 0, PlayerLegs[3][1], PlayerBody[3][1]},
        {"player standing, firing", 0, 0, 3, 0, 1, 5, 0, PlayerLegs[3][1], PlayerBodyFiring[3][1]},
        {"player firing at frame 0 shows the plain body", 0, 0, 3, 0, 1, 0, 0, PlayerLegs[3][1], PlayerBody[3][1]},
        {"player walking east facing north", 0, 7, 0, 0, 0, 14, 0, PlayerLegs[6][2], PlayerBody[0][2]},
        {"player walking south-west facing west, firing", 0, 4, 2, 0, 2, 23, 0, PlayerLegs[3][11],
         PlayerBodyFiring[2][11]},
        {"player turning on the spot", 0, 5, 6, 1, 0, 9, 0, PlayerLegs[6][1], PlayerBody[6][1]},
        {"P key (move 64) stands", 0, 64, 4, 0, 0, 9, 0, PlayerLegs[4][1], PlayerBody[4][1]},
        {"move 9 stands", 0, 9, 4, 0, 0, 9, 0, PlayerLegs[4][1], PlayerBody[4][1]},
        {"move -1 stands", 0, -1, 4, 0, 0, 9, 0, PlayerLegs[4][1], PlayerBody[4][1]},
        {"player destroyed", 0, 3, 2, 2, 0, 4, 0, PlayerWreckLegs[4], PlayerWreckBody[4]},
        {"robot standing by its saved move", 2, 0, 2, 0, 0, 3, 5, RobotLegs[5][1], RobotBody[2]},
        {"robot scanning", 2, 3, 7, 1, 0, 3, 8, RobotLegs[8][1], RobotBody[7]},
        {"robot walking west facing south", 2, 3, 4, 0, 0, 19, 0, RobotLegs[6][7], RobotBody[4]},
        {"robot destroyed, last frame", 2, 0, 1, 2, 0, 15, 0, RobotWreckLegs[15], RobotWreckBody[15]},
        {"reserved slot counts as a robot", 1, 1, 5, 0, 0, 2, 0, RobotLegs[4][2], RobotBody[5]},
    };
    Play.CameraX = 200;
    Play.CameraY = 100;
    for (const Case& c : cases) {
        std::memset(Play.ActorTable, 0, sizeof Play.ActorTable);
        Play.ActorCount = static_cast<int8_t>(c.actor + 1);
        // Every actor but the one under test stands far away.
        for (int i = 0; i < Play.ActorCount; ++i) Play.ActorTable[i].lower.x = Play.ActorTable[i].lower.y = -1000;
        ActorPart& L = Play.ActorTable[c.actor].lower;
        L = {};
        L.x = 388;
        L.y = 180;
        L.move = c.move;
        L.facing = c.facing;
        L.state = c.state;
        L.laser = c.laser;
        L.frame = c.frame;
        L.savedMove = c.savedMove;
        Play.ActorTable[c.actor].upper.x = 388;
        Play.ActorTable[c.actor].upper.y = 172;
        Play.SelectedObject = static_cast<int8_t>(2 * c.actor + 11);
        Play.SelectedLowerImage = Play.SelectedUpperImage = nullptr;
        Render();
        EXPECT_EQ(Play.SelectedLowerImage, c.legs) << c.what;
        EXPECT_EQ(Play.SelectedUpperImage, c.body) << c.what;
    }
}

TEST_F(RenderTest, ActorOnOpenFloorLandsAtItsScreenPoints) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    ActorPart& L = Play.ActorTable[0].lower;
    L.x = 388;
    L.y = 195;
    Play.ActorTable[0].upper.x = 389;
    Play.ActorTable[0].upper.y = 164;
    Render();
    // Legs at 2 * (x - CameraX) - 4, 2 * (y - 14 - CameraY); body likewise from y - 4.
    EXPECT_EQ(PixelAt(372, 162), Colour(ActorColour));
    EXPECT_EQ(PixelAt(374, 120), Colour(BodyColour));
    int painted = 0;
    for (int i = 0; i < PageWidth * PageHeight; ++i) painted += PagePixels(1)[i] != 0;
    EXPECT_EQ(painted, 2);
}

TEST_F(RenderTest, ActorsNearTheWindowEdgeAreNotDrawn) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    struct Case {
        int x, y;
        bool legsShown;
    };
    // Legs are drawn when CameraX + 10 < x < CameraX + 310 and CameraY + 10 < y - 10 < CameraY + 190.
    // (Only actors whose centre lies in a visited cell are drawn at all, so
    // the east test is seen through a centre in column 25.)
    const Case cases[] = {{211, 200, true}, {210, 200, false}, {498, 200, true}, {510, 200, false},
                          {300, 121, true}, {300, 120, false}, {300, 299, true}, {300, 300, false}};
    for (const Case& c : cases) {
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
        Play.ActorTable[0].lower.x = c.x;
        Play.ActorTable[0].lower.y = c.y;
        Play.ActorTable[0].upper.x = -1000;
        Render();
        const int sx = 2 * (c.x - Play.CameraX) - 4;
        const int sy = 2 * (c.y - 14 - Play.CameraY);
        const bool shown =
            sx >= 0 && sx < PageWidth && sy >= 0 && sy < PageHeight && PixelAt(sx, sy) == Colour(ActorColour);
        EXPECT_EQ(shown, c.legsShown) << c.x << ", " << c.y;
    }
}

// The body has a visibility test of its own, on the upper part's position:
// CameraX + 10 < x < CameraX + 310 and CameraY + 10 < y < CameraY + 190.
TEST_F(RenderTest, BodiesNearTheWindowEdgeAreNotDrawn) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    struct Case {
        int x, y;
        bool shown;
    };
    const Case cases[] = {{210, 150, false}, {211, 150, true}, {509, 150, true}, {510, 150, false},
                          {389, 110, false}, {389, 111, true}, {389, 289, true}, {389, 290, false}};
    for (const Case& c : cases) {
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
        Play.ActorTable[0].lower.x = 388;  // centre in cell (20, 9), legs off to one side
        Play.ActorTable[0].lower.y = 180;
        Play.ActorTable[0].upper.x = c.x;
        Play.ActorTable[0].upper.y = c.y;
        Render();
        EXPECT_EQ(PixelAt(2 * (c.x - Play.CameraX) - 4, 2 * (c.y - 4 - Play.CameraY)) == Colour(BodyColour), c.shown)
            << c.x << ", " << c.y;
    }
}

// Rows run from CameraY / 20 + 1 while r < (CameraY + 400) / 20, columns from
// CameraX / 20 + 1 while c < (CameraX + 320) / 20, the divisions truncating
// toward zero. An actor whose floor cell lies outside that range is drawn by
// no pass, even where its body would be on screen.
TEST_F(RenderTest, OnlyCellsOfTheVisitedRangeDrawTheirActors) {
    struct Case {
        const char* what;
        int cameraX, cameraY;
        int x, y;    // lower part: its point (x + 22, y + 18) picks the floor cell
        int ux, uy;  // upper part, always inside the body's visibility test
        bool drawn;
    };
    const Case cases[] = {
        {"row 5 is before the first row 6", 200, 100, 388, 95, 389, 150, false},
        {"row 6 is the first row", 200, 100, 388, 105, 389, 150, true},
        {"column 26 is past the last column 25", 200, 100, 505, 180, 389, 150, false},
        {"column 25 is the last column", 200, 100, 485, 180, 389, 150, true},
        {"CameraY -50: rows start at -50 / 20 + 1 = -1, so row -2 is left out", 200, -50, 388, -45, 389, 0, false},
        {"CameraY -50: row -1", 200, -50, 388, -25, 389, 0, true},
        {"CameraX -50: columns start at -1, so column -2 is left out", -50, 100, -50, 180, 0, 150, false},
        {"CameraX -50: column -1", -50, 100, -30, 180, 0, 150, true},
        {"CameraX -330: columns end before (-10) / 20 = 0, so column -1 is in", -330, 100, -30, 180, -100, 150, true},
        {"CameraY -410: rows end before (-10) / 20 = 0, so row -1 is in", 200, -410, 388, -25, 389, -300, true},
    };
    for (const Case& c : cases) {
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
        Play.CameraX = c.cameraX;
        Play.CameraY = c.cameraY;
        Play.ActorTable[0].lower.x = c.x;
        Play.ActorTable[0].lower.y = c.y;
        Play.ActorTable[0].upper.x = c.ux;
        Play.ActorTable[0].upper.y = c.uy;
        Render();
        const int sx = 2 * (c.ux - Play.CameraX) - 4;
        const int sy = 2 * (c.uy - 4 - Play.CameraY);
        ASSERT_TRUE(sx >= 0 && sx < PageWidth && sy >= 0 && sy < PageHeight) << c.what;
        EXPECT_EQ(PixelAt(sx, sy) == Colour(BodyColour), c.drawn) << c.what;
    }
}

// An actor standing in the first half of a north wall's cell is drawn before
// and after the wall picture; in the second half only before it.
TEST_F(RenderTest, NorthWallHidesOnlyActorsBehindIt) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    Cell(20, 10) = WallNorth;
    // Below it a pillar, whose passes take neither actor, so only the
    // north wall's cell decides.
    Cell(20, 11) = SolidBlock;
    for (auto& row : PlayerLegs)
        for (auto& b : row) b = Filled(30, 30, ActorColour);
    Play.ActorTable[0].upper.x = -1000;
    Play.ActorTable[0].lower.x = 396;  // x + 22 = 418 in column 20; too far east for pass W2

    Play.ActorTable[0].lower.y = 195;  // y + 8 = 203: first half, passes W1 and G
    Render();
    EXPECT_EQ(PixelAt(405, 170), Colour(ActorColour));
    EXPECT_EQ(PixelAt(430, 170), Colour(NorthColour));

    Play.ActorTable[0].lower.y = 205;  // y + 8 = 213: second half, pass W1 only
    Render();
    EXPECT_EQ(PixelAt(405, 190), Colour(NorthColour));
    EXPECT_EQ(PixelAt(390, 190), Colour(ActorColour));
}

TEST_F(RenderTest, SouthWallSlotsFollowPositionOrVariant) {
    Play.CameraX = 0;
    Play.CameraY = 0;
    Cell(3, 2) = WallSouth;        // ((3 + 2) * 3) mod 4 = 3
    Cell(5, 4) = CornerSouthWest;  // ((5 + 4) * 5) mod 4 = 1
    Cell(6, 7) = CornerSouthEast;  // ((6 + 7) * 6) mod 4 = 2
    Cell(9, 5) = SolidBlock;       // its CellVariant
    Play.CellVariant[9 * GridRows + 5] = 7;
    Render();
    auto southPixel = [](int c, int r) { return PixelAt(2 * (20 * c) - 2 + 2, 2 * (20 * r - 21) + 20 + 40); };
    EXPECT_EQ(southPixel(3, 2), Colour(SouthBase + 3));
    EXPECT_EQ(southPixel(5, 4), Colour(SouthBase + 1));
    EXPECT_EQ(southPixel(6, 7), Colour(SouthBase + 2));
    EXPECT_EQ(southPixel(9, 5), Colour(SouthBase + 7));
}

TEST_F(RenderTest, WallImagesAtTheirOffsets) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    Cell(20, 10) = CornerNorthEast;  // north then east
    Cell(22, 10) = Transporter;
    Render();
    // Cell (20, 10): north face's corner at (2 * (400 - 200) - 2, 2 * (179 - 100)) = (398, 158).
    EXPECT_EQ(PixelAt(398, 158), Colour(NorthColour));
    EXPECT_EQ(PixelAt(397, 158), 0);
    EXPECT_EQ(PixelAt(398, 157), 0);
    EXPECT_EQ(PixelAt(418, 158), Colour(SideColour));  // east face 20 pixels further right
    EXPECT_EQ(PixelAt(417, 158), Colour(NorthColour));
    EXPECT_EQ(PixelAt(478, 158), Colour(TransporterColour));
    EXPECT_EQ(PixelAt(519, 239), Colour(TransporterColour));
}

TEST_F(RenderTest, CellImagesOutsideTheTestWindowAreSkipped) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    // cx must lie strictly inside (CameraX + 10, CameraX + 310): column 25 is
    // at cx 500 (inside), the east limit 510 cannot be met by a cell corner.
    Cell(11, 10) = WallNorth;  // cx 220: inside
    Cell(10, 10) = WallNorth;  // cx 200: below CameraX + 10, not drawn
    Cell(15, 7) = WallNorth;   // cy - 21 = 119: inside
    Cell(16, 6) = WallNorth;   // cy - 21 = 99: outside
    Render();
    EXPECT_EQ(PixelAt(2 * (220 - 200) - 2, 2 * (179 - 100)), Colour(NorthColour));
    EXPECT_EQ(PixelAt(2 * (200 - 200) - 2 + 2, 2 * (179 - 100)), 0);
    EXPECT_EQ(PixelAt(2 * (300 - 200) - 2, 2 * (119 - 100)), Colour(NorthColour));
    for (int x = 2 * (320 - 200) - 2; x < 2 * (320 - 200) + 40; ++x) EXPECT_EQ(PixelAt(x, 0), 0);
}

TEST_F(RenderTest, TransporterPassNeverSelects) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    Cell(20, 10) = Transporter;
    Play.ActorTable[0].lower.x = 388;  // centre column 20
    Play.ActorTable[0].lower.y = 190;  // y + 18 = 208: pass G would be this cell's own
    Play.ActorTable[0].upper.x = 389;
    Play.ActorTable[0].upper.y = 159;
    Play.SelectedObject = 11;
    Render();
    EXPECT_EQ(Play.SelectedLowerImage, nullptr);
    EXPECT_EQ(PixelAt(2 * (388 - 200) - 4, 2 * (190 - 14 - 100)), Colour(ActorColour));  // drawn all the same (pass W7)
}

TEST_F(RenderTest, CellsBeyondTheGridAreOpenFloor) {
    // A camera far off the north-west corner visits negative cells; they are
    // floor, with nothing read from the grid.
    Play.CameraX = -200;
    Play.CameraY = -100;
    for (uint32_t& word : Play.MapGrid) word = SolidBlock;
    Play.ActorTable[0].lower.x = -30;  // centre column -1
    Play.ActorTable[0].lower.y = 50;
    Play.ActorTable[0].upper.x = -1000;
    Render();
    EXPECT_EQ(PixelAt(2 * (-30 + 200) - 4, 2 * (50 - 14 + 100)), Colour(ActorColour));
    // The south-east corner likewise.
    std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
    Play.CameraX = 1200;
    Play.CameraY = 700;
    Play.ActorTable[0].lower.x = 1330;  // centre column 67
    Play.ActorTable[0].lower.y = 850;   // centre row 43
    Render();
    EXPECT_EQ(PixelAt(2 * (1330 - 1200) - 4, 2 * (850 - 14 - 700)), Colour(ActorColour));
    // Cell (63, 39) is a pillar (its side faces on top); nothing east or
    // south of it.
    EXPECT_EQ(PixelAt(2 * (1260 - 1200) - 2, 2 * (759 - 700)), Colour(SideColour));
    EXPECT_EQ(PixelAt(165, 120), 0);
    EXPECT_EQ(PixelAt(130, 205), 0);
}

TEST_F(RenderTest, SelectionKeepsItsLastImagesWhenTheActorIsNotDrawn) {
    Play.CameraX = 200;
    Play.CameraY = 100;
    Play.ActorCount = 3;
    Play.ActorTable[2].lower = {};
    Play.ActorTable[2].lower.x = 388;
    Play.ActorTable[2].lower.y = 190;
    Play.ActorTable[2].lower.facing = 4;
    Play.ActorTable[0].lower.x = Play.ActorTable[1].lower.x = -1000;
    Play.SelectedObject = 15;
    Render();
    EXPECT_EQ(Play.SelectedLowerImage, RobotLegs[0][1]);
    EXPECT_EQ(Play.SelectedUpperImage, RobotBody[4]);
    Play.ActorTable[2].lower.x = 18;  // parked, far off screen: no pass takes it
    Play.ActorTable[2].lower.y = 23;
    Play.ActorTable[2].lower.facing = 1;
    Render();
    EXPECT_EQ(Play.SelectedUpperImage, RobotBody[4]);
}

}  // namespace

namespace {

// With the actor's floor cell ((x + 21) / 20, (y + 17) / 20) made a wall and
// every other cell open, only that wall's own passes can draw the actor.
// Wall pictures are left out, so a drawn actor shows on an empty page.
TEST_F(RenderTest, WallCellsDrawTheActorOnlyInTheirWindows) {
    struct Case {
        const char* what;
        uint32_t kind;
        int x, y;
        bool drawn;
    };
    const Case cases[] = {
        {"pillar, y + 8 at the cell's top edge", SolidBlock, 388, 192, false},  // W1 needs cy < y + 8, W8 cy < y + 7
        {"pillar, y + 8 just inside", SolidBlock, 388, 193, true},
        {"pillar, deep in the cell", SolidBlock, 398, 202, true},
        {"east wall, above pass W3", WallEast, 388, 183, false},
        {"east wall, pass W3", WallEast, 388, 184, true},
        {"east wall, east of pass W4, above W3", WallEast, 398, 183, false},
        {"west wall, above pass W3", WallWest, 388, 183, false},
        {"west wall, pass W3", WallWest, 388, 184, true},
        {"north wall, pass G", WallNorth, 379, 183, true},
        {"south wall, pass W6", WallSouth, 379, 183, true},
        {"transporter, pass W7", Transporter, 398, 202, true},
        {"north-west corner, pass W9", CornerNorthWest, 379, 183, true},
        {"south-west corner, pass W10", CornerSouthWest, 398, 202, true},
        {"south-east corner, pass W11", CornerSouthEast, 379, 202, true},
        {"north-east corner, pass G", CornerNorthEast, 398, 183, true},
        {"player start marker, pass G", PlayerStart, 388, 190, true},
    };
    Play.CameraX = 200;
    Play.CameraY = 100;
    WallImageNorth = WallImageEast = WallImageWest = TransporterImage = nullptr;
    for (auto& slot : WallImageSouth) slot = nullptr;
    Play.ActorTable[0].upper.x = -1000;
    for (const Case& c : cases) {
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
        std::memset(Play.MapGrid, 0, sizeof Play.MapGrid);
        ASSERT_EQ(((c.x + 21) / 20), 20) << c.what;
        ASSERT_EQ(((c.y + 17) / 20), 10) << c.what;
        Cell(20, 10) = c.kind;
        Play.ActorTable[0].lower.x = c.x;
        Play.ActorTable[0].lower.y = c.y;
        Render();
        EXPECT_EQ(PixelAt(2 * (c.x - Play.CameraX) - 4, 2 * (c.y - 14 - Play.CameraY)) == Colour(ActorColour), c.drawn)
            << c.what;
    }
}

}  // namespace
