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
// The same for the points of one rectangle of the world only (inclusive).
void MarkActorsNear(int32_t left, int32_t top, int32_t right, int32_t bottom);
void ForgetActorsNearBeam();
bool ActorsNearBeamMarked();
// While marked, the points of one cell inside the marked area, and which of
// them BeamPointTest would surely let pass (and so do nothing else): a trace
// looks one up as it enters a cell and answers its points from it.
struct OpenStretch {
    int32_t left, top, right, bottom;  // inclusive; empty outside the marked area
    int32_t cellX, cellY;              // the cell's corner
    const uint32_t* rows;              // bit ox of row oy: passes; null while a hit box reaches in
};
OpenStretch OpenStretchAt(int32_t bx, int32_t by);

inline bool InStretch(const OpenStretch& s, int32_t bx, int32_t by) {
    return bx >= s.left && bx <= s.right && by >= s.top && by <= s.bottom;
}
inline bool StretchLetsPass(const OpenStretch& s, int32_t bx, int32_t by) {
    return s.rows != nullptr && (s.rows[by - s.cellY] >> (bx - s.cellX) & 1) != 0;
}
