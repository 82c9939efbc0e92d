// What the SDL backend shows of itself, for its tests.
#pragma once

// The DirectInput code of an SDL scancode, 0 for keys the keyboard data
// format has no code for.
int DirectInputCode(int sdlScancode);
