// The play state back to how a fresh process finds it, for tests that share
// one process with others.
#pragma once
#include <cstring>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "shell/input.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"
#include "world/render.h"

namespace support {

// Every global of the map, the actors, their step, the robots and the beam
// selection at its program-start value: all zero, with one actor in use.
inline void ResetPlayState() {
    std::memset(MapGrid, 0, sizeof MapGrid);
    std::memset(ActorTable, 0, sizeof ActorTable);
    std::memset(KeyState, 0, sizeof KeyState);
    ActorCount = 1;
    CurrentActor = 0;
    DeathState = 0;
    ExitState = 0;
    MenuState = 0;
    ShotQueued = 0;
    TargetAngle = 0;
    BeamStartOffset = {0, 0};
    BarrelWindow = {0, 0};
    FieldRebuildRequest = 0;
    FieldRebuildActive = 0;
    FieldLevel = 0;
    AlarmPoint = {0, 0};
    PreviousAlarmPoint = {0, 0};
    SelectedObject = 0;
    SelectedObjectImage = nullptr;
    SelectedLowerImage = nullptr;
    SelectedUpperImage = nullptr;
    CameraX = 0;
    CameraY = 0;
}

}  // namespace support
