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

// The codes below are stored as plain numbers in the play state, the dump
// and the peer record, so they are named constants rather than enum types.

// Play.MenuState: where the pause menu stands; 0 while playing.
namespace MenuStates {
enum : int8_t {
    Closed = 0,
    PlayIcon = 1,
    ExitIcon = 2,
    EditIcon = 3,
    LevelSetting = 4,
    WorldSetting = 5,
    EditSetting = 6,
    Quit = 8,
};
}

// Play.DeathState: the player's destruction, run on the player's frames.
namespace DeathStates {
enum : uint8_t { Alive = 0, JustKilled = 1, Dying = 2, RestartLevel = 3 };
}

// Play.ExitState: the way out through the transporter.
namespace ExitStates {
enum : uint8_t { None = 0, Reached = 1, WarpingOut = 2, NextLevel = 3 };
}

// Play.SelectedObject: what the player's aiming line last stopped at, shown
// in the panel. Walls carry their level file digit; actor i is 2i + 11.
namespace SelectionCodes {
enum : int8_t {
    Nothing = 0,
    EastWall = 1,
    WestWall = 2,
    NorthWall = 3,
    SouthWall = 4,
    SolidBlock = 5,
    NorthEastCorner = 6,
    NorthWestCorner = 7,
    SouthWestCorner = 8,
    SouthEastCorner = 9,
    FirstActor = 10,
    LastActor = 49,
    Transporter = 50,
};
}
inline int8_t SelectionOfActor(int index) { return static_cast<int8_t>(2 * index + 11); }
inline int ActorOfSelection(int8_t selection) { return (selection - 11) / 2; }
inline bool SelectsActor(int8_t selection) {
    return selection >= SelectionCodes::FirstActor && selection <= SelectionCodes::LastActor;
}

// Play.EditMode: the level editor is open.
namespace EditModes {
enum : uint8_t { Off = 0, On = 1 };
}

// Play.EditObject: the editor's brush, an index into EditObjectTable. Below
// 0 nothing is painted: -2 as the editor opens, -1 once Ctrl has stepped
// below the table.
namespace EditBrushes {
enum : int8_t { Unchosen = -2, Nothing = -1, First = 0, Erase = 0, Robot = 11, Player = 12, Last = 12 };
}

struct PlayState {
    // The map.
    uint32_t MapGrid[GridColumns * GridRows];  // cell (c, r) at c * 40 + r
    uint8_t CellVariant[GridColumns * GridRows];

    // The actors and the two sequences that end a level.
    Actor ActorTable[MaxActors];
    int8_t ActorCount;
    int8_t CurrentActor;
    uint8_t DeathState;  // DeathStates
    uint8_t ExitState;   // ExitStates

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
    int8_t MenuState;  // MenuStates
    uint8_t KeyLatch;
    int8_t SelectedObject;  // SelectionCodes
    SpriteBlock* SelectedObjectImage;
    SpriteBlock* SelectedLowerImage;
    SpriteBlock* SelectedUpperImage;
    int32_t CameraX;
    int32_t CameraY;
    int8_t DrawOrder[MaxActors];

    // The level editor.
    uint8_t EditMode;          // EditModes
    int32_t EditCursorColumn;  // 16..62
    int32_t EditCursorRow;     // 10..28
    int8_t EditObject;         // EditBrushes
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
// The menu and the editor showing another level, or the same one again: the
// level load and its mini-map, the actors' reset and a SameLevel reset.
void ReloadLevel();

inline uint32_t& Cell(int column, int row) { return Play.MapGrid[column * GridRows + row]; }
inline Actor& Current() { return Play.ActorTable[Play.CurrentActor]; }

// The number of table entries in use, kept inside the table.
inline int ActorsInUse() {
    if (Play.ActorCount < 0) return 0;
    return Play.ActorCount > MaxActors ? MaxActors : Play.ActorCount;
}
