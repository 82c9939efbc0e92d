// The game's run on this machine: start-up, the game, and the teardown.
#pragma once

// The whole game from the peer link's opening to the teardown, which runs
// however the game ends. Returns the exit code for main.
int RunGame(int argc, char** argv);
