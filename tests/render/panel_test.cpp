// The status panel and its mini-map: blips, the selected object's picture
// and description, the settings column, and the order of the layers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "font/wfn.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

namespace {

// Palette indices for the test pictures, each distinct so a page pixel's colour tells which
// picture drew it. Mini-map tile kinds 0 to 10 use TileBase + kind (100 to 110), and OldTile marks
// mini-map pixels that BuildMiniMap left untouched.
enum : uint8_t {
    PlayerBlipColour = 50,
    RobotBlipColour = 51,
    LowerColour = 60,
    UpperColour = 61,
    ObjectColour = 62,
    CrossHairColour = 63,
    PanelColour = 64,
    TileBase = 100,
    OldTile = 99
};

// Images are never freed; the list keeps the test's ones reachable.
// (Never destroyed, so it outlasts the leak check at exit.)
std::vector<SpriteBlock*>& MadeImages = *new std::vector<SpriteBlock*>;

// Builds a width × height picture filled with one palette index and records it in MadeImages.
SpriteBlock* Filled(int width, int height, uint8_t index) {
    SpriteBlock* block = NewBlock(width, height);
    MadeImages.push_back(block);
    std::memset(block->pixels, index, static_cast<std::size_t>(width) * height);
    return block;
}

// The 16-bit page value a palette index becomes once drawn, for comparison with PagePixels(1).
uint16_t Colour(uint8_t index) { return PaletteColour(GamePalette[index]); }
// Answers 0, the same value as a cleared page, for points off the page, so probes near the edges
// and TextAt's scan never read outside page 1.
uint16_t PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= PageWidth || y >= PageHeight) return 0;
    return PagePixels(1)[y * PageWidth + x];
}

// A font whose every glyph is one row of eight pixels spelling its own
// character code, so the text on the page can be read back.
std::vector<uint8_t> CodeFont() {
    std::map<int, wfn::Glyph> glyphs;
    // Each glyph is 8 × 1 with its one byte equal to its code, so a lit pixel marks a set bit.
    // Code 0's glyph draws nothing, which is what ends TextAt.
    for (int code = 0; code < 128; ++code) glyphs[code] = {8, 1, {static_cast<uint8_t>(code)}};
    return wfn::Build(glyphs, {8, 1, {0}});
}

// The text drawn in colour at (x, y), read eight pixels a character.
std::string TextAt(int x, int y, uint8_t colour) {
    std::string text;
    // Walks right one 8-pixel cell at a time and stops at the first cell with no pixel in the
    // colour. Text that was never drawn therefore reads as "", and a character with code 0 cannot
    // be read.
    for (;; x += 8) {
        int code = 0;
        // The leftmost pixel is the most significant bit: 'o' (111 = 01101111) leaves x clear and
        // lights x + 1, x + 2, x + 4 … x + 7.
        for (int bit = 0; bit < 8; ++bit) code = code * 2 + (PixelAt(x + bit, y) == Colour(colour));
        if (code == 0) return text;
        text += static_cast<char>(code);
    }
}

class PanelTest : public ::testing::Test {
protected:
    // Declared before font so it is built first; font views these bytes, so they must live as long
    // as the fixture.
    std::vector<uint8_t> fontBytes = CodeFont();
    Font font = wfn::View(fontBytes);

