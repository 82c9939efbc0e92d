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

// Tiny blocks (beam pixels, blips, cursor dots) convert the few pixels they
// have at each draw; larger ones are drawn from their draw cache.
constexpr long TableThreshold = 256;

void DrawPage(int page) {
    currentPage = page == 0 ? 0 : 1;
    Clip = {0, 0, PageWidth - 1, PageHeight - 1};
}

// Pages live in ordinary memory, so they can be drawn at any time.
void LockPage() {}
void UnlockPage() {}

void ShowPage(int) {
    std::memcpy(pages[0], pages[1], sizeof pages[0]);
    PlatformPresent(pages[0]);
}

uint16_t* PagePixels(int page) { return pages[page == 0 ? 0 : 1]; }
uint16_t* CurrentPagePixels() { return pages[currentPage]; }

// A 0..63 intensity times 4; the editor cursor's 255 (and anything else past
// 63) is the brightest value.
static inline int Expand(int component) {
    if (component <= 0) return 0;
    return component >= 64 ? 255 : component * 4;
}

static inline uint16_t Rgb565(int red, int green, int blue) {
    return uint16_t(((Expand(red) >> 3) << 11) | ((Expand(green) >> 2) << 5) | (Expand(blue) >> 3));
}

uint16_t MakeColour(int red, int green, int blue) { return Rgb565(red, green, blue); }

uint16_t PaletteColour(const uint8_t entry[3]) { return Rgb565(entry[0], entry[1], entry[2]); }

void SetColour(uint16_t colour) { currentColour = colour; }

// The clip window as the page allows it; false when nothing is left.
static inline bool PageClip(int* xmin, int* ymin, int* xmax, int* ymax) {
    const ClipWindow clip = Clip;
    *xmin = clip.xmin > 0 ? clip.xmin : 0;
    *ymin = clip.ymin > 0 ? clip.ymin : 0;
    *xmax = clip.xmax < PageWidth - 1 ? clip.xmax : PageWidth - 1;
    *ymax = clip.ymax < PageHeight - 1 ? clip.ymax : PageHeight - 1;
    return *xmin <= *xmax && *ymin <= *ymax;
}

// Eight pixels a store. (A row copied from a row of the colour would be
// turned by the compiler into a "rep movsq", slower still at these sizes.)
static inline void FillRow(uint16_t* row, int count, uint16_t colour) {
    const uint64_t four = colour * uint64_t(0x0001000100010001);
    const uint64_t eight[2] = {four, four};
    for (; count >= 8; count -= 8, row += 8) std::memcpy(row, eight, sizeof eight);
    for (; count >= 4; count -= 4, row += 4) std::memcpy(row, &four, sizeof four);
    for (; count > 0; --count) *row++ = colour;
}

void FillRect(int x1, int y1, int x2, int y2) {
    int cx1, cy1, cx2, cy2;
    if (!PageClip(&cx1, &cy1, &cx2, &cy2)) return;
    x1 = std::max(x1, cx1);
    y1 = std::max(y1, cy1);
    x2 = std::min(x2, cx2);
    y2 = std::min(y2, cy2);
    if (x1 > x2 || y1 > y2) return;
    uint16_t* row = pages[currentPage] + y1 * PageWidth + x1;
    for (int y = y1; y <= y2; ++y, row += PageWidth) FillRow(row, x2 - x1 + 1, currentColour);
}

PixelTarget CurrentPixelTarget() {
    PixelTarget target = {pages[currentPage], 0, 0, -1, -1};
    int xmin, ymin, xmax, ymax;
    if (PageClip(&xmin, &ymin, &xmax, &ymax)) {
        target.xmin = xmin;
        target.ymin = ymin;
        target.xmax = xmax;
        target.ymax = ymax;
    }
    return target;
}

void PutPixel(int x, int y, uint16_t colour) {
    int cx1, cy1, cx2, cy2;
    if (!PageClip(&cx1, &cy1, &cx2, &cy2)) return;
    if (x < cx1 || x > cx2 || y < cy1 || y > cy2) return;
    pages[currentPage][y * PageWidth + x] = colour;
}

// ---------------------------------------------------------------------------
// Palettes as RGB565 tables
//
// The game draws every picture with one palette that changes only now and
// then (the warp glow, the menu's highlighted icon), so a table is built once
// per palette rather than once per picture. A few recent palettes are kept:
// the menu highlight switches two entries back and forth within a frame.

