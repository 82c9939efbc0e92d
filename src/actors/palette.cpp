// PLACEHOLDER: the palette helper replaces this file.
#include "actors/palette.h"
PaletteEntries ReferencePalette;
const uint8_t WarpColours[19] = {95, 92, 91, 90, 111, 110, 34, 36, 37, 39, 162, 106, 104, 101, 11, 42, 56, 58, 60};
uint8_t WarpInFading;
void InitPalette() {}
void WarpOutGlow() {}
void PaletteRecover() {}
