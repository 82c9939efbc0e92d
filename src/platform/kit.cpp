// The drawing kit: pages, colours, rectangles and palette images. Everything
// here runs on the main thread, every frame, so nothing allocates except the
// load-time NewBlock.
#include "platform/kit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/backend.h"

ClipWindow Clip = {0, 0, PageWidth - 1, PageHeight - 1};

// Page 0 is on screen, page 1 is drawn on. A flip copies rather than swaps,
// so both pages hold the shown picture afterwards: page 0 is always what the
// player sees, and a screen that draws only part of the hidden page keeps the
// rest of the previous frame, as after a real flip of equal pages.
static uint16_t pages[2][PageWidth * PageHeight];
static int currentPage;
static uint16_t currentColour;

// Larger blocks convert the palette once per draw; tiny ones (beam pixels,
// cursor dots) convert the few pixels they have.
constexpr long TableThreshold = 256;

void DrawPage(int page)
{
    currentPage = page == 0 ? 0 : 1;
    Clip = {0, 0, PageWidth - 1, PageHeight - 1};
}

// Pages live in ordinary memory, so they can be drawn at any time.
void LockPage() {}
void UnlockPage() {}

void ShowPage(int)
{
    std::memcpy(pages[0], pages[1], sizeof pages[0]);
    PlatformPresent(pages[0]);
}

uint16_t* PagePixels(int page) { return pages[page == 0 ? 0 : 1]; }
uint16_t* CurrentPagePixels() { return pages[currentPage]; }

// A 0..63 intensity times 4; the editor cursor's 255 (and anything else past
// 63) is the brightest value.
static inline int Expand(int component)
{
    if (component <= 0) return 0;
    return component >= 64 ? 255 : component * 4;
}

static inline uint16_t Rgb565(int red, int green, int blue)
{
    return uint16_t(((Expand(red) >> 3) << 11) | ((Expand(green) >> 2) << 5) | (Expand(blue) >> 3));
}

uint16_t MakeColour(int red, int green, int blue) { return Rgb565(red, green, blue); }

uint16_t PaletteColour(const uint8_t entry[3]) { return Rgb565(entry[0], entry[1], entry[2]); }

void SetColour(uint16_t colour) { currentColour = colour; }

// The clip window as the page allows it; false when nothing is left.
static bool PageClip(int* xmin, int* ymin, int* xmax, int* ymax)
{
    *xmin = std::max(Clip.xmin, 0);
    *ymin = std::max(Clip.ymin, 0);
    *xmax = std::min(Clip.xmax, PageWidth - 1);
    *ymax = std::min(Clip.ymax, PageHeight - 1);
    return *xmin <= *xmax && *ymin <= *ymax;
}

void FillRect(int x1, int y1, int x2, int y2)
{
    int cx1, cy1, cx2, cy2;
    if (!PageClip(&cx1, &cy1, &cx2, &cy2)) return;
    x1 = std::max(x1, cx1);
    y1 = std::max(y1, cy1);
    x2 = std::min(x2, cx2);
    y2 = std::min(y2, cy2);
    if (x1 > x2 || y1 > y2) return;
    uint16_t* page = pages[currentPage];
    for (int y = y1; y <= y2; ++y) std::fill_n(page + y * PageWidth + x1, x2 - x1 + 1, currentColour);
}

void PutPixel(int x, int y, uint16_t colour)
{
    int cx1, cy1, cx2, cy2;
    if (!PageClip(&cx1, &cy1, &cx2, &cy2)) return;
    if (x < cx1 || x > cx2 || y < cy1 || y > cy2) return;
    pages[currentPage][y * PageWidth + x] = colour;
}