    void SetUp() override {
        // Index 0 is left alone. The third channel runs 1 to 63 and is never zero.
        for (int i = 1; i < 256; ++i) {
            GamePalette[i][0] = static_cast<uint8_t>(i % 64);
            GamePalette[i][1] = static_cast<uint8_t>((i * 5) % 64);
            GamePalette[i][2] = static_cast<uint8_t>(1 + (i * 11) % 63);
        }
        MediumFont = &font;
        PlayerBlip = Filled(1, 1, PlayerBlipColour);
        RobotBlip = Filled(1, 1, RobotBlipColour);
        CrossHairImage = Filled(1, 1, CrossHairColour);
        // 18 bytes is the 17 characters plus the terminator. The settings column reads world
        // "earth" and level "07" out of this path.
        std::memcpy(LevelPath, "level\\earth07.dat", 18);
        std::memset(Play.MapGrid, 0, sizeof Play.MapGrid);
        std::memset(Play.ActorTable, 0, sizeof Play.ActorTable);
        Play.ActorCount = 1;
        Play.ActorTable[0].lower.x = ParkX;
        Play.ActorTable[0].lower.y = ParkY;
        Play.SelectedObject = 0;
        Play.SelectedLowerImage = Play.SelectedUpperImage = Play.SelectedObjectImage = nullptr;
        PanelPicture = MiniMapImage = nullptr;
        Play.MenuState = 0;
        Play.EditMode = 0;
        // Page 1 becomes the drawing target and is then cleared, so any non-zero pixel was drawn
        // by the code under test.
        DrawPage(1);
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
    }
};

// Mini-map cell (c, r) lands at screen (270 + 4c, 350 + 4r). The expected pixels below follow from
// that.
TEST_F(PanelTest, BlipsOnlyEastOfColumn15AndSouthOfRow9) {
    Play.ActorCount = 5;
    // (383 + 22) / 20 = 20 and (288 + 17) / 20 = 15, so the player's blip lands at (270 + 80, 350
    // + 60) = (350, 410).
    Play.ActorTable[0].lower.x = 20 * 20 - 22 + 5;  // cell (20, 15)
    Play.ActorTable[0].lower.y = 15 * 20 - 17 + 5;
    Play.ActorTable[1].lower.x = ParkX;  // parked in the holding area
    Play.ActorTable[1].lower.y = ParkY;
    Play.ActorTable[2].lower.x = 288;  // cell (15, 12)
    Play.ActorTable[2].lower.y = 223;
    Play.ActorTable[3].lower.x = 299;  // cell (16, 12)
    Play.ActorTable[3].lower.y = 224;
    Play.ActorTable[4].lower.x = 1500;  // far beyond the grid: no east or south check
    Play.ActorTable[4].lower.y = 1500;
    DrawStatusPanel();
    EXPECT_EQ(PixelAt(350, 410), Colour(PlayerBlipColour));
    // Actor 3's cell (16, 12) gives (334, 398). Actor 2 in column 15 would land at (330, 398) and
    // must not.
    EXPECT_EQ(PixelAt(334, 398), Colour(RobotBlipColour));
    EXPECT_EQ(PixelAt(330, 398), 0);
    EXPECT_EQ(PixelAt(270 + 8, 350 + 8), 0);
    int robotBlips = 0;
    // Exactly one robot-coloured pixel on the whole page, so the parked, column-15 and far-off
    // actors leave no blip anywhere.
    for (int i = 0; i < PageWidth * PageHeight; ++i) robotBlips += PagePixels(1)[i] == Colour(RobotBlipColour);
    EXPECT_EQ(robotBlips, 1);
}

