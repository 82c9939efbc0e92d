// The traffic tests: cells another actor stands in or is about to enter,
// and diagonals another actor is crossing the other way.
#include <gtest/gtest.h>

#include "robot_world.h"
#include "world/play.h"

using namespace robotworld;

namespace {

class Traffic : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Play.ActorCount = 4;  // the player and actor 1 stand far off, at (0, 0)
        PlaceAt(2, 50, 30);
        Play.CurrentActor = 2;
    }
};

// Cell (30, 20) covers x 600..619, y 400..419. Actor 3 stands with its
// centre at (x, y) and the given move.
struct Case {
    int x, y, move;
    bool blocks;
    const char* what;
};

const Case CellCases[] = {
    {610, 410, 0, true, "standing in the cell"},
    {600, 400, 5, true, "in the cell's top-left pixel, walking away"},
    {630, 410, 3, true, "east of it, walking west"},
    {630, 410, 7, false, "east of it, walking east"},
    {650, 410, 3, false, "two cells east, walking west"},
    {590, 410, 7, true, "west of it, walking east"},
    {590, 410, 3, false, "west of it, walking west"},
    {610, 430, 1, true, "south of it, walking north"},
    {610, 430, 5, false, "south of it, walking south"},
    {610, 390, 5, true, "north of it, walking south"},
    {610, 390, 1, false, "north of it, walking north"},
    {630, 390, 4, true, "north-east of it, walking south-west"},
    {630, 390, 8, false, "north-east of it, walking north-east"},
    {590, 390, 6, true, "north-west of it, walking south-east"},
    {590, 430, 8, true, "south-west of it, walking north-east"},
    {630, 430, 2, true, "south-east of it, walking north-west"},
    {630, 410, 4, false, "east of it, walking south-west"},
    // Look-ahead three pixels sideways: in (30, 19) near its east edge,
    // south-west bound, already counts as coming into (30, 20).
    {618, 398, 4, true, "in (30, 19) by its east edge, walking south-west"},
    {616, 398, 4, false, "in (30, 19) short of its east edge, walking south-west"},
    {602, 398, 6, true, "in (30, 19) by its west edge, walking south-east"},
    {605, 398, 6, false, "in (30, 19) short of its west edge, walking south-east"},
    {610, 430, 64, false, "south of it with the P key's move"},
};

TEST_F(Traffic, CellFreeCountsStandingAndEnteringActors) {
    for (const Case& c : CellCases) {
        CentreAt(3, c.x, c.y, c.move);
        Play.FieldRebuildActive = 0;
        EXPECT_EQ(!c.blocks, CellFree(30, 20)) << c.what;
        Play.FieldRebuildActive = 1;
        EXPECT_TRUE(CellFree(30, 20)) << c.what << " (rebuild frame)";
    }
}

// Everyone but the robot asking counts: the player, and a dying robot.
TEST_F(Traffic, CellFreeCountsThePlayerAndTheDyingButNotItself) {
    CentreAt(0, 610, 410);
    EXPECT_FALSE(CellFree(30, 20));
    CentreAt(0, 10, 10);
    Play.ActorTable[3].lower.state = 2;
    CentreAt(3, 610, 410);
    EXPECT_FALSE(CellFree(30, 20));
    CentreAt(3, 10, 10);
    CentreAt(2, 610, 410, 7);  // the robot itself
    EXPECT_TRUE(CellFree(30, 20));
    CentreAt(3, 610, 410);
    Play.ActorCount = 3;  // actor 3 no longer in use
    EXPECT_TRUE(CellFree(30, 20));
}

