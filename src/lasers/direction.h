// The per-degree direction table of the beam tracer.
#pragma once
#include <cstdint>

struct Direction {
    int32_t dx, dy;
};
extern Direction DirectionTable[360];

void BuildDirectionTable();
