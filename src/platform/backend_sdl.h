// What the SDL backend shows of itself, for its tests.
#pragma once
#include <cstdint>

// The DirectInput code of an SDL scancode, 0 for keys the keyboard data
// format has no code for.
int DirectInputCode(int sdlScancode);

// The game's key table from SDL's keyboard state (count scancodes), less the
// keys the window keeps for itself while their press lasts.
void KeysFromKeyboardState(const uint8_t* state, int count, uint8_t keys[256]);
