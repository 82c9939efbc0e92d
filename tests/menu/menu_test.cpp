// The pause menu and its level settings, and the level editor, frame by
// frame with the keys set by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "game/game.h"
#include "platform/files.h"
#include "shell/input.h"
#include "support/scenario.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/play.h"
#include "world/render.h"

namespace {

class Menu : public ::testing::Test {
protected:
    scenario::TempFolder folder;

    void SetUp() override {
        std::snprintf(UserFolder, sizeof UserFolder, "%s/user", folder.path.c_str());
        std::snprintf(DataFolder, sizeof DataFolder, "%s/data", folder.path.c_str());
        // Copies 18 bytes: the 17 characters of the path plus its terminating zero.
        std::memcpy(LevelPath, "level\\earth00.dat", 18);
        // Levels 0, 1, 89 and 90 of the earth world let the level-setting test reload at both
        // bounds and one step inside each.
        for (const char* name : {"earth00.dat", "earth01.dat", "earth89.dat", "earth90.dat"})
            WriteLevel(name, scenario::MakeLevel({"a0b"}));
        // As the editor tests read it, the rows start at column 16, row 10. So 'a' at index 4 of
        // the third row lands at (20, 12), and the robots land at (26, 12) and (30, 14).
        WriteLevel("edit_00.dat", scenario::MakeLevel({"", "", "0000a00000b", "", "00000000000000b"}, 16, 10));
    }

    void WriteLevel(const std::string& name, const std::string& text) {
        scenario::WriteFile(folder.path / "user" / "level" / name, text);
    }

    std::string UserFile(const std::string& name) { return scenario::ReadFile(folder.path / "user" / "level" / name); }

