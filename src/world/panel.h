// The status panel below the play area and its mini-map.
#pragma once
#include <cstdint>
#include "platform/kit.h"

extern int8_t SelectedObject;  // 0 none, 1..9 a wall kind, 2i + 11 actor i, 50 the transporter
extern SpriteBlock* SelectedObjectImage;

void BuildMiniMap();
void DrawStatusPanel();
