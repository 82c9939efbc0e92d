// Robot decisions and the path field written into the low bits of MapGrid.
#pragma once
#include <cstdint>

struct WorldPoint {
    int32_t x, y;
};
struct GridCell {
    int32_t column, row;
};

void ThinkRobot();
void BuildPathField();
GridCell StepAlongField(int column, int row, int delta);
bool CellFree(int column, int row);
bool DiagonalFreeNE(int column, int row);
bool DiagonalFreeNW(int column, int row);
bool DiagonalFreeSW(int column, int row);
bool DiagonalFreeSE(int column, int row);
bool AnyRobotNearTarget();
bool NoRobotFiring();
void StartScan();
void RobotShotStep();