TEST_F(PanelTest, SelectedObjectPictureAndDescription) {
    Play.SelectedLowerImage = Filled(3, 1, LowerColour);
    Play.SelectedUpperImage = Filled(2, 1, UpperColour);
    Play.SelectedObjectImage = Filled(1, 1, ObjectColour);
    struct Case {
        int selected, laser;
        const char* line1;  // at (155, 407)
        const char* line3;  // at (155, 448)
        bool robotPicture, objectPicture;
    };
    // Selections 10, 11, 13 and 49 show the robot text and picture, and only while the player's
    // laser is 0. Selection 50 shows the transporter whatever the laser is. All other values show
    // nothing.
    const Case cases[] = {
        {13, 0, "security", "enemy", true, false},
        {11, 0, "security", "enemy", true, false},
        {10, 0, "security", "enemy", true, false},
        {49, 0, "security", "enemy", true, false},
        {13, 1, "", "", false, false},  // hidden while the player fires
        {13, 2, "", "", false, false},
        {51, 0, "", "", false, false},
        {61, 0, "", "", false, false},
        {9, 0, "", "", false, false},
        {1, 0, "", "", false, false},
        {0, 0, "", "", false, false},
        {50, 0, "transporter", "warp to next", false, true},
        {50, 1, "transporter", "warp to next", false, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a cleared page, so leftovers from the previous case cannot pass as
        // text.
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
        Play.SelectedObject = static_cast<int8_t>(c.selected);
        Play.ActorTable[0].lower.laser = c.laser;
        DrawStatusPanel();
        EXPECT_EQ(TextAt(155, 407, 2), c.line1) << c.selected << " laser " << c.laser;
        EXPECT_EQ(TextAt(155, 419, 2), c.robotPicture ? "droid" : "") << c.selected;
        EXPECT_EQ(TextAt(155, 448, 2), c.line3) << c.selected;
        EXPECT_EQ(TextAt(155, 460, 2), c.objectPicture ? "level" : "") << c.selected;
        // The body goes over the legs.
        EXPECT_EQ(PixelAt(140, 390) == Colour(UpperColour), c.robotPicture) << c.selected;
        // The legs are three pixels wide and the body two, so x = 142 shows legs beyond the body
        // while x = 140 shows the body on top.
        EXPECT_EQ(PixelAt(142, 390) == Colour(LowerColour), c.robotPicture) << c.selected;
        EXPECT_EQ(PixelAt(160, 390) == Colour(ObjectColour), c.objectPicture) << c.selected;
    }
}

// Order from the bottom: panel picture, selected picture, labels, cross-hair. The 60 × 60 body
// covers the "object:" label.
TEST_F(PanelTest, LabelsLieAbovePicturesAndTheCrossHairAboveAll) {
    PanelPicture = Filled(400, 100, PanelColour);
    Play.SelectedObject = 13;
    Play.SelectedUpperImage = Filled(60, 60, UpperColour);  // reaches over the "object:" label
    DrawStatusPanel();
    EXPECT_EQ(TextAt(155, 395, 2), "object:");
    EXPECT_EQ(TextAt(155, 436, 2), "description:");
    // The first bit of 'o' is clear, so the label leaves (155, 395) showing the body underneath.
    EXPECT_EQ(PixelAt(155, 395), Colour(UpperColour));  // the label's clear bits show the picture
    EXPECT_EQ(PixelAt(186, 424), Colour(CrossHairColour));
    EXPECT_EQ(PixelAt(150, 381), Colour(PanelColour));
}

TEST_F(PanelTest, SettingsColumnHighlightsTheSettingBeingChanged) {
    struct Case {
        int menu;
        uint8_t level, world, edit;
    };
    // Colour 11 marks the setting being changed: MenuState 4 is the level, 5 the world, 6 edit
    // mode. States 0 and 1 draw all three in colour 2.
    const Case cases[] = {{0, 2, 2, 2}, {4, 11, 2, 2}, {5, 2, 11, 2}, {6, 2, 2, 11}, {1, 2, 2, 2}};
    for (const Case& c : cases) {
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
        Play.MenuState = static_cast<int8_t>(c.menu);
        DrawStatusPanel();
        EXPECT_EQ(TextAt(550, 390, c.level), "level:") << c.menu;
        EXPECT_EQ(TextAt(550, 402, c.level), "07") << c.menu;
        EXPECT_EQ(TextAt(550, 420, c.world), "world:") << c.menu;
        EXPECT_EQ(TextAt(550, 432, c.world), "earth") << c.menu;
        EXPECT_EQ(TextAt(550, 450, c.edit), "editmode:") << c.menu;
        EXPECT_EQ(TextAt(550, 462, c.edit), "off") << c.menu;
    }
    // With "edit_93" the world reads "edit_" and the level "93", as "earth07" gave "earth" and
    // "07".
    std::memcpy(LevelPath, "level\\edit_93.dat", 18);
    std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
    Play.MenuState = 0;
    DrawStatusPanel();
    EXPECT_EQ(TextAt(550, 432, 2), "edit_");
    EXPECT_EQ(TextAt(550, 402, 2), "93");
}

class MiniMapTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // 8 x 8 tiles: only their top-left 4 x 4 belongs in the map.
        for (int kind = 0; kind < 11; ++kind) {
            MiniMapTiles[kind] = Filled(8, 8, 200);
            for (int y = 0; y < 4; ++y) std::memset(MiniMapTiles[kind]->pixels + 8 * y, TileBase + kind, 4);
        }
        // 196 × 84 is 49 × 21 cells of 4 pixels: columns 15 to 63 and rows 9 to 29.
        MiniMapImage = Filled(196, 84, OldTile);
    }
    // Reads the mini-map with its 196-pixel row stride.
    static uint8_t MapPixel(int x, int y) { return MiniMapImage->pixels[y * 196 + x]; }
};

