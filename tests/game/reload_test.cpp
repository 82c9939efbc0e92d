// The reload the pause menu and the editor use: a fresh level with the play
// state reset, but the menu, the editor and the key latch left as they are.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "game/game.h"
#include "platform/files.h"
#include "support/scenario.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"

namespace {

TEST(ReloadLevel, ResetsThePlayStateButNotTheMenuOrEditor) {
    scenario::TempFolder folder;
    std::vector<std::string> rows(5, std::string(10, '0'));
    rows[2][3] = 'a';
    rows[1][7] = 'b';
    scenario::WriteFile(folder.path / "data" / "level" / "earth03.dat", scenario::MakeLevel(rows));
    setenv("XDG_DATA_HOME", (folder.path / "user").c_str(), 1);
    ASSERT_TRUE(InitFolders("droidmaze", (folder.path / "data").c_str()));
    std::strcpy(LevelPath, "level\\earth03.dat");
    LevelNumber = 3;

    MenuState = 5;
    EditMode = 1;
    KeyLatch = 1;
    ShotQueued = 1;
    DeathState = 2;
    ExitState = 2;
    StartPauseDone = 1;
    SelectedObject = 13;
    FieldRebuildRequest = 0;
    FieldRebuildActive = 0;
    AlarmPoint = {1, 2};
    PreviousAlarmPoint = {3, 4};
    ActorTable[0].lower.x = 999;

    ReloadLevel();

    // The player's start is cell (19, 12): lower part at (20c - 2, 20r - 7)
    // or wherever the actor table puts it; its centre is lower + (22, 17).
    const Actor& player = ActorTable[0];
    EXPECT_NE(player.lower.x, 999);
    EXPECT_EQ((player.lower.x + 22) / 20, 19);
    EXPECT_EQ((player.lower.y + 17) / 20, 12);
    EXPECT_EQ(AlarmPoint.x, player.lower.x + 22);
    EXPECT_EQ(AlarmPoint.y, player.lower.y + 17);
    EXPECT_EQ(PreviousAlarmPoint.x, AlarmPoint.x);
    EXPECT_EQ(PreviousAlarmPoint.y, AlarmPoint.y);
    EXPECT_EQ(FieldRebuildRequest, 1);
    EXPECT_EQ(FieldRebuildActive, 1);
    EXPECT_EQ(DeathState, 0);
    EXPECT_EQ(ExitState, 0);
    EXPECT_EQ(ShotQueued, 0);
    EXPECT_EQ(StartPauseDone, 0);
    EXPECT_EQ(SelectedObject, 0);
    EXPECT_EQ(ActorCount, 3);

    EXPECT_EQ(MenuState, 5);
    EXPECT_EQ(EditMode, 1);
    EXPECT_EQ(KeyLatch, 1);
    EXPECT_EQ(LevelNumber, 3);
}

}  // namespace
