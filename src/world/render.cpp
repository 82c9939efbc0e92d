// PLACEHOLDER: the rendering helper replaces this file.
#include "world/render.h"
int32_t CameraX;
int32_t CameraY;
int8_t DrawOrder[26];
SpriteBlock* SelectedLowerImage;
SpriteBlock* SelectedUpperImage;
void UpdateCamera() {}
void SortDrawOrder() {}
void RenderWorld() {}
