// The level editor.
#pragma once
#include <cstdint>

#include "platform/keys.h"

extern const uint32_t EditObjectTable[13];

// Writes start and robot markers into the cells where the actors stand.
void MarkActorsInGrid();
void RunEditor(KeyTable keys);
