// What stops a beam at one point, and what the contact does.
#pragma once
#include <cstdint>

// 1 stops the beam at (bx, by), 0 lets it pass.
uint8_t BeamPointTest(uint8_t mode, int32_t bx, int32_t by);

// For the first pass of a long trace: notes which 20 x 20 cells of the world
// any actor's hit box reaches, so that the pass's points far from every actor
// skip the actor test. Only for as long as no actor moves or changes state:
// every point test that changes one also stops the beam, so one pass is safe.
void MarkActorsNearBeam();
void ForgetActorsNearBeam();
