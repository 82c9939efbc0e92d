// The level editor.
#pragma once
#include <cstdint>

extern uint8_t EditMode;
extern int32_t EditCursorColumn;  // 16..62
extern int32_t EditCursorRow;     // 10..28
extern int8_t EditObject;         // -2, -1: nothing; 0..12: EditObjectTable
extern int8_t EditRobotCounter;
extern const uint32_t EditObjectTable[13];

void MarkActorsInGrid();
void RunEditor();
