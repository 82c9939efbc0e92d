// PLACEHOLDER: the simulation helper replaces this file.
#include "actors/actors.h"
Actor ActorTable[MaxActors];
int8_t ActorCount;
int8_t CurrentActor;
uint8_t DeathState;
uint8_t ExitState;
void PlacePlayer(int, int) {}
void PlaceRobot(int, int, int) {}
void InitActors() {}
void StepActors() {}
