// The game's sounds, synthesized into <out>/sounds/.
#pragma once

// Writes every WAV file of the game; false (with a message on stderr) on failure.
bool GenerateSounds(const char* outFolder);
