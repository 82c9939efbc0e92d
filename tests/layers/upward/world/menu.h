// A world header that reaches up into the game.
#pragma once
#include "game/game.h"
