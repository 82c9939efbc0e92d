// The camera and the drawing of the maze and the actors.
#pragma once
#include <cstdint>
#include "platform/kit.h"

void UpdateCamera();
void SortDrawOrder();
void RenderWorld();
