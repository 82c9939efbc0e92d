// The title animation with the intro screen, and the closing sequence.
#pragma once
#include "platform/kit.h"

extern SpriteBlock* TitleFrames[79];
extern SpriteBlock* IntroPictures[9];

void RunTitle();
// --no-title: the title's loading without its animation, sleeps and intro.
void SkipTitle();
void RunEnding();
