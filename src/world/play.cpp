// The play state and its reset.
#include "world/play.h"

#include "world/panel.h"

PlayState Play;

void ReloadLevel() {
    LoadLevel();
    // ResetPlay runs last because it sets the alarm point from the player's position, which the
    // level load writes.
    BuildMiniMap();
    InitActors();
    ResetPlay(PlayReset::SameLevel);
}

void ResetPlay(PlayReset scope) {
    if (scope == PlayReset::Everything) {
        Play = PlayState{};
        // The player's entry 0 is counted even in a zeroed record.
        Play.ActorCount = 1;
        return;
    }
    // Only a level start closes the menu and editor; SameLevel skips straight to the shared part
    // below.
    if (scope == PlayReset::NewLevel) {
        Play.MenuState = MenuStates::Closed;
        Play.EditMode = EditModes::Off;
        Play.KeyLatch = 0;
    }
    Play.FieldRebuildRequest = 1;
    Play.FieldRebuildActive = 1;
    Play.DeathState = DeathStates::Alive;
    Play.AlarmPoint = ActorCentre(Play.ActorTable[0].lower);
    Play.PreviousAlarmPoint = Play.AlarmPoint;
    Play.ShotQueued = 0;
    Play.ExitState = ExitStates::None;
    Play.StartPauseDone = 0;
    Play.SelectedObject = SelectionCodes::Nothing;
}
