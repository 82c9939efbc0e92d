// What the SDL backend shows of itself, for its tests.
#pragma once
#include <cstdint>

// The DirectInput code of an SDL scancode, 0 for keys the keyboard data
// format has no code for.
int DirectInputCode(int sdlScancode);

// The game's key table from SDL's keyboard state (count scancodes), less the
// keys the window keeps for itself while their press lasts, and the keys of
// the pads' buttons and sticks held now.
void GameKeysFrom(const uint8_t* state, int count, uint8_t keys[256]);

// Adds one pad's keys to a key table: buttons[b] non-zero while SDL's game
// controller button b is held (count of them), and the left stick's position
// (-32768..32767, y growing downwards).
void AddPadKeys(const uint8_t* buttons, int count, int stickX, int stickY, uint8_t keys[256]);
