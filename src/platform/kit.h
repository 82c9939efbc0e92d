// The drawing kit: two 640 x 480 pages of RGB565 pixels, palette images,
// rectangles and PCX pictures. Portable code; the backend (a window or headless)
// only presents the shown page, keeps the clock and delivers input.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PageWidth = 640;
constexpr int PageHeight = 480;

// What the kit keeps beside a block's pixels so that drawing it is a few
// straight copies: the runs of non-zero indices of every row and the block in
// RGB565 under the palette it was last drawn with. Private to the kit.
struct BlockDrawCache;

// An 8-bit palette image. Made by LoadPcx or NewBlock, never freed.
// A missing image is a null pointer: it draws nothing and its size reads 0 x 0.
// The draw cache is made at the block's first PutBlock; pixels written after
// that must come through CopyToBlock, which tells the cache.
struct SpriteBlock {
    int width;
    int height;
    uint8_t* pixels;  // width * height palette indices, row by row
    mutable BlockDrawCache* drawCache = nullptr;
};

// 256 entries of red, green, blue holding intensities 0..63 (255 = brightest).
using PaletteEntries = uint8_t[256][3];

// Inclusive clip rectangle; DrawPage resets it to the whole page.
struct ClipWindow {
    int xmin, ymin, xmax, ymax;
};
extern ClipWindow Clip;

// Page 1 is the hidden page, 0 the front page. DrawPage selects the page for
// all later drawing and resets the clip window.
void DrawPage(int page);
void LockPage();
void UnlockPage();
// Flips the hidden page to the front (the backend presents it).
void ShowPage(int wait);
// The pixels of a page (0 front, 1 hidden); for screenshots and tests.
uint16_t* PagePixels(int page);
// The page that DrawPage selected.
uint16_t* CurrentPagePixels();

// A palette component 0..63 becomes 8-bit times 4 (255 stays 255).
uint16_t MakeColour(int red, int green, int blue);
uint16_t PaletteColour(const uint8_t entry[3]);
void SetColour(uint16_t colour);
// Inclusive corners, clipped to the clip window.
void FillRect(int x1, int y1, int x2, int y2);
// One pixel in the current page, clipped; used by the text drawing.
void PutPixel(int x, int y, uint16_t colour);
// For drawing many single pixels, as PutPixel would: the current page and
// the clip window cut to it (empty when nothing can be drawn). Good until
// the page or the clip window changes.
struct PixelTarget {
    uint16_t* pixels;
    int xmin, ymin, xmax, ymax;
};
PixelTarget CurrentPixelTarget();
inline void PutTargetPixel(const PixelTarget& target, int x, int y, uint16_t colour) {
    if (x < target.xmin || x > target.xmax || y < target.ymin || y > target.ymax) return;
    target.pixels[y * PageWidth + x] = colour;
}

// Mode 1 skips index 0 and every pixel whose colour converts to RGB565 0.
void PutBlock(int x, int y, const SpriteBlock* block, const PaletteEntries palette, int mode);
// For a 1 x 1 block: the colour PutBlock in mode 1 would put on the page
// under this palette; false when it would put nothing (or the block is not
// 1 x 1).
bool SinglePixelColour(const SpriteBlock* block, const PaletteEntries palette, uint16_t* colour);

// Reads a game file name ("gfx\\play.pcx"). A missing or malformed file gives
// nullptr and leaves the palette unchanged; otherwise the file's palette is
// copied into palette, each component shifted right by 2.
SpriteBlock* LoadPcx(const char* name, PaletteEntries palette);
// Decodes a PCX held in memory. reason (if given) says why it was refused.
SpriteBlock* DecodePcx(const uint8_t* data, std::size_t size, PaletteEntries palette, const char** reason);
SpriteBlock* NewBlock(int width, int height);
// The game keeps every block for the whole run; tools, tests and fuzzers that
// decode pictures into locals give them back here, draw cache and all.
void FreeBlock(SpriteBlock* block);
// Copies the inclusive rectangle (x1, y1)-(x2, y2) of source to (x, y) of target,
// clipped to both blocks. A missing block copies nothing.
void CopyToBlock(int x1, int y1, int x2, int y2, const SpriteBlock* source, int x, int y, SpriteBlock* target);

// Millisecond tick counter (wrapping 32-bit) and sleeps. Headless: a virtual
// clock that each read advances by 1 ms and each sleep by its length.
uint32_t GetTicks();
void SleepMs(uint32_t ms);
// Sleeps until GetTicks reads tick (a deadline up to 2^31 ms ahead); returns
// at once when it already has. The real clock wakes on the millisecond's
// edge itself, so a paced frame ends on its deadline without spinning.
void SleepUntilTick(uint32_t tick);
// How long before a deadline a plain SleepMs should end, for SleepUntilTick
// to meet the deadline itself.
uint32_t DeadlineSleepMargin();

// The one way the program ends early. Whatever cannot go on (a fatal error,
// a missing level, the window closed, the key script used up) throws this;
// RunGame catches it, runs its one teardown and hands the code to main,
// which returns it. Nothing else ends the process.
enum ExitCode : int { ExitNormal = 0, ExitFailure = 1, ExitUsage = 2 };
struct ProgramEnd {
    int exitCode;
    bool waitForKey;  // a message is on screen: a key press acknowledges it first
};
[[noreturn]] void EndProgram(int exitCode, bool waitForKey = false);

// The kit's fatal-error path: a box captioned "Fatal Error", then the
// program ends with ExitFailure.
[[noreturn]] void FatalError(const char* text);
// A message box with an OK button (stderr when headless).
void MessageBox(const char* caption, const char* text);
