// The warp glow and the fade back, entry by entry.
#include <gtest/gtest.h>

#include "actors/actors.h"
#include "actors/palette.h"
#include "assets/catalogue.h"
#include "world/play.h"

namespace {

// Holds one palette entry's three channels so that a whole entry can be checked in one EXPECT_EQ;
// the defaulted == compares r, g and b.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Reads entry i of GamePalette; i must lie in 0..255.
Rgb Entry(int i) { return {GamePalette[i][0], GamePalette[i][1], GamePalette[i][2]}; }

void StartLevel() {
    // Every entry is set to 33 first, so any channel still at 33 after InitPalette shows one it
    // left as loaded, as entries 91, 162 and 5 do.
    for (int i = 0; i < 256; ++i) GamePalette[i][0] = GamePalette[i][1] = GamePalette[i][2] = 33;
    InitPalette();
    // Frame 3 and ExitState 0 keep each test out of the frame-15 snap until a test sets it up on
    // purpose.
    Play.ActorTable[0].lower.frame = 3;
    Play.ExitState = 0;
}

TEST(Palette, InitPaletteSetsRestingAndFixedColours) {
    StartLevel();
    EXPECT_EQ(Entry(95), (Rgb{17, 17, 27}));
    EXPECT_EQ(Entry(91), (Rgb{23, 33, 33}));   // green and blue as loaded
    EXPECT_EQ(Entry(162), (Rgb{33, 33, 33}));  // all as loaded
    EXPECT_EQ(Entry(11), (Rgb{61, 61, 61}));
    EXPECT_EQ(Entry(72), (Rgb{25, 25, 27}));
    EXPECT_EQ(Entry(61), (Rgb{38, 46, 61}));
    EXPECT_EQ(Entry(45), (Rgb{0, 13, 0}));
    EXPECT_EQ(Entry(47), (Rgb{0, 17, 0}));
    EXPECT_EQ(Entry(5), (Rgb{33, 33, 33}));  // not a game colour: untouched
    EXPECT_EQ(ReferencePalette[162][0] + ReferencePalette[162][1] + ReferencePalette[162][2], 0);
}

TEST(Palette, RestingEntriesStayPut) {
    StartLevel();
    // With no glow before them, recover calls move no resting entry and never raise WarpInFading.
    for (int frame = 0; frame < 30; ++frame) PaletteRecover();
    EXPECT_EQ(Entry(95), (Rgb{17, 17, 27}));
    EXPECT_EQ(Entry(11), (Rgb{61, 61, 61}));
    EXPECT_EQ(Entry(42), (Rgb{0, 47, 63}));
    EXPECT_EQ(Play.WarpInFading, 0);
}

TEST(Palette, Entry11GlowsAndSettlesBelowItsRestingRed) {
    StartLevel();
    WarpOutGlow();
    EXPECT_EQ(Entry(11), (Rgb{62, 60, 60}));
    // Green and blue fall by 1 per glow call, from 61 to 60 after one call and to 45 after
    // sixteen, while red sits at 62.
    for (int i = 1; i < 16; ++i) WarpOutGlow();
    EXPECT_EQ(Entry(11), (Rgb{62, 45, 45}));
    // One recover takes red down 5, from 62 to 57, under its resting 61, and lifts green and blue
    // by 1, from 45 to 46.
    PaletteRecover();
    EXPECT_EQ(Entry(11), (Rgb{57, 46, 46}));
    for (int i = 0; i < 20; ++i) PaletteRecover();
    EXPECT_EQ(Entry(11), (Rgb{57, 61, 61}));
}

TEST(Palette, Entry42ClimbsToTheTopAndFadesToTwo) {
    StartLevel();
    // Red climbs 5 per glow call and holds at 62 rather than reaching 65.
    const int glow[] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 62, 62};
    for (int expected : glow) {
        WarpOutGlow();
        EXPECT_EQ(GamePalette[42][0], expected);
    }
    const int fade[] = {57, 52, 47, 42, 37, 32, 27, 22, 17, 12, 7, 2, 2, 2};
    for (int expected : fade) {
        PaletteRecover();
        EXPECT_EQ(GamePalette[42][0], expected);
    }
}

TEST(Palette, Entry37OnlyChangesItsRed) {
    StartLevel();
    for (int i = 0; i < 16; ++i) WarpOutGlow();
    EXPECT_EQ(Entry(37), (Rgb{62, 13, 19}));
    for (int i = 0; i < 20; ++i) PaletteRecover();
    EXPECT_EQ(Entry(37), (Rgb{7, 13, 19}));  // 62 - 11 * 5: one step below its resting 10
}

TEST(Palette, WarpInFadesForNineFrames) {
    StartLevel();
    for (int i = 0; i < 16; ++i) WarpOutGlow();
    int fadingFrames = 0;
    for (int i = 0; i < 15; ++i) {
        PaletteRecover();
        fadingFrames += Play.WarpInFading;
        // After the glow, WarpInFading reads 1 on each of the first nine recover calls and 0 from
        // the tenth on.
        EXPECT_EQ(Play.WarpInFading, i < 9 ? 1 : 0) << "frame " << i;
    }
    EXPECT_EQ(fadingFrames, 9);
    EXPECT_EQ(GamePalette[95][0], 17);
}

TEST(Palette, PlayerFrame15SnapsTwelveRedsOutsideAWarp) {
    StartLevel();
    for (int i = 0; i < 16; ++i) WarpOutGlow();
    Play.ActorTable[0].lower.frame = 15;
    // With frame 15 and ExitState 0, the twelve listed reds jump straight to ReferencePalette,
    // while the others take their usual single step from 62 to 57.
    PaletteRecover();
    for (int entry : {92, 91, 90, 111, 110, 34, 36, 39, 162, 56, 58, 60})
        EXPECT_EQ(GamePalette[entry][0], ReferencePalette[entry][0]) << entry;
    for (int entry : {95, 37, 106, 104, 11, 42}) EXPECT_EQ(GamePalette[entry][0], 57) << entry;
    EXPECT_EQ(GamePalette[101][0], 62);  // rests at 62, so it never fades

    // While an exit runs the snap waits.
    for (int i = 0; i < 16; ++i) WarpOutGlow();
    // A nonzero ExitState holds off the snap, so entry 92 takes the ordinary step instead.
    Play.ExitState = 1;
    PaletteRecover();
    EXPECT_EQ(GamePalette[92][0], 57);
}

}  // namespace