    // Clears every key and then marks only the listed ones with the high bit. An empty list is a
    // frame with every key released, which is what frees the latch for the next press.
    static void Keys(std::initializer_list<uint8_t> held) {
        std::memset(KeyState, 0, sizeof KeyState);
        for (uint8_t key : held) KeyState[key] = 0x80;
    }
    static void MenuFrame(std::initializer_list<uint8_t> held = {}) {
        Keys(held);
        RunMenu(KeyState);
    }
    static void EditorFrame(std::initializer_list<uint8_t> held = {}) {
        Keys(held);
        RunEditor(KeyState);
    }
    // Opens the editor on edit_00 the way the edit-mode setting does.
    static void OpenEditor() {
        // State 6 is the edit-mode setting, and Right on it switches the editor on. The key array
        // is cleared afterwards so no key is left held.
        Play.MenuState = 6;
        MenuFrame({KeyRight});
        std::memset(KeyState, 0, sizeof KeyState);
    }
    // A cell word that no level file gives, to tell whether a reload happened.
    static void Scribble() { Cell(40, 30) = 0x5555; }
    // The pattern survives only if no level load has rewritten cell (40, 30).
    static bool Reloaded() { return Cell(40, 30) != 0x5555; }
};

TEST_F(Menu, ReturnOnTheIconsResumesQuitsOrOpensTheSettings) {
    // Icon 1 resumes (state 0), icon 2 goes to state 8, and icon 3 opens the first setting, state
    // 4.
    const struct { int8_t state, after; } cases[] = {{1, 0}, {2, 8}, {3, 4}};
    for (auto c : cases) {
        Play.MenuState = c.state;
        Play.KeyLatch = 0;
        MenuFrame({KeyReturn});
        EXPECT_EQ(Play.MenuState, c.after);
    }
    // This is checked after the last case, the one that entered the settings.
    EXPECT_EQ(Play.KeyLatch, 1) << "the settings start with the latch set";
}

// In these tests a latch of 1 lets a press act. The empty frames between presses release the keys;
// without them a held key acts only once.
TEST_F(Menu, EachPressMovesOneIcon) {
    Play.MenuState = 3;
    Play.KeyLatch = 1;
    MenuFrame({KeyLeft});
    MenuFrame();
    MenuFrame({KeyLeft});
    MenuFrame();
    MenuFrame({KeyRight});
    EXPECT_EQ(Play.MenuState, 2);  // 3 -> 2 -> 1 -> 2

    MenuFrame();
    // The first held frame moves 2 to 3, and the next four do nothing until the key is released.
    for (int i = 0; i < 5; ++i) MenuFrame({KeyRight});
    EXPECT_EQ(Play.MenuState, 3) << "holding Right moves once";
    MenuFrame();
    MenuFrame({KeyRight});
    EXPECT_EQ(Play.MenuState, 1) << "3 wraps to 1";
}

TEST_F(Menu, TheHighlightLeavesThePaletteAsItWas) {
    // Known values in entries 45 and 47 show whether drawing the highlight on icon 2 puts them
    // back.
    GamePalette[45][1] = 13;
    GamePalette[47][1] = 17;
    Play.MenuState = 2;
    MenuFrame();
    EXPECT_EQ(GamePalette[45][1], 13);
    EXPECT_EQ(GamePalette[47][1], 17);
}

TEST_F(Menu, LevelSettingReloadsWithinZeroToNinety) {
    const struct {
        int level;
        uint8_t key;
        int after;
    } cases[] = {{90, KeyRight, 90}, {0, KeyLeft, 0}, {89, KeyRight, 90}, {1, KeyLeft, 0}};
    for (auto c : cases) {
        Play.MenuState = 4;
        Play.KeyLatch = 1;
        LevelNumber = static_cast<int8_t>(c.level);
        Scribble();
        MenuFrame({c.key});
        EXPECT_EQ(LevelNumber, c.after);
        EXPECT_TRUE(Reloaded()) << "level " << c.level;
        EXPECT_EQ(Play.KeyLatch, 0);
        Scribble();
        // The key is still held and the latch is now 0, so this frame must leave the scribble
        // alone.
        MenuFrame({c.key});
        EXPECT_FALSE(Reloaded()) << "one reload per press";
    }
}

// Unlike the level setting, this one has no latch, so each held frame reloads. After three frames
// of Right the world is edit_, and one frame of Left brings back earth.
TEST_F(Menu, WorldSettingReloadsEveryFrameWhileHeld) {
    Play.MenuState = 5;
    for (int frame = 0; frame < 3; ++frame) {
        Scribble();
        MenuFrame({KeyRight});
        EXPECT_TRUE(Reloaded()) << frame;
    }
    EXPECT_STREQ(WorldName(), "edit_");
    MenuFrame({KeyLeft});
    EXPECT_STREQ(WorldName(), "earth");
}

TEST_F(Menu, SettingsWrapAndLeftCtrlBlocksUpAndDown) {
    Play.MenuState = 6;
    Play.KeyLatch = 1;
    // The settings run from 4 to 6: Down from 6 wraps to 4, and Up from 4 wraps back to 6 once
    // Left Ctrl is let go.
    MenuFrame({KeyDown});
    EXPECT_EQ(Play.MenuState, 4);
    MenuFrame();
    MenuFrame({KeyUp, KeyLeftCtrl});
    EXPECT_EQ(Play.MenuState, 4);
    MenuFrame();
    MenuFrame({KeyUp});
    EXPECT_EQ(Play.MenuState, 6);
}

TEST_F(Menu, EscapeLeadsFromTheSettingsBackToTheEditIcon) {
    // Escape returns from any setting to the edit icon (state 3), and on the icons it changes
    // nothing.
    for (int8_t state : {4, 5, 6}) {
        Play.MenuState = state;
        MenuFrame({KeyEscape});
        EXPECT_EQ(Play.MenuState, 3) << int(state);
    }
    for (int8_t state : {1, 2, 3}) {
        Play.MenuState = state;
        MenuFrame({KeyEscape});
        EXPECT_EQ(Play.MenuState, state);
    }
}

TEST_F(Menu, TheEditModeSettingOpensTheEditorOnItsLevel) {
    OpenEditor();
    EXPECT_EQ(Play.EditMode, 1);
    EXPECT_EQ(Play.MenuState, 6);
    // The cursor opens at the corner the fixture placed the level at, with object -2 chosen.
    EXPECT_EQ(Play.EditCursorColumn, 16);
    EXPECT_EQ(Play.EditCursorRow, 10);
    EXPECT_EQ(Play.EditObject, -2);
    EXPECT_STREQ(WorldName(), "edit_");
    EXPECT_EQ(Cell(20, 12), PlayerStart);
    EXPECT_EQ(Cell(26, 12), RobotMarker);
    EXPECT_EQ(Cell(30, 14), RobotMarker);
    EXPECT_EQ(Play.ActorCount, 4);
    UpdateCamera();
    EXPECT_EQ(Play.CameraX, 160);
    EXPECT_EQ(Play.CameraY, 100);
}

TEST_F(Menu, MovingWithAnObjectPaintsATrail) {
    OpenEditor();
    Play.EditObject = 3;
    // A frame with no key paints the starting cell (16, 10). Each step right then paints the cell
    // the cursor moves into.
    EditorFrame();
    for (int step = 0; step < 3; ++step) {
        EditorFrame({KeyRight});
        EditorFrame();
    }
    for (int column = 16; column <= 19; ++column) EXPECT_EQ(Cell(column, 10), WallNorth) << column;
    EXPECT_EQ(Cell(20, 10), Empty);
    EXPECT_EQ(Play.EditCursorColumn, 19);
}

TEST_F(Menu, ThePlayerStartMovesAndIsNeverErased) {
    OpenEditor();
    Play.EditCursorColumn = 20;
    Play.EditCursorRow = 12;
    Play.EditObject = 0;  // erasing the start cell does nothing
    EditorFrame();
    EXPECT_EQ(Cell(20, 12), PlayerStart);

    // Object 12 carries the start. Two presses with a release between them move it from 20 to 21
    // to 22.
    Play.EditObject = 12;
    EditorFrame({KeyRight});
    EditorFrame();
    EditorFrame({KeyRight});
    EXPECT_EQ(Cell(22, 12), PlayerStart);
    EXPECT_EQ(Cell(20, 12), Empty);
    EXPECT_EQ(Cell(21, 12), Empty) << "a cell the start leaves becomes floor";
    // The preview stands ten pixels lower than a loaded level puts the player.
    EXPECT_EQ(Play.ActorTable[0].lower.x, 20 * 22 - 12);
    EXPECT_EQ(Play.ActorTable[0].lower.y, 20 * 12);
    EXPECT_EQ(Play.ActorTable[0].upper.y, 20 * 12 - 31);
}

TEST_F(Menu, PaintingOverARobotRenumbersTheRest) {
    OpenEditor();
    Play.EditCursorColumn = 26;
    Play.EditCursorRow = 12;
    // Object 5 paints a solid block over the robot at (26, 12). That drops the actor count from 4
    // to 3, and the robot at (30, 14) moves down into slot 2.
    Play.EditObject = 5;
    EditorFrame();
    EXPECT_EQ(Cell(26, 12), SolidBlock);
    EXPECT_EQ(Play.ActorCount, 3);
    // That is x = 600 - 12 = 588 and y = 280 - 7 = 273.
    EXPECT_EQ(Play.ActorTable[2].lower.x, 30 * 20 - 12);  // the robot of row 14 is now actor 2
    EXPECT_EQ(Play.ActorTable[2].lower.y, 14 * 20 - 7);

    Play.EditCursorColumn = 30;
    Play.EditCursorRow = 14;
    Play.EditObject = 0;
    EditorFrame();
    EXPECT_EQ(Play.ActorCount, 1) << "no robot left";
}

TEST_F(Menu, NoMoreThan21Robots) {
    OpenEditor();
    // Object 11 paints robot markers along row 20. The latch is freed before every frame so each
    // frame can place one, across up to 30 columns.
    Play.EditObject = 11;
    int painted = 0;
    for (int column = 31; column <= 60 && painted < 30; ++column, ++painted) {
        Play.EditCursorColumn = column;
        Play.EditCursorRow = 20;
        Play.KeyLatch = 1;
        EditorFrame();
    }
    EXPECT_EQ(Play.ActorCount, 2 + 21);
    // The level brought two robots, so nineteen more could be painted.
    EXPECT_EQ(Cell(31 + 18, 20), RobotMarker);
    // Columns 31 to 49 take the nineteen markers, and column 50 is where the limit stops painting.
    EXPECT_EQ(Cell(31 + 19, 20), Empty);
}

TEST_F(Menu, AKeyAtTheBoundStillTakesTheLatch) {
    OpenEditor();
    // At column 16 Left cannot move the cursor, yet the latch still drops to 0. The next two keys
    // therefore wait for a frame with nothing held.
    EditorFrame({KeyLeft});
    EXPECT_EQ(Play.EditCursorColumn, 16);
    EXPECT_EQ(Play.KeyLatch, 0);
    EditorFrame({KeyRight, KeyLeft});
    EXPECT_EQ(Play.EditCursorColumn, 16) << "nothing until every key is released";
    EditorFrame();
    EditorFrame({KeyRight});
    EXPECT_EQ(Play.EditCursorColumn, 17);
}

TEST_F(Menu, TheObjectWrapsAtBothEnds) {
    OpenEditor();
    // With Left Ctrl held, Left and Right step the object. Stepping right from 12 wraps to -1, not
    // to the -2 the editor opens with.
    EditorFrame({KeyLeftCtrl, KeyLeft});
    EXPECT_EQ(Play.EditObject, 12) << "from -2";
    EditorFrame();
    EditorFrame({KeyLeftCtrl, KeyRight});
    EXPECT_EQ(Play.EditObject, -1) << "from 12";
    EditorFrame();
    EditorFrame({KeyLeftCtrl, KeyDown});
    EXPECT_EQ(Play.EditObject, -1);
    EXPECT_EQ(Play.EditCursorRow, 10) << "Up and Down do nothing with Left Ctrl";
}

TEST_F(Menu, EscapeSavesReloadsAndReturnsToTheMenu) {
    OpenEditor();
    Play.EditCursorColumn = 17;
    Play.EditCursorRow = 10;
    // Object 10 at (17, 10) is saved as '!' in row 10 of the file.
    Play.EditObject = 10;
    EditorFrame();
    const int previewY = Play.ActorTable[0].upper.y;
    EditorFrame({KeyEscape});
    EXPECT_EQ(Play.EditMode, 0);
    EXPECT_EQ(Play.MenuState, 6);
    EXPECT_EQ(Play.KeyLatch, 0);

    const std::string saved = UserFile("edit_00.dat");
    // The file holds 40 rows of 64 characters, each ending in CR LF, so 40 * 66 = 2640 bytes, and
    // row r starts at byte r * 66.
    ASSERT_EQ(saved.size(), 40u * 66u);
    std::string expectedRow10 = std::string(64, '0');
    expectedRow10[17] = '!';
    EXPECT_EQ(saved.substr(10 * 66, 66), expectedRow10 + "\r\n");
    // Row 12 from column 20 still holds the start and the first robot, seven cells apart.
    EXPECT_EQ(saved.substr(12 * 66 + 20, 7), "a00000b");
    EXPECT_EQ(saved.substr(14 * 66 + 30, 1), "b");
    EXPECT_EQ(Play.ActorTable[0].upper.y, previewY - 10) << "reloaded, standing where a loaded level puts it";
    EXPECT_EQ(Cell(20, 12), Empty) << "outside the editor the start is floor";
    EXPECT_EQ(Play.ActorCount, 4);
}

// A save that cannot be written (here the user folder cannot be made, even by
// root) leaves the earlier file as it was, says why on stderr, and the menu
// the editor returns to shows a note about it.
TEST_F(Menu, AFailedSaveKeepsTheOldFileAndSaysSo) {
    // The data folder holds the earlier edit_00 and the font, so the reload and the note can both
    // work while the user folder cannot be written.
    const std::filesystem::path data = folder.path / "data";
    const std::string original = scenario::MakeLevel({"a0b"});
    scenario::WriteFile(data / "level" / "edit_00.dat", original);
    std::filesystem::create_directories(data / "gfx");
    std::filesystem::copy_file(DROIDMAZE_DATA_DIR "/gfx/medium.wfn", data / "gfx" / "medium.wfn");
    scenario::WriteFile(folder.path / "blocker", "a file where a folder should be");
    // The user folder now lies under a regular file, so creating it fails.
    std::snprintf(UserFolder, sizeof UserFolder, "%s/blocker/user", folder.path.c_str());
    MediumFont = LoadFont("gfx\\medium.wfn");
    ASSERT_NE(MediumFont, nullptr);
    // Entry 11 gets a known grey, so pixels of the note's ink can be counted later.
    GamePalette[11][0] = GamePalette[11][1] = GamePalette[11][2] = 61;

    OpenEditor();
    ASSERT_EQ(Play.EditMode, 1);
    Play.EditCursorColumn = 17;
    Play.EditObject = 5;
    EditorFrame();
    ASSERT_EQ(Cell(17, 10), SolidBlock);
    // Stderr is captured only around the frame that saves.
    testing::internal::CaptureStderr();
    EditorFrame({KeyEscape});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Play.EditMode, 0);
    EXPECT_EQ(Play.MenuState, 6);
    EXPECT_NE(said.find("could not save level\\edit_00.dat"), std::string::npos) << said;
    EXPECT_EQ(scenario::ReadFile(data / "level" / "edit_00.dat"), original);
    EXPECT_EQ(Cell(17, 10), Empty) << "the level read back is the earlier one";

    // The note: text in the bright text colour, below the icons in the play area.
    DrawPage(1);
    // Page 1 is cleared to black first, so the only pixels matching the ink are the ones the menu
    // frame draws.
    SetColour(MakeColour(0, 0, 0));
    FillRect(0, 0, PageWidth - 1, PageHeight - 1);
    MenuFrame();
    const uint16_t ink = PaletteColour(GamePalette[11]);
    int inked = 0;
    const uint16_t* page = CurrentPagePixels();
    // The counted box spans y 100 to 139 and x 72 to 567, below the icons.
    for (int y = 100; y < 140; ++y)
        for (int x = 72; x < 568; ++x) inked += page[y * PageWidth + x] == ink;
    EXPECT_GT(inked, 100) << "a note on screen";
}

}  // namespace