namespace {

struct PaletteSlot {
    uint8_t entries[256 * 3];
    uint16_t table[256];  // every entry as RGB565, entry 0 included
    uint64_t black[4];    // entries 1..255 that come out as RGB565 0
    uint32_t id;          // 0: slot unused
    uint32_t lastUse;
};

constexpr int PaletteSlotCount = 4;
PaletteSlot paletteSlots[PaletteSlotCount];
int currentSlot;
uint32_t lastPaletteId;
uint32_t paletteUseClock;

void SetBit(uint64_t bits[4], int i) { bits[i >> 6] |= uint64_t(1) << (i & 63); }

void FillSlot(PaletteSlot& slot, const PaletteEntries palette) {
    std::memcpy(slot.entries, palette, sizeof slot.entries);
    for (uint64_t& word : slot.black) word = 0;
    for (int i = 0; i < 256; ++i) {
        slot.table[i] = PaletteColour(palette[i]);
        if (i != 0 && slot.table[i] == 0) SetBit(slot.black, i);
    }
    slot.id = ++lastPaletteId;
}

// The slot holding this palette's table, made if none does.
const PaletteSlot& SlotFor(const PaletteEntries palette) {
    ++paletteUseClock;
    PaletteSlot* slot = &paletteSlots[currentSlot];
    if (slot->id != 0 && std::memcmp(slot->entries, palette, sizeof slot->entries) == 0) {
        slot->lastUse = paletteUseClock;
        return *slot;
    }
    int oldest = 0;
    for (int i = 0; i < PaletteSlotCount; ++i) {
        PaletteSlot& other = paletteSlots[i];
        if (other.id != 0 && std::memcmp(other.entries, palette, sizeof other.entries) == 0) {
            currentSlot = i;
            other.lastUse = paletteUseClock;
            return other;
        }
        if (other.lastUse < paletteSlots[oldest].lastUse) oldest = i;
    }
    currentSlot = oldest;
    FillSlot(paletteSlots[oldest], palette);
    paletteSlots[oldest].lastUse = paletteUseClock;
    return paletteSlots[oldest];
}

}  // namespace

// ---------------------------------------------------------------------------
// Blocks ready to draw
//
// The runs depend on the picture alone; the RGB565 copy and the runs' black
// flags on the palette too. A run with no entry that comes out black is one
// straight copy; only a run holding such an entry tests its pixels.

struct Run {
    uint16_t start;
    uint16_t length;
};

struct BlockDrawCache {
    const uint8_t* builtFor;  // the pixels the runs describe
    int width, height;
    bool stale;          // pixels changed through CopyToBlock since
    uint32_t* rowFirst;  // height + 1 indices into runs
    Run* runs;
    uint8_t* runHasBlack;  // per run, under the palette converted for
    uint32_t runCount, runCapacity;
    uint64_t used[4];       // the non-zero indices the block holds
    uint16_t* colours;      // width * height pixels in RGB565
    uint32_t convertedFor;  // palette id of colours, 0 = none
};

