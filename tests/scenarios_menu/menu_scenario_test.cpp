// Whole sessions, headless: the pause menu changing the level, the editor
// painting and saving a level, and a warp through a transporter with its
// glow, its fade and its sounds.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

using scenario::ActorFields;
using scenario::Field;
using scenario::Int;
using scenario::Ints;

// Small closed rooms drawn from column 16, row 10.
const std::vector<std::string> RoomA = {"55555555", "5a000005", "55555555"};
const std::vector<std::string> RoomB = {"5555555", "50a0005", "5555555"};

std::string Keys(const std::vector<std::string>& frames) {
    std::string text = "# one line per PumpFrame call\n";
    for (const std::string& keys : frames) text += "1 " + keys + "\n";
    return text;
}

TEST(MenuSession, ChangesTheLevelAndResumes) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), scenario::MakeLevel(RoomA));
    scenario::WriteFile(scenario::UserLevel(folder, "earth01.dat"), scenario::MakeLevel(RoomB));
    scenario::WriteFile(folder.path / "keys.txt",
                        Keys({"Right", "Right",                      // frame 0, then the level-start pause
                              "Esc",                                 // 1: the menu opens at the end of the step
                              "Right", "Right", "-", "Right",        // 2..5: play -> exit (held: once) -> edit
                              "Return", "Right",                     // 6: settings; 7: level 1, reloaded
                              "Esc", "Left", "-", "Left", "Return",  // 8: edit icon; 9..12: back to play, resume
                              "-", "Right",                          // the new level's start pause
                              "Right"}));                            // 13: the player walks on level 1
    const scenario::Result run =
        scenario::RunGame(folder, {"--headless", "--no-title", "--play", (folder.path / "keys.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 14u);

    const int menu[14] = {0, 1, 2, 2, 2, 3, 4, 4, 3, 2, 2, 1, 0, 0};
    const int level[14] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    for (int f = 0; f < 14; ++f) {
        EXPECT_EQ(Int(run.dump[f], "menu"), menu[f]) << "frame " << f;
        EXPECT_EQ(Int(run.dump[f], "level"), level[f]) << "frame " << f;
    }
    // Level 0: a at (17, 11), lower x 328; one step east in frame 0 and none
    // while the menu is open (frame 1 reads Esc, no direction).
    for (int f = 0; f <= 6; ++f) EXPECT_EQ(ActorFields(run.dump[f], 0)[scenario::LowerX], 330) << f;
    EXPECT_EQ(ActorFields(run.dump[1], 0)[scenario::Frame], 2);
    EXPECT_EQ(ActorFields(run.dump[6], 0)[scenario::Frame], 2) << "frozen while the menu is open";
    // Level 1 from frame 7: a at (18, 11), lower x 348, reset and standing
    // until the pause is over.
    for (int f = 7; f <= 12; ++f) {
        EXPECT_EQ(ActorFields(run.dump[f], 0)[scenario::LowerX], 348) << f;
        EXPECT_EQ(ActorFields(run.dump[f], 0)[scenario::Frame], 0) << f;
    }
    EXPECT_EQ(ActorFields(run.dump[13], 0)[scenario::LowerX], 350);
}

TEST(EditorSession, PaintsSavesAndReloads) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), scenario::MakeLevel(RoomA));
    scenario::WriteFile(scenario::UserLevel(folder, "edit_00.dat"),
                        scenario::MakeLevel({"5555555555", "5000000a05", "5555555555"}));
    std::vector<std::string> keys = {"Right", "Right",  "Esc",                  // walk, pause, menu opens
                                     "Left",  "Return",                         // 2: play wraps to edit; 3: settings
                                     "Down",  "-",      "Down",                 // 4..6: world, then edit mode
                                     "Right",                                   // 7: the editor opens on edit_00
                                     "-",     "Down",   "-",    "Right", "-"};  // 8..13: cursor to (17, 11)
    for (int i = 0; i < 7; ++i) {  // 14..27: objects -1, 0, 1, 2, 3, 4, 5, each painted as chosen
        keys.push_back("LCtrl+Right");
        keys.push_back("-");
    }
    keys.insert(keys.end(), {"Right", "-", "Esc"});  // 28: trail to (18, 11); 30: save and close
    scenario::WriteFile(folder.path / "keys.txt", Keys(keys));
    const scenario::Result run =
        scenario::RunGame(folder, {"--headless", "--no-title", "--play", (folder.path / "keys.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), keys.size() - 1);  // the pause took one entry
    const std::size_t last = run.dump.size() - 1;

    EXPECT_EQ(Int(run.dump[6], "menu"), 6);
    EXPECT_EQ(Int(run.dump[7], "edit"), 1);
    EXPECT_EQ(Field(run.dump[7], "world"), "\"edit_\"");
    EXPECT_EQ(Ints(run.dump[7], "editCursor"), (std::vector<long>{16, 10, -2}));
    EXPECT_EQ(Ints(run.dump[9], "editCursor"), (std::vector<long>{16, 11, -2}));
    EXPECT_EQ(Ints(run.dump[11], "editCursor"), (std::vector<long>{17, 11, -2}));
    EXPECT_EQ(Ints(run.dump[13], "editCursor"), (std::vector<long>{17, 11, -1}));
    EXPECT_EQ(Ints(run.dump[25], "editCursor"), (std::vector<long>{17, 11, 5}));
    EXPECT_EQ(Ints(run.dump[27], "editCursor"), (std::vector<long>{18, 11, 5}));
    // The player's preview stands ten pixels lower than a loaded level puts it.
    EXPECT_EQ(ActorFields(run.dump[8], 0)[scenario::LowerY], 11 * 20);

    // Escape saved and reloaded; the menu's own step saw Escape still held
    // in the same frame and went back to the edit icon.
    EXPECT_EQ(Int(run.dump[last], "edit"), 0);
    EXPECT_EQ(Int(run.dump[last], "menu"), 3);
    EXPECT_EQ(ActorFields(run.dump[last], 0)[scenario::LowerY], 11 * 20 - 10);
    const std::string saved = scenario::ReadFile(scenario::UserLevel(folder, "edit_00.dat"));
    ASSERT_EQ(saved.size(), 40u * 66u);
    EXPECT_EQ(saved.substr(11 * 66, 66), std::string(16, '0') + "5550000a05" + std::string(38, '0') + "\r\n");
    EXPECT_EQ(saved.substr(10 * 66, 66), std::string(16, '0') + "5555555555" + std::string(38, '0') + "\r\n");
}

TEST(Warp, GlowsOutAndFadesIntoTheNextLevel) {
    scenario::TempFolder folder;
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), scenario::MakeLevel({"55555", "5a!05", "55555"}));
    scenario::WriteFile(scenario::UserLevel(folder, "earth01.dat"), scenario::MakeLevel(RoomB));
    std::vector<std::string> keys = {"Right", "Right"};
    for (int i = 0; i < 16; ++i) keys.push_back("-");
    keys.insert(keys.end(), {"Right", "Right", "Right"});
    scenario::WriteFile(folder.path / "keys.txt", Keys(keys));
    const scenario::Result run =
        scenario::RunGame(folder, {"--headless", "--no-title", "--play", (folder.path / "keys.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 19u);

    // Frame 0: the step east touches the transporter; exit goes 1 and 2 in
    // the same turn, and 3 once the player's frame passes 15.
    EXPECT_EQ(Int(run.dump[0], "exit"), 2);
    EXPECT_EQ(Int(run.dump[16], "exit"), 3);
    EXPECT_EQ(Int(run.dump[17], "level"), 1);
    EXPECT_EQ(Int(run.dump[17], "exit"), 0);

    // Entry 95 (17, 17, 27 at rest) leads the warp field. Frames 1..16 glow:
    // red +5 up to 57, then 62; green and blue -1 a frame.
    const int red[17] = {17, 22, 27, 32, 37, 42, 47, 52, 57, 62, 62, 62, 62, 62, 62, 62, 62};
    for (int f = 0; f <= 16; ++f) {
        const std::vector<long> warp = Ints(run.dump[f], "warp");
        ASSERT_EQ(warp.size(), 57u);
        EXPECT_EQ(warp[0], red[f]) << f;
        EXPECT_EQ(warp[1], 17 - f) << f;
        EXPECT_EQ(warp[2], 27 - f) << f;
    }
    // The next level fades back: red -5, green and blue +1 a frame.
    EXPECT_EQ(Ints(run.dump[17], "warp")[0], 57);
    EXPECT_EQ(Ints(run.dump[17], "warp")[1], 2);
    EXPECT_EQ(Ints(run.dump[18], "warp")[0], 52);
    // Entry 11 (61, 61, 61), fifteenth in the field: red 62 from the first
    // glow on, then 57 and there it stays.
    EXPECT_EQ(Ints(run.dump[1], "warp")[14 * 3], 62);
    EXPECT_EQ(Ints(run.dump[18], "warp")[14 * 3], 57);

    EXPECT_NE(run.dump[1].find("[\"warpout5\",64]"), std::string::npos) << run.dump[1];
    EXPECT_NE(run.dump[18].find("[\"warpin2\",64]"), std::string::npos) << run.dump[18];
    EXPECT_EQ(run.dump[17].find("warpin2"), std::string::npos) << "the player's frame is 1 there";
}

}  // namespace
