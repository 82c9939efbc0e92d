// The play-tester's tries: which level is played, when a try is over, and the
// lines it prints. The game runs its real level and frame loops throughout;
// this only watches what they do and hands the simple player's keys in.
//
// Lifetimes: the results live for the whole run; one try's counters are
// renewed by StartTry.
#include "automation/playtest.h"

#include <algorithm>
#include <cstdio>

#include "actors/actors.h"
#include "automation/automation.h"
#include "automation/session.h"
#include "game/game.h"
#include "world/level.h"
#include "world/play.h"

namespace {

struct LevelResult {
    int cleared;
    int deaths;
    int clearFrames[PlaytestMaxTries];  // of the cleared tries, in order
};

bool Running;
int FirstLevel, LastLevel;
int TriesPerLevel;

int TryLevel;
int TryNumber;           // 0-based within the level
uint64_t TryStartFrame;  // FramesShown when the try's level was loaded
int TryDeaths;
bool DeathSeen;  // the current death has been counted
int ClearFrame;  // frames until the transporter was touched, or -1

LevelResult Result;
int LevelsPlayed, LevelsNeverCleared, TotalCleared, TotalDeaths;
char NeverCleared[100 * 3 + 1];

// Tries differ by their seed only; a level's tries are the same on every run.
uint32_t SeedOf(int level, int attempt) { return static_cast<uint32_t>(level * 1000 + attempt + 1); }

void StartTry(int level, int attempt) {
    TryLevel = level;
    TryNumber = attempt;
    TryStartFrame = FramesShown;
    TryDeaths = 0;
    DeathSeen = false;
    ClearFrame = -1;
    StartSimplePlayer(SeedOf(level, attempt));
}

void PrintLevelLine() {
    std::printf("level %02d %s: cleared %d/%d", TryLevel, WorldName(), Result.cleared, TriesPerLevel);
    if (Result.cleared > 0) {
        int* frames = Result.clearFrames;
        std::sort(frames, frames + Result.cleared);
        // The lower middle of an even count: a frame count that was played.
        std::printf(", median %d frames", frames[(Result.cleared - 1) / 2]);
    } else {
        std::printf(", median - frames");
    }
    std::printf(", %.1f deaths per try\n", static_cast<double>(Result.deaths) / TriesPerLevel);
    std::fflush(stdout);
}

void EndLevel() {
    PrintLevelLine();
    ++LevelsPlayed;
    TotalCleared += Result.cleared;
    TotalDeaths += Result.deaths;
    if (Result.cleared == 0) {
        ++LevelsNeverCleared;
        char number[4];
        std::snprintf(number, sizeof number, " %02d", TryLevel);
        std::snprintf(NeverCleared + 3 * (LevelsNeverCleared - 1), 4, "%s", number);
    }
    Result = LevelResult{};
}

void EndTry(bool cleared) {
    if (cleared) Result.clearFrames[Result.cleared++] = ClearFrame;
    Result.deaths += TryDeaths;
}

}  // namespace

void StartPlaytest() {
    Running = true;
    FirstLevel = RunOptions.firstLevel >= 0 ? RunOptions.firstLevel : 0;
    LastLevel = RunOptions.firstLevel >= 0 ? RunOptions.firstLevel : 99;
    TriesPerLevel = RunOptions.tries;
    RunOptions.firstLevel = FirstLevel;
    Result = LevelResult{};
    LevelsPlayed = LevelsNeverCleared = TotalCleared = TotalDeaths = 0;
    NeverCleared[0] = '\0';
    StartTry(FirstLevel, 0);
}

bool PlaytestRunning() { return Running; }

bool PlaytestKeys(uint8_t keys[256]) {
    // What the try has come to since the last frame.
    const int frames = static_cast<int>(FramesShown - TryStartFrame);
    if (Play.ExitState != ExitStates::None && ClearFrame < 0) ClearFrame = frames;
    if (Play.DeathState == DeathStates::Alive) {
        DeathSeen = false;
    } else if (!DeathSeen) {
        DeathSeen = true;
        ++TryDeaths;
    }
    // The warp has run and the level loop has moved on (to the next level,
    // or after the last one to the closing sequence).
    const bool cleared = LevelNumber != TryLevel || Play.ExitState == ExitStates::NextLevel;
    const bool timedOut = !cleared && Play.ExitState == ExitStates::None && frames >= PlaytestFrameLimit;
    if (!cleared && !timedOut) {
        SimplePlayerKeys(keys);
        return true;
    }

    EndTry(cleared);
    int level = TryLevel;
    int attempt = TryNumber + 1;
    if (attempt == TriesPerLevel) {
        EndLevel();
        ++level;
        attempt = 0;
    }
    if (level > LastLevel) return false;
    StartTry(level, attempt);
    throw PlayRestart{level};
}

int FinishPlaytest() {
    if (!Running) return 0;
    Running = false;
    if (LevelsPlayed == 0) return 1;
    const int tries = LevelsPlayed * TriesPerLevel;
    if (LevelsPlayed > 1) {
        std::printf("summary: %d levels, %d/%d tries cleared (%d%%), %.2f deaths per try, never cleared:%s\n",
                    LevelsPlayed, TotalCleared, tries, 100 * TotalCleared / tries,
                    static_cast<double>(TotalDeaths) / tries, LevelsNeverCleared ? NeverCleared : " none");
        std::fflush(stdout);
    }
    return LevelsNeverCleared == 0 ? 0 : 1;
}
