// PLACEHOLDER: the lasers helper replaces this file.
#include "lasers/beam.h"
SpriteBlock* BeamCentreImage;
int32_t TraceBeam(uint8_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
bool ProbeBlocked() { return false; }
