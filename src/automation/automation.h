// Driving the game without a screen: options, key scripts (play and record),
// per-frame state dumps, screenshots, the timedemo and the audio dump.
#pragma once
#include <cstdint>

struct RunOptionsRecord {
    const char* dataFolder;     // --data, or nullptr for the build's data folder
    bool windowed;              // --windowed
    int scale;                  // --scale, 1..8 (2 by default in a window)
    bool noTitle;               // --no-title
    int firstLevel;             // --level, or -1
    const char* world;          // --world "earth" or "edit_", or nullptr
    const char* playFile;       // --play
    const char* recordFile;     // --record
    bool headless;              // --headless
    const char* dumpFile;       // --dump-state
    const char* timedemoFile;   // --timedemo
    bool checkLevels;           // --check-levels
    const char* audioDumpFile;  // --audio-dump
    bool playtest;              // --playtest
    int tries;                  // --tries, 1..100 (5 by default)
    bool verify;                // --verify: check the --play recording's states
};
extern RunOptionsRecord RunOptions;

// Parses the real command line. Returns -1 to go on, else the exit code
// (0 after --help or --version, 2 after a bad option or key script).
int ParseOptions(int argc, char** argv);

// True while key states come from a --play or --timedemo script, or from the
// play-tester's simple player; PumpFrame ends the game with ExitNormal when a
// script is used up.
bool KeyScriptPlaying();
// The next entry's key states; false when the script is used up.
bool NextScriptKeys(uint8_t keys[256]);
// --record: the key states seen by this PumpFrame call.
void RecordKeys(const uint8_t keys[256]);

// Called by the frame loop right after ShowPage: the dump line and screenshots.
void FrameShown();
// Flushes the dump, the recording, its notes and the audio dump, however the
// game ended; the replay's verdict and the timedemo line come after a normal
// end only.
void FinishAutomation(int exitCode);