namespace {

bool AllocateRuns(BlockDrawCache& cache, uint32_t count) {
    if (count <= cache.runCapacity && cache.runs != nullptr) return true;
    delete[] cache.runs;
    delete[] cache.runHasBlack;
    cache.runs = new (std::nothrow) Run[count == 0 ? 1 : count];
    cache.runHasBlack = new (std::nothrow) uint8_t[count == 0 ? 1 : count];
    cache.runCapacity = count;
    return cache.runs != nullptr && cache.runHasBlack != nullptr;
}

// Finds the runs of non-zero indices; false when memory ran out.
bool BuildRuns(const SpriteBlock& block, BlockDrawCache& cache) {
    const int width = block.width, height = block.height;
    if (cache.rowFirst == nullptr || cache.height != height || cache.width != width) {
        delete[] cache.rowFirst;
        delete[] cache.colours;
        cache.rowFirst = new (std::nothrow) uint32_t[std::size_t(height) + 1];
        cache.colours = new (std::nothrow) uint16_t[std::size_t(width) * height];
        if (cache.rowFirst == nullptr || cache.colours == nullptr) return false;
    }
    uint32_t count = 0;
    for (int r = 0; r < height; ++r) {
        const uint8_t* row = block.pixels + std::size_t(r) * width;
        for (int c = 0; c < width; ++c)
            if (row[c] != 0 && (c == 0 || row[c - 1] == 0)) ++count;
    }
    if (!AllocateRuns(cache, count)) return false;
    for (uint64_t& word : cache.used) word = 0;
    uint32_t n = 0;
    for (int r = 0; r < height; ++r) {
        const uint8_t* row = block.pixels + std::size_t(r) * width;
        cache.rowFirst[r] = n;
        int c = 0;
        while (c < width) {
            while (c < width && row[c] == 0) ++c;
            if (c == width) break;
            const int start = c;
            while (c < width && row[c] != 0) SetBit(cache.used, row[c++]);
            cache.runs[n++] = {uint16_t(start), uint16_t(c - start)};
        }
    }
    cache.rowFirst[height] = n;
    cache.runCount = n;
    cache.builtFor = block.pixels;
    cache.width = width;
    cache.height = height;
    cache.stale = false;
    cache.convertedFor = 0;
    return true;
}

void ConvertBlock(const SpriteBlock& block, BlockDrawCache& cache, const PaletteSlot& slot) {
    const std::size_t size = std::size_t(block.width) * block.height;
    for (std::size_t i = 0; i < size; ++i) cache.colours[i] = slot.table[block.pixels[i]];
    bool anyBlack = false;
    for (int w = 0; w < 4; ++w) anyBlack = anyBlack || (cache.used[w] & slot.black[w]) != 0;
    if (!anyBlack) {
        std::memset(cache.runHasBlack, 0, cache.runCount);
    } else {
        for (int r = 0; r < block.height; ++r) {
            const uint16_t* row = cache.colours + std::size_t(r) * block.width;
            for (uint32_t k = cache.rowFirst[r]; k < cache.rowFirst[r + 1]; ++k) {
                const Run run = cache.runs[k];
                uint8_t black = 0;
                for (int c = run.start; c < run.start + run.length; ++c) black |= row[c] == 0;
                cache.runHasBlack[k] = black;
            }
        }
    }
    cache.convertedFor = slot.id;
}

// The block's cache, ready for this palette; null when memory ran out.
BlockDrawCache* ReadyToDraw(const SpriteBlock& block, const PaletteSlot& slot) {
    BlockDrawCache* cache = block.drawCache;
    if (cache == nullptr) {
        cache = new (std::nothrow) BlockDrawCache();
        if (cache == nullptr) return nullptr;
        block.drawCache = cache;
    }
    if (cache->stale || cache->builtFor != block.pixels || cache->width != block.width ||
        cache->height != block.height || cache->rowFirst == nullptr) {
        if (!BuildRuns(block, *cache)) {
            cache->builtFor = nullptr;
            return nullptr;
        }
    }
    if (cache->convertedFor != slot.id) ConvertBlock(block, *cache, slot);
    return cache;
}

// Sprite runs are mostly a few pixels long: those are copied here, four
// pixels a move, where a call to the library's copy would cost more than
// the copy itself; long runs (the panel's rows) go to the library.
inline void CopyRun(uint16_t* target, const uint16_t* source, int count) {
    if (count >= 12) {
        std::memcpy(target, source, std::size_t(count) * sizeof(uint16_t));
        return;
    }
    for (; count >= 4; count -= 4, target += 4, source += 4) std::memcpy(target, source, 4 * sizeof(uint16_t));
    for (; count > 0; --count) *target++ = *source++;
}

// A run whose pixels may come out black keeps the page where they do.
inline void CopySkippingBlack(uint16_t* target, const uint16_t* source, int count) {
    for (int c = 0; c < count; ++c) target[c] = source[c] != 0 ? source[c] : target[c];
}

void DrawTransparent(const BlockDrawCache& cache, int x, int y, long left, long top, long right, long bottom) {
    const int firstColumn = int(left - x);
    const int endColumn = int(right - x) + 1;
    // Points at the page pixel of the block's first visible column.
    uint16_t* pageRow = pages[currentPage] + top * PageWidth + left;
    for (long row = top - y; row <= bottom - y; ++row, pageRow += PageWidth) {
        const uint16_t* colourRow = cache.colours + row * cache.width;
        for (uint32_t k = cache.rowFirst[row]; k < cache.rowFirst[row + 1]; ++k) {
            const Run run = cache.runs[k];
            const int start = std::max<int>(run.start, firstColumn);
            const int end = std::min<int>(run.start + run.length, endColumn);
            if (start >= end) continue;
            uint16_t* target = pageRow + (start - firstColumn);
            if (cache.runHasBlack[k]) CopySkippingBlack(target, colourRow + start, end - start);
            else CopyRun(target, colourRow + start, end - start);
        }
    }
}

}  // namespace

// The colour an index puts on the page; false where a transparent draw
// leaves the page as it is.
static inline bool DrawnColour(uint8_t index, const PaletteEntries palette, bool transparent, uint16_t* colour) {
    *colour = PaletteColour(palette[index]);
    return !transparent || (index != 0 && *colour != 0);
}

bool SinglePixelColour(const SpriteBlock* block, const PaletteEntries palette, uint16_t* colour) {
    if (block == nullptr || block->pixels == nullptr || palette == nullptr || block->width != 1 || block->height != 1)
        return false;
    return DrawnColour(block->pixels[0], palette, true, colour);
}

