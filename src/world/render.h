// The camera and the drawing of the maze and the actors.
#pragma once
#include <cstdint>
#include "platform/kit.h"

extern int32_t CameraX;
extern int32_t CameraY;
extern int8_t DrawOrder[26];
extern SpriteBlock* SelectedLowerImage;
extern SpriteBlock* SelectedUpperImage;

void UpdateCamera();
void SortDrawOrder();
void RenderWorld();