TEST_F(MiniMapTest, EachKindCopiesItsTileAndStartMarkersKeepTheOldOne) {
    // Every cell gets 0x0123. Cell (18, 9) keeps it and still draws as kind 0 at pixel (12, 0).
    for (uint32_t& word : Play.MapGrid) word = 0x0123;  // path bits do not change the kind
    Cell(15, 9) = WallNorth | 0x0042;
    Cell(16, 9) = PlayerStart;
    Cell(17, 9) = RobotMarker;
    Cell(63, 29) = Transporter;
    // Cell (20, 12) maps to pixel ((20 − 15) × 4, (12 − 9) × 4) = (20, 12).
    Cell(20, 12) = SolidBlock;
    Cell(21, 12) = CornerSouthEast;
    Cell(40, 30) = SolidBlock;  // below the map
    BuildMiniMap();
    EXPECT_EQ(MapPixel(0, 0), TileBase + 3);
    EXPECT_EQ(MapPixel(3, 3), TileBase + 3);
    // Cells (16, 9) and (17, 9) hold the start and robot markers, so pixels 4 to 11 keep OldTile.
    EXPECT_EQ(MapPixel(4, 0), OldTile);
    EXPECT_EQ(MapPixel(11, 3), OldTile);
    EXPECT_EQ(MapPixel(12, 0), TileBase + 0);
    EXPECT_EQ(MapPixel(20, 12), TileBase + 5);
    EXPECT_EQ(MapPixel(24, 15), TileBase + 9);
    EXPECT_EQ(MapPixel(192, 80), TileBase + 10);
    EXPECT_EQ(MapPixel(195, 83), TileBase + 10);
    for (int x = 0; x < 196; ++x)
        for (int y = 0; y < 84; ++y) EXPECT_NE(MapPixel(x, y), 200) << x << ", " << y;
}

TEST_F(MiniMapTest, EditorRebuildsTheMapEveryPanel) {
    BuildMiniMap();
    Cell(30, 15) = WallWest;
    DrawStatusPanel();
    // Outside edit mode the panel does not rebuild, so cell (30, 15) at pixel ((30 − 15) × 4, (15
    // − 9) × 4) = (60, 24) still shows the earlier kind.
    EXPECT_EQ(MapPixel(60, 24), TileBase + 0);  // not in play
    Play.EditMode = 1;
    std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
    DrawStatusPanel();
    EXPECT_EQ(MapPixel(60, 24), TileBase + 2);
    // Drawn at (330, 386): cell (c, r) on the screen at (270 + 4c, 350 + 4r).
    EXPECT_EQ(PixelAt(270 + 4 * 30, 350 + 4 * 15), Colour(TileBase + 2));
    EXPECT_EQ(TextAt(550, 462, 2), "on");
}

}  // namespace
