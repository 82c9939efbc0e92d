// The entry point's and the tests' side of the window glue.
#pragma once
#include "platform/backend.h"

// The window's message handler: what each window event does to the shell.
void HandleWindowEvent(const PlatformEvent& event);
// Destroys the window after the game's teardown.
void DestroyMainWindow();
