// PLACEHOLDER: the lasers helper replaces this file.
#include "lasers/direction.h"
Direction DirectionTable[360];
void BuildDirectionTable() {}
