// The play-tester (--playtest): the game's own level and frame loops play
// each chosen level a few times, with a simple player at the keyboard, and
// report how often it was cleared, how long it took and how often the
// player died on the way.
//
// The simple player only ever chooses the frame's keys, from what a player
// would see on the screen: where it stands and where its gun points, the
// robots on the screen and their aiming lines, what the panel says its own
// line touches, and the level's plan (the mini-map). Everything else is the
// game playing itself.
#pragma once
#include <cstdint>

// A try ends unfinished after this many frames (3 minutes 20 s of play).
// A clear of the hardest levels takes about a third of it, so only a try
// that has lost its way or keeps dying is cut off.
constexpr int PlaytestFrameLimit = 2500;
constexpr int PlaytestMaxTries = 100;

// Thrown by PumpFrame when the play-tester has ended a try and starts the
// next: the level loop begins again at this level, loaded afresh.
struct PlayRestart {
    int level;
};

// Chooses the levels and sets the first one to play. Called once, before
// the game starts.
void StartPlaytest();
// The key source while the play-tester runs: this frame's keys, after
// noting how the current try goes. Throws PlayRestart when the try is over
// and another follows; returns false when the last try is over.
bool PlaytestKeys(uint8_t keys[256]);
bool PlaytestRunning();
// Prints the summary after the last level. Returns the exit code: 0 when
// every level was cleared at least once, 1 otherwise.
int FinishPlaytest();

// The simple player. Start of a try: the seed makes each try a slightly
// different player. The walking plan of the level is worked out on the
// first call after a new level was loaded.
void StartSimplePlayer(uint32_t seed);
void SimplePlayerKeys(uint8_t keys[256]);
