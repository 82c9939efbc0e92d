// PLACEHOLDER: the robots helper replaces this file.
#include "actors/robots.h"
WorldPoint AlarmPoint;
WorldPoint PreviousAlarmPoint;
uint8_t FieldRebuildRequest;
uint8_t FieldRebuildActive;
int32_t FieldLevel;
void ThinkRobot() {}
void BuildPathField() {}
GridCell StepAlongField(int column, int row, int) { return {column, row}; }
bool CellFree(int, int) { return true; }
bool DiagonalFreeNE(int, int) { return true; }
bool DiagonalFreeNW(int, int) { return true; }
bool DiagonalFreeSW(int, int) { return true; }
bool DiagonalFreeSE(int, int) { return true; }
bool AnyRobotNearTarget() { return false; }
bool NoRobotFiring() { return true; }
void StartScan() {}
void RobotShotStep() {}
