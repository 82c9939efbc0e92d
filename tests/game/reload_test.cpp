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
#include "world/play.h"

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

    Play.MenuState = 5;
    Play.EditMode = 1;
    Play.KeyLatch = 1;
    Play.ShotQueued = 1;
    Play.DeathState = 2;
    Play.ExitState = 2;
    Play.StartPauseDone = 1;
    Play.SelectedObject = 13;
    Play.FieldRebuildRequest = 0;
    Play.FieldRebuildActive = 0;
    Play.AlarmPoint = {1, 2};
    Play.PreviousAlarmPoint = {3, 4};
    Play.ActorTable[0].lower.x = 999;

    ReloadLevel();

    // The player's start is cell (19, 12): lower part at (20c - 2, 20r - 7)
    // or wherever the actor table puts it; its centre is lower + (22, 17).
    const Actor& player = Play.ActorTable[0];
    EXPECT_NE(player.lower.x, 999);
    EXPECT_EQ((player.lower.x + 22) / 20, 19);
    EXPECT_EQ((player.lower.y + 17) / 20, 12);
    EXPECT_EQ(Play.AlarmPoint.x, player.lower.x + 22);
    EXPECT_EQ(Play.AlarmPoint.y, player.lower.y + 17);
    EXPECT_EQ(Play.PreviousAlarmPoint.x, Play.AlarmPoint.x);
    EXPECT_EQ(Play.PreviousAlarmPoint.y, Play.AlarmPoint.y);
    EXPECT_EQ(Play.FieldRebuildRequest, 1);
    EXPECT_EQ(Play.FieldRebuildActive, 1);
    EXPECT_EQ(Play.DeathState, 0);
    EXPECT_EQ(Play.ExitState, 0);
    EXPECT_EQ(Play.ShotQueued, 0);
    EXPECT_EQ(Play.StartPauseDone, 0);
    EXPECT_EQ(Play.SelectedObject, 0);
    EXPECT_EQ(Play.ActorCount, 3);

    EXPECT_EQ(Play.MenuState, 5);
    EXPECT_EQ(Play.EditMode, 1);
    EXPECT_EQ(Play.KeyLatch, 1);
    EXPECT_EQ(LevelNumber, 3);
}

}  // namespace
