// The status panel below the play area and its mini-map.
#pragma once
#include <cstdint>
#include "platform/kit.h"

void BuildMiniMap();
void DrawStatusPanel();
