// --check-levels: every level file checked with the game's own movement,
// beam and path code before anyone plays it.
#pragma once
#include <cstddef>
#include <cstdint>

struct LevelVerdict {
    bool ok;
    int robots;
    int steps;         // the player's steps to the transporter
    char reason[160];  // why it failed
};

// Checks one level file's text. Uses the game's globals as scratch.
LevelVerdict CheckLevelText(const uint8_t* text, std::size_t size);

// Prints one line per level file of the data and user folders; returns the
// process exit code (0 when all pass).
int RunLevelCheck();
