// The play state: everything that belongs to the level being played, in one
// record, and the one reset that renews it.
//
// Lifetimes, from the longest:
//  - process: the pictures, sounds and fonts loaded at start-up, the
//    direction table, the data and user folders, the tick calibration, the
//    keyboard and mouse state;
//  - run: LevelNumber, the world name in LevelPath, the frame clock, the
//    dump and the recording;
//  - level: this record. ResetPlay says what a level start renews; the map
//    and the actors are written by the level load and InitActors just
//    before it. What neither touches carries over from the last level on
//    purpose: the actor positions (a level without a player start keeps the
//    player where it was), the camera, the editor's cursor and brush.
#pragma once
#include <cstdint>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "platform/kit.h"
#include "world/level.h"

struct PlayState {
    // The map.
    uint32_t MapGrid[GridColumns * GridRows];  // cell (c, r) at c * 40 + r
    uint8_t CellVariant[GridColumns * GridRows];

    // The actors and the two sequences that end a level.
    Actor ActorTable[MaxActors];
    int8_t ActorCount;
    int8_t CurrentActor;
    uint8_t DeathState;  // 0 alive, 1 just killed, 2 dying, 3 restart the level
    uint8_t ExitState;   // 0 none, 1 transporter reached, 2 warping out, 3 next level

    // The player's step.
    int32_t TargetAngle;
    ByteVector BeamStartOffset;
    StepWindow BarrelWindow;
    uint8_t ShotQueued;

    // The robots' alarm and their path field.
    WorldPoint AlarmPoint;
    WorldPoint PreviousAlarmPoint;
    uint8_t FieldRebuildRequest;
    uint8_t FieldRebuildActive;
    int32_t FieldLevel;

    // The warp-in colours are still fading up.
    uint8_t WarpInFading;

    // The pause menu, the selection shown in the panel, the camera.
    int8_t MenuState;  // 0 play, 1..3 icons, 4..6 settings, 8 quit
    uint8_t KeyLatch;
    int8_t SelectedObject;  // 0 none, 1..9 a wall kind, 2i + 11 actor i, 50 the transporter
    SpriteBlock* SelectedObjectImage;
    SpriteBlock* SelectedLowerImage;
    SpriteBlock* SelectedUpperImage;
    int32_t CameraX;
    int32_t CameraY;
    int8_t DrawOrder[MaxActors];

    // The level editor.
    uint8_t EditMode;
    int32_t EditCursorColumn;  // 16..62
    int32_t EditCursorRow;     // 10..28
    int8_t EditObject;         // -2, -1: nothing; 0..12: EditObjectTable
    int8_t EditRobotCounter;

    // The first frame of the level waits for the player; this says it has.
    uint8_t StartPauseDone;
};

extern PlayState Play;

// How much of the play state a reset renews.
enum class PlayReset {
    // A fresh play state: every field zero, the player alone in the table.
    Everything,
    // A level start in the level loop, after the level is loaded and the
    // actors are placed: the alarm at the player, the path field to rebuild,
    // no sequence, no selection, no queued shot, the menu and editor closed.
    NewLevel,
    // The menu or the editor reloading the level it shows: as a level start,
    // but the menu and the editor stay as they are.
    SameLevel,
};

void ResetPlay(PlayReset scope);

inline uint32_t& Cell(int column, int row) { return Play.MapGrid[column * GridRows + row]; }
inline Actor& Current() { return Play.ActorTable[Play.CurrentActor]; }
