// The camera and the drawing of the maze and the actors.
#pragma once
#include <cstdint>
#include "platform/kit.h"
#include "world/play.h"

// A world point inside the view, ten pixels in from each edge: what is drawn
// of an actor or a wall, and whose footsteps are heard.
inline bool InView(int32_t x, int32_t y) {
    return Play.CameraX + 10 < x && x < Play.CameraX + 310 && Play.CameraY + 10 < y && y < Play.CameraY + 190;
}

void UpdateCamera();
void SortDrawOrder();
void RenderWorld();
