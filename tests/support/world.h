// The play state back to how a fresh process finds it, for tests that share
// one process with others.
#pragma once
#include <cstring>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "shell/input.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

namespace support {

// The play state at its program-start value, with the player alone in the
// table, and no key held.
inline void ResetPlayState() {
    ResetPlay(PlayReset::Everything);
    std::memset(KeyState, 0, sizeof KeyState);
}

}  // namespace support
