// PLACEHOLDER: the editor helper replaces this file.
#include "world/editor.h"
uint8_t EditMode;
int32_t EditCursorColumn;
int32_t EditCursorRow;
int8_t EditObject;
int8_t EditRobotCounter;
const uint32_t EditObjectTable[13] = {0x0000, 0x8000, 0x4000, 0x2000, 0x1000, 0xF000, 0xA000, 0x6000, 0x5000, 0x9000, 0x3000, 0xD000, 0x7000};
void MarkActorsInGrid() {}
void RunEditor() {}
