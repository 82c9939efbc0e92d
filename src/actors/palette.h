// The fixed colours and the warp glow and fade of the WarpColours.
#pragma once
#include <cstdint>
#include "platform/kit.h"

extern PaletteEntries ReferencePalette;
extern const uint8_t WarpColours[19];

void InitPalette();
void WarpOutGlow();
void PaletteRecover();