void PutBlock(int x, int y, const SpriteBlock* block, const PaletteEntries palette, int mode)
{
    if (block == nullptr || block->pixels == nullptr || palette == nullptr) return;
    if (block->width <= 0 || block->height <= 0) return;
    int cx1, cy1, cx2, cy2;
    if (!PageClip(&cx1, &cy1, &cx2, &cy2)) return;
    // In 64 bits: a block far off the page must not wrap around onto it.
    long left = std::max<long>(x, cx1);
    long top = std::max<long>(y, cy1);
    long right = std::min<long>(long(x) + block->width - 1, cx2);
    long bottom = std::min<long>(long(y) + block->height - 1, cy2);
    if (left > right || top > bottom) return;
    int columns = int(right - left + 1);
    int rows = int(bottom - top + 1);
    const uint8_t* source = block->pixels + (top - y) * block->width + (left - x);
    uint16_t* target = pages[currentPage] + top * PageWidth + left;
    bool transparent = mode != 0;

    if (long(columns) * rows < TableThreshold) {
        for (int r = 0; r < rows; ++r, source += block->width, target += PageWidth) {
            for (int c = 0; c < columns; ++c) {
                uint8_t index = source[c];
                uint16_t colour = PaletteColour(palette[index]);
                if (transparent && (index == 0 || colour == 0)) continue;
                target[c] = colour;
            }
        }
        return;
    }
    // Index 0 becomes 0 in the table so that one test skips both kinds of
    // transparent pixel.
    uint16_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = PaletteColour(palette[i]);
    if (!transparent) {
        for (int r = 0; r < rows; ++r, source += block->width, target += PageWidth)
            for (int c = 0; c < columns; ++c) target[c] = table[source[c]];
        return;
    }
    table[0] = 0;
    for (int r = 0; r < rows; ++r, source += block->width, target += PageWidth) {
        for (int c = 0; c < columns; ++c) {
            uint16_t colour = table[source[c]];
            if (colour != 0) target[c] = colour;
        }
    }
}

// Larger than any picture or work image the game makes; keeps width * height
// far from overflow.
constexpr int MaxBlockSide = 4096;

SpriteBlock* NewBlock(int width, int height)
{
    if (width <= 0 || height <= 0 || width > MaxBlockSide || height > MaxBlockSide) return nullptr;
    SpriteBlock* block = new (std::nothrow) SpriteBlock;
    if (block == nullptr) return nullptr;
    block->pixels = new (std::nothrow) uint8_t[std::size_t(width) * height]();
    if (block->pixels == nullptr) {
        delete block;
        return nullptr;
    }
    block->width = width;
    block->height = height;
    return block;
}

void CopyToBlock(int x1, int y1, int x2, int y2, const SpriteBlock* source, int x, int y, SpriteBlock* target)
{
    if (source == nullptr || target == nullptr || source->pixels == nullptr || target->pixels == nullptr) return;
    // Clip the source rectangle to the source, moving the target point along.
    long sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2, tx = x, ty = y;
    if (sx1 < 0) { tx -= sx1; sx1 = 0; }
    if (sy1 < 0) { ty -= sy1; sy1 = 0; }
    sx2 = std::min<long>(sx2, source->width - 1);
    sy2 = std::min<long>(sy2, source->height - 1);
    // Then the target rectangle to the target, moving the source along.
    if (tx < 0) { sx1 -= tx; tx = 0; }
    if (ty < 0) { sy1 -= ty; ty = 0; }
    sx2 = std::min<long>(sx2, sx1 + (target->width - 1 - tx));
    sy2 = std::min<long>(sy2, sy1 + (target->height - 1 - ty));
    if (sx1 > sx2 || sy1 > sy2) return;
    std::size_t columns = std::size_t(sx2 - sx1 + 1);
    long rows = sy2 - sy1 + 1;
    // Within one block, copying downwards goes bottom-up so no row is read
    // after it has been overwritten.
    bool bottomUp = source == target && ty > sy1;
    for (long i = 0; i < rows; ++i) {
        long r = bottomUp ? rows - 1 - i : i;
        const uint8_t* from = source->pixels + (sy1 + r) * source->width + sx1;
        uint8_t* to = target->pixels + (ty + r) * target->width + tx;
        std::memmove(to, from, columns);
    }
}

uint32_t GetTicks() { return PlatformTicks(); }
void SleepMs(uint32_t ms) { PlatformSleep(ms); }

void FatalError(const char* text)
{
    PlatformStopTimer();
    PlatformCloseWindow();
    PlatformMessageBox("Fatal Error", text);
    std::exit(1);
}

void MessageBox(const char* caption, const char* text) { PlatformMessageBox(caption, text); }
