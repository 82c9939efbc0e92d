// What stops a beam at one point, and what the contact does.
#pragma once
#include <cstdint>

// 1 stops the beam at (bx, by), 0 lets it pass.
uint8_t BeamPointTest(uint8_t mode, int32_t bx, int32_t by);

// For a first pass, or a probe's eight: notes which 20 x 20 cells of the
// world any actor's hit box reaches, so that points far from every actor skip
// the actor test. Valid for as long as no actor moves: a point test never
// moves one, and an actor it destroys is left out again at the next point.
void MarkActorsNearBeam();
void ForgetActorsNearBeam();
bool ActorsNearBeamMarked();
// While marked: true when BeamPointTest would surely let the point pass
// (and so do nothing else), decided once per cell the beam enters.
bool BeamPointOpen(int32_t bx, int32_t by);
