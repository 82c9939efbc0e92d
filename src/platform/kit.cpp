// PLACEHOLDER: the platform helper replaces this file.
#include "platform/kit.h"
ClipWindow Clip;
void DrawPage(int) {}
void LockPage() {}
void UnlockPage() {}
void ShowPage(int) {}
static uint16_t pages[2][PageWidth * PageHeight];
uint16_t* PagePixels(int page) { return pages[page & 1]; }
uint16_t* CurrentPagePixels() { return pages[1]; }
uint16_t MakeColour(int, int, int) { return 0; }
uint16_t PaletteColour(const uint8_t*) { return 0; }
void SetColour(uint16_t) {}
void FillRect(int, int, int, int) {}
void PutPixel(int, int, uint16_t) {}
void PutBlock(int, int, const SpriteBlock*, const PaletteEntries, int) {}
SpriteBlock* LoadPcx(const char*, PaletteEntries) { return nullptr; }
SpriteBlock* DecodePcx(const uint8_t*, std::size_t, PaletteEntries, const char**) { return nullptr; }
SpriteBlock* NewBlock(int, int) { return nullptr; }
void CopyToBlock(int, int, int, int, const SpriteBlock*, int, int, SpriteBlock*) {}
uint32_t GetTicks() { return 0; }
void SleepMs(uint32_t) {}
void FatalError(const char*) { __builtin_exit(1); }
void MessageBox(const char*, const char*) {}