// A robot going north-east from (29, 21) into (30, 20) crosses the corner
// that one going north-west from (30, 21) into (29, 20) crosses, and one
// going south-east from (29, 20) into (30, 21). Each diagonal test is asked
// with its target cell (30, 20) and looks for those crossings.
TEST_F(Traffic, DiagonalTestsSeeCrossingsOfTheSameCorner) {
    struct DiagonalCase {
        int32_t diagonal;
        const char* name;
        int x, y, move;
        bool blocks;
    } cases[] = {
        {MoveCodes::NorthEast, "NE", 610, 430, 2, true},   // from the south, going north-west
        {MoveCodes::NorthEast, "NE", 610, 430, 1, false},  // same cell, going north: CellFree's business
        {MoveCodes::NorthEast, "NE", 590, 410, 6, true},   // from the west, going south-east
        {MoveCodes::NorthEast, "NE", 590, 410, 8, false},
        {MoveCodes::NorthEast, "NE", 602, 410, 6, true},  // over the edge, three pixels back still west
        {MoveCodes::NorthEast, "NE", 610, 418, 2, true},  // in the target, three pixels back still south
        {MoveCodes::NorthWest, "NW", 610, 430, 8, true},
        {MoveCodes::NorthWest, "NW", 630, 410, 4, true},
        {MoveCodes::NorthWest, "NW", 630, 410, 2, false},
        {MoveCodes::SouthWest, "SW", 610, 390, 6, true},
        {MoveCodes::SouthWest, "SW", 630, 410, 2, true},
        {MoveCodes::SouthWest, "SW", 610, 390, 4, false},
        {MoveCodes::SouthEast, "SE", 610, 390, 4, true},
        {MoveCodes::SouthEast, "SE", 590, 410, 8, true},
        {MoveCodes::SouthEast, "SE", 590, 410, 6, false},
        {MoveCodes::SouthEast, "SE", 590, 390, 4, false},  // wrong column
    };
    for (const auto& c : cases) {
        CentreAt(3, c.x, c.y, c.move);
        Play.FieldRebuildActive = 0;
        EXPECT_EQ(!c.blocks, DiagonalFree(c.diagonal, 30, 20))
            << c.name << " actor at " << c.x << ", " << c.y << " move " << c.move;
        Play.FieldRebuildActive = 1;
        EXPECT_TRUE(DiagonalFree(c.diagonal, 30, 20)) << c.name << " in a rebuild frame";
    }
}

// Two robots whose paths meet: the one behind finds the cell ahead taken
// (stood in or being entered) and waits with move 0, or takes another cell
// one lower if there is one.
TEST_F(Traffic, RobotWaitsForTheCellAheadOrTakesAnother) {
    PlaceAt(2, 34, 20);
    Cell(34, 20) = 5;
    Cell(33, 19) = 4;
    // Robot 3 stands on the only cell one lower.
    PlaceAt(3, 33, 19);
    Play.FieldLevel = 5;
    StepAlongField(34, 20, -1);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    // Robot 3 walks south-east from (32, 18) into it.
    CentreAt(3, 32 * 20 + 10, 18 * 20 + 10, 6);
    Play.FieldLevel = 5;
    StepAlongField(34, 20, -1);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    // Robot 3 walks away north-west: the cell is free.
    Play.FieldLevel = 5;
    Play.ActorTable[3].lower.move = 2;
    StepAlongField(34, 20, -1);
    EXPECT_EQ(2, Play.ActorTable[2].lower.move);
    // Taken again, but another cell one lower is free.
    PlaceAt(3, 33, 19);
    Cell(34, 21) = 4;
    Play.FieldLevel = 5;
    StepAlongField(34, 20, -1);
    EXPECT_EQ(5, Play.ActorTable[2].lower.move);
    // In a rebuild frame nobody is in the way.
    Play.FieldRebuildActive = 1;
    Play.FieldLevel = 5;
    StepAlongField(34, 20, -1);
    EXPECT_EQ(2, Play.ActorTable[2].lower.move);
}

// A diagonal whose target is free is still refused while another robot
// crosses the same corner the other way.
TEST_F(Traffic, DiagonalStepWaitsForACrossingRobot) {
    PlaceAt(2, 29, 21);
    Cell(29, 21) = 5;
    Cell(30, 20) = 4;
    PlaceAt(3, 30, 21);
    Play.ActorTable[3].lower.move = 2;  // north-west from (30, 21)
    Play.FieldLevel = 5;
    StepAlongField(29, 21, -1);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    Play.ActorTable[3].lower.move = 0;  // standing beside it: no crossing
    Play.FieldLevel = 5;
    StepAlongField(29, 21, -1);
    EXPECT_EQ(8, Play.ActorTable[2].lower.move);
}

}  // namespace
