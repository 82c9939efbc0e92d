// PLACEHOLDER: the simulation helper replaces this file.
#include "actors/player.h"
int32_t TargetAngle;
ByteVector BeamStartOffset;
StepWindow BarrelWindow;
uint8_t ShotQueued;
char ReadPlayerKeys() { return '0'; }
void UpdateFacing() {}
void MoveActor() {}
void TurnTowardTarget() {}
