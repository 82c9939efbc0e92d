// The beam tracer: barrels, aiming lines, firing beams and blasts, and the
// short probes that are every actor's collision test.
#pragma once
#include <cstdint>
#include "platform/kit.h"

constexpr uint8_t BeamDrawMode = 1;
constexpr uint8_t BeamProbeMode = 3;

extern SpriteBlock* BeamCentreImage;

int32_t TraceBeam(uint8_t mode, int32_t limit, int32_t x, int32_t y, int32_t angle);
bool ProbeBlocked();