void PutBlock(int x, int y, const SpriteBlock* block, const PaletteEntries palette, int mode) {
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
    bool transparent = mode != 0;

    if (long(block->width) * block->height < TableThreshold) {
        const uint8_t* source = block->pixels + (top - y) * block->width + (left - x);
        uint16_t* target = pages[currentPage] + top * PageWidth + left;
        for (int r = 0; r < rows; ++r, source += block->width, target += PageWidth) {
            for (int c = 0; c < columns; ++c) {
                uint16_t colour;
                if (DrawnColour(source[c], palette, transparent, &colour)) target[c] = colour;
            }
        }
        return;
    }
    const PaletteSlot& slot = SlotFor(palette);
    const BlockDrawCache* cache = ReadyToDraw(*block, slot);
    if (cache == nullptr) return;
    if (transparent) {
        DrawTransparent(*cache, x, y, left, top, right, bottom);
        return;
    }
    const uint16_t* source = cache->colours + (top - y) * block->width + (left - x);
    uint16_t* target = pages[currentPage] + top * PageWidth + left;
    for (int r = 0; r < rows; ++r, source += block->width, target += PageWidth)
        std::memcpy(target, source, std::size_t(columns) * sizeof(uint16_t));
}

// Larger than any picture or work image the game makes; keeps width * height
// far from overflow.
constexpr int MaxBlockSide = 4096;

void FreeBlock(SpriteBlock* block) {
    if (block == nullptr) return;
    if (BlockDrawCache* cache = block->drawCache) {
        delete[] cache->rowFirst;
        delete[] cache->runs;
        delete[] cache->runHasBlack;
        delete[] cache->colours;
        delete cache;
    }
    delete[] block->pixels;
    delete block;
}

SpriteBlock* NewBlock(int width, int height) {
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

// By value: std::min's references keep the clip corners in memory, and
// under AddressSanitizer every call then builds a guarded stack frame.
static long Smaller(long a, long b) { return a < b ? a : b; }

void CopyToBlock(int x1, int y1, int x2, int y2, const SpriteBlock* source, int x, int y, SpriteBlock* target) {
    if (source == nullptr || target == nullptr || source->pixels == nullptr || target->pixels == nullptr) return;
    // Clip the source rectangle to the source, moving the target point along.
    long sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2, tx = x, ty = y;
    if (sx1 < 0) {
        tx -= sx1;
        sx1 = 0;
    }
    if (sy1 < 0) {
        ty -= sy1;
        sy1 = 0;
    }
    sx2 = Smaller(sx2, source->width - 1);
    sy2 = Smaller(sy2, source->height - 1);
    // Then the target rectangle to the target, moving the source along.
    if (tx < 0) {
        sx1 -= tx;
        tx = 0;
    }
    if (ty < 0) {
        sy1 -= ty;
        ty = 0;
    }
    sx2 = Smaller(sx2, sx1 + (target->width - 1 - tx));
    sy2 = Smaller(sy2, sy1 + (target->height - 1 - ty));
    if (sx1 > sx2 || sy1 > sy2) return;
    if (target->drawCache != nullptr) target->drawCache->stale = true;
    std::size_t columns = std::size_t(sx2 - sx1 + 1);
    long rows = sy2 - sy1 + 1;
    // Within one block, copying downwards goes bottom-up so no row is read
    // after it has been overwritten.
    bool bottomUp = source == target && ty > sy1;
    // The first rows and the strides are read once: a row copy could change
    // them as far as the compiler knows.
    const long fromStride = source->width, toStride = target->width;
    const uint8_t* from = source->pixels + sy1 * fromStride + sx1;
    uint8_t* to = target->pixels + ty * toStride + tx;
    for (long i = 0; i < rows; ++i) {
        const long r = bottomUp ? rows - 1 - i : i;
        std::memmove(to + r * toStride, from + r * fromStride, columns);
    }
}

uint32_t GetTicks() { return PlatformTicks(); }
void SleepMs(uint32_t ms) { PlatformSleep(ms); }
void SleepUntilTick(uint32_t tick) { PlatformSleepUntil(tick); }
uint32_t DeadlineSleepMargin() { return PlatformSleepMargin(); }

void FatalError(const char* text) {
    PlatformStopTimer();
    PlatformCloseWindow();
    PlatformMessageBox("Fatal Error", text);
    EndProgram(ExitFailure);
}

void EndProgram(int exitCode, bool waitForKey) { throw ProgramEnd{exitCode, waitForKey}; }

void MessageBox(const char* caption, const char* text) { PlatformMessageBox(caption, text); }
