// A clean world for the laser tests: an empty 64 x 40 map, no actors but the
// player, the direction table built, and helpers to place walls and actors.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "assets/catalogue.h"
#include "lasers/beam.h"
#include "lasers/direction.h"
#include "lasers/pointtest.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/render.h"

#include "support/world.h"
#include "world/play.h"

namespace lasertest {

inline void ClearWorld() {
    support::ResetPlayState();
    Play.BarrelWindow = {0, -1};
    BuildDirectionTable();
}

// Puts actor j with its centre (lower.x + 22, lower.y + 17) at (cx, cy) and
// makes sure ActorCount covers it.
inline ActorPart& PlaceActor(int j, int cx, int cy) {
    ActorPart& a = Play.ActorTable[j].lower;
    a.x = cx - 22;
    a.y = cy - 17;
    if (Play.ActorCount < j + 1) Play.ActorCount = static_cast<int8_t>(j + 1);
    return a;
}

// Parks the player far from everything the test looks at.
inline void PlayerFarAway() { PlaceActor(0, 1100, 700); }

inline void SetCell(int column, int row, uint32_t kind) { Cell(column, row) = kind; }

struct LaserTest : ::testing::Test {
    void SetUp() override { ClearWorld(); }
};

}  // namespace lasertest
