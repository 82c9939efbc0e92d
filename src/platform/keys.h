// The keys the game reads, by their DirectInput codes (the codes the backends
// report), and the one test of a frame's key table. The shell reads a table of
// 256 held keys once a frame; the game and the simulation are handed that
// table and only read it.
#pragma once
#include <cstdint>

enum : uint8_t {
    KeyEscape = 0x01,
    KeyP = 0x19,
    KeyReturn = 0x1C,
    KeyLeftCtrl = 0x1D,
    KeySpace = 0x39,
    KeyUp = 0xC8,
    KeyLeft = 0xCB,
    KeyRight = 0xCD,
    KeyDown = 0xD0,
};

// A frame's held keys: 256 bytes by DirectInput code, non-zero while held.
using KeyTable = const uint8_t*;

inline bool Held(KeyTable keys, uint8_t key) { return keys[key] != 0; }
