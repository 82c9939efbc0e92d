// The pause menu and the level settings.
#pragma once
#include <cstdint>

#include "platform/keys.h"

void RunMenu(KeyTable keys);
// Puts a note on screen for a while that the editor's save failed.
void ShowSaveFailure();
