// PLACEHOLDER: the sound helper replaces this file.
#include "sounds.h"
bool GenerateSounds(const char*) { return true; }
