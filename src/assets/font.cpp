// PLACEHOLDER: the rendering helper replaces this file.
#include "assets/font.h"
uint8_t TextColour;
uint8_t TextBackColour;
int16_t TextMode;
Font* MediumFont;
Font* LittleFont;
Font* KitFont;
Font* LoadFont(const char*) { return nullptr; }
void FreeFont(Font*) {}
void DrawText(int, int, const Font*, const char*, ...) {}
void DrawString(int, int, const Font*, const char*) {}
int DrawGlyph(int, int, int, const Font*) { return 0; }
