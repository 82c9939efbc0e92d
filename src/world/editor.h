// The level editor.
#pragma once
#include <cstdint>

extern const uint32_t EditObjectTable[13];

void MarkActorsInGrid();
void RunEditor();
