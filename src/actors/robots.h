// Robot decisions and the path field written into the low bits of MapGrid.
#pragma once
#include <cstdint>

#include "actors/actors.h"

struct GridCell {
    int32_t column, row;
};

void ThinkRobot();
void BuildPathField();
GridCell StepAlongField(int column, int row, int delta);
bool CellFree(int column, int row);
// Whether a diagonal move into (column, row) may cross the corner now; any
// other move crosses none.
bool DiagonalFree(int32_t move, int column, int row);
bool AnyRobotNearTarget();
bool NoRobotFiring();
void StartScan();
void RobotShotStep();
