// What stops a beam at one point, and what the contact does.
#pragma once
#include <cstdint>

// 1 stops the beam at (bx, by), 0 lets it pass.
uint8_t BeamPointTest(uint8_t mode, int32_t bx, int32_t by);
