// PLACEHOLDER: the lasers helper replaces this file.
#include "lasers/pointtest.h"
uint8_t BeamPointTest(uint8_t, int32_t, int32_t) { return 0; }
