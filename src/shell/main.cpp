// PLACEHOLDER: the shell helper replaces this file.
#include "game/game.h"
int main(int argc, char** argv) { RunGame(argc, argv); return 0; }
