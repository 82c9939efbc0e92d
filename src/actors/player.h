// The player's keys, and the turning and stepping shared by every actor.
#pragma once
#include <cstdint>

#include "platform/keys.h"

struct ByteVector {
    int8_t x, y;
};
struct StepWindow {
    int8_t first, last;
};

// Returns '0', '1'..'8' or 'p'.
char ReadPlayerKeys(KeyTable keys);
void UpdateFacing();
void MoveActor();
void TurnTowardTarget();
