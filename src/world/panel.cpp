// PLACEHOLDER: the rendering helper replaces this file.
#include "world/panel.h"
int8_t SelectedObject;
SpriteBlock* SelectedObjectImage;
void BuildMiniMap() {}
void DrawStatusPanel() {}
