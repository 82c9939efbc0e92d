// PLACEHOLDER: the simulation helper replaces this file.
#include "world/level.h"
#include <cstddef>
uint32_t MapGrid[GridColumns * GridRows];
uint8_t CellVariant[GridColumns * GridRows];
char LevelPath[18];
void SetWorldName(const char*) {}
const char* WorldName() { return "earth"; }
void LoadLevel() {}
void ParseLevel(const uint8_t*, std::size_t) {}
bool SaveLevel() { return false; }
void FormatLevel(char*) {}
