// PLACEHOLDER: the title helper replaces this file.
#include "game/title.h"
SpriteBlock* TitleFrames[79];
SpriteBlock* IntroPictures[9];
void RunTitle() {}
void SkipTitle() {}
void RunEnding() {}
