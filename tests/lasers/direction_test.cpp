// The direction table: exact axis and diagonal entries, signs by quadrant,
// the major-axis split that the tracer's octants rely on, the tuned entries,
// and the accuracy of every pair.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "lasers/direction.h"

namespace {

struct DirectionTableTest : ::testing::Test {
    void SetUp() override { BuildDirectionTable(); }
};

TEST_F(DirectionTableTest, AxisAndDiagonalEntriesAreSmallExactValues) {
    struct Case {
        int degree, dx, dy;
    } const cases[] = {
        {0, 320, 0},    {90, 0, 320},     {180, -320, 0},    {270, 0, -320},
        {45, 320, 320}, {135, -320, 320}, {225, -320, -320}, {315, 320, -320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        EXPECT_EQ(DirectionTable[c.degree].dx, c.dx);
        EXPECT_EQ(DirectionTable[c.degree].dy, c.dy);
    }
}

TEST_F(DirectionTableTest, SignsFollowTheQuadrants) {
    for (int d = 0; d < 360; ++d) {
        SCOPED_TRACE(d);
        const Direction e = DirectionTable[d];
        if (d == 90 || d == 270) EXPECT_EQ(e.dx, 0);
        else if (d < 90 || d > 270) EXPECT_GT(e.dx, 0);
        else EXPECT_LT(e.dx, 0);
        if (d == 0 || d == 180) EXPECT_EQ(e.dy, 0);
        else if (d < 180) EXPECT_GT(e.dy, 0);
        else EXPECT_LT(e.dy, 0);
    }
}

// The tracer picks its major axis by octant; the table must agree, or the
// stepper would take more diagonal steps than straight ones.
TEST_F(DirectionTableTest, MajorAxisMatchesTheTracersOctants) {
    for (int d = 0; d < 360; ++d) {
        SCOPED_TRACE(d);
        const int64_t ax = std::llabs(DirectionTable[d].dx);
        const int64_t ay = std::llabs(DirectionTable[d].dy);
        const bool xMajor = d <= 45 || (d >= 136 && d <= 225) || d >= 316;
        if (xMajor) EXPECT_GE(ax, ay);
        else EXPECT_GE(ay, ax);
    }
}

// The tracer doubles the magnitudes and adds them; they must stay far from
// the 32-bit limit.
TEST_F(DirectionTableTest, LargestMagnitudes) {
    int32_t maxDx = 0, maxDy = 0;
    for (const Direction& e : DirectionTable) {
        maxDx = std::max(maxDx, std::abs(e.dx));
        maxDy = std::max(maxDy, std::abs(e.dy));
    }
    EXPECT_EQ(maxDx, 701760);
    EXPECT_EQ(maxDy, 9246083);
}

TEST_F(DirectionTableTest, EveryPairPointsWithinAHundredthOfADegree) {
    for (int d = 0; d < 360; ++d) {
        SCOPED_TRACE(d);
        const Direction e = DirectionTable[d];
        double a = std::atan2(static_cast<double>(e.dy), static_cast<double>(e.dx)) * 180.0 / M_PI;
        if (a < -0.5) a += 360.0;
        EXPECT_NEAR(a, d, 0.01);
        EXPECT_EQ(e.dx % 320, 0);
    }
}

TEST_F(DirectionTableTest, TunedEntriesReplaceTheMirrors) {
    struct Case {
        int degree, dx, dy;
    } const cases[] = {
        {91, -32000, 1833280},    {92, -256000, 7330883},   {98, -635200, 4519683},   {212, -283200, -176962},
        {262, -543680, -3868483}, {268, -185600, -5314883}, {269, -100480, -5756483}, {271, 32000, -1833282},
        {272, 322880, -9246083},  {278, 701760, -4993283},  {304, 45760, -67842},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        EXPECT_EQ(DirectionTable[c.degree].dx, c.dx);
        EXPECT_EQ(DirectionTable[c.degree].dy, c.dy);
    }
    // 212 and 304 differ from the mirrors of 32 and 56 by one unit of dy.
    EXPECT_EQ(DirectionTable[32].dy, 176963);
    EXPECT_EQ(-DirectionTable[212].dy, DirectionTable[32].dy - 1);
    EXPECT_EQ(-DirectionTable[212].dx, DirectionTable[32].dx);
    EXPECT_EQ(DirectionTable[56].dy, 67841);
    EXPECT_EQ(-DirectionTable[304].dy, DirectionTable[56].dy + 1);
    EXPECT_EQ(DirectionTable[304].dx, DirectionTable[56].dx);
}

TEST_F(DirectionTableTest, MirroredEntriesAwayFromTheTunedOnes) {
    // 1 and 359, 179 and 181: equal magnitudes, opposite dy.
    EXPECT_EQ(DirectionTable[1].dx, 36800);
    EXPECT_EQ(DirectionTable[1].dy, 642);
    EXPECT_EQ(DirectionTable[359].dx, 36800);
    EXPECT_EQ(DirectionTable[359].dy, -642);
    EXPECT_EQ(DirectionTable[179].dx, -36800);
    EXPECT_EQ(DirectionTable[179].dy, 642);
    EXPECT_EQ(DirectionTable[181].dx, -36800);
    EXPECT_EQ(DirectionTable[181].dy, -642);
    // One entry from each symmetric range, built from its base entry.
    EXPECT_EQ(DirectionTable[100].dx, -DirectionTable[80].dx);  // 91..180
    EXPECT_EQ(DirectionTable[100].dy, DirectionTable[80].dy);
    EXPECT_EQ(DirectionTable[250].dx, -DirectionTable[70].dx);  // 181..269
    EXPECT_EQ(DirectionTable[250].dy, -DirectionTable[70].dy);
    EXPECT_EQ(DirectionTable[300].dx, DirectionTable[60].dx);  // 270..359
    EXPECT_EQ(DirectionTable[300].dy, -DirectionTable[60].dy);
    EXPECT_EQ(DirectionTable[82].dx, 593600);
    EXPECT_EQ(DirectionTable[82].dy, 4223683);
}

TEST_F(DirectionTableTest, BuildingAgainGivesTheSameTable) {
    Direction first[360];
    std::copy(std::begin(DirectionTable), std::end(DirectionTable), first);
    DirectionTable[17] = {1, 1};
    BuildDirectionTable();
    for (int d = 0; d < 360; ++d) {
        EXPECT_EQ(DirectionTable[d].dx, first[d].dx);
        EXPECT_EQ(DirectionTable[d].dy, first[d].dy);
    }
}

}  // namespace
