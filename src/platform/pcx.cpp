// PCX pictures: ZSoft version 5, 8 bits per pixel, one plane, run-length
// encoded, with the 256-colour palette after the picture. Every size and
// offset is checked before it is used; a bad file is refused as a whole and
// touches neither the palette nor anything else.
#include <cstring>
#include <new>

#include "platform/files.h"
#include "platform/kit.h"

constexpr std::size_t HeaderSize = 128;
constexpr std::size_t PaletteBlockSize = 769;  // marker 0x0C and 256 x 3 bytes
constexpr int MaxPcxSide = 4096;
// The largest picture file worth reading: a 4096 x 4096 picture with every
// byte escaped takes twice its size.
constexpr std::size_t MaxPcxFileSize = std::size_t(2) * MaxPcxSide * MaxPcxSide + HeaderSize + PaletteBlockSize;

static inline int Word(const uint8_t* p) { return p[0] | (p[1] << 8); }

static SpriteBlock* Refuse(const char** reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return nullptr;
}

// Unpacks the run-length data into the block: every scan line is bytesPerLine
// bytes, of which the first width are pixels and the rest padding. Runs may
// run on into the next line. False when the data ends early.
static bool Unpack(const uint8_t* data, std::size_t size, int width, int height, int bytesPerLine, uint8_t* pixels) {
    std::size_t total = std::size_t(bytesPerLine) * height;
    std::size_t produced = 0;
    std::size_t in = 0;
    int column = 0;
    uint8_t* row = pixels;
    while (produced < total) {
        if (in >= size) return false;
        uint8_t value = data[in++];
        std::size_t count = 1;
        if ((value & 0xC0) == 0xC0) {
            if (in >= size) return false;
            count = value & 0x3F;
            value = data[in++];
        }
        // A run past the last line is cut off there.
        if (count > total - produced) count = total - produced;
        produced += count;
        while (count > 0) {
            std::size_t left = std::size_t(bytesPerLine - column);
            std::size_t step = count < left ? count : left;
            if (column < width) {
                std::size_t visible = std::size_t(width - column);
                std::memset(row + column, value, step < visible ? step : visible);
            }
            column += int(step);
            count -= step;
            if (column == bytesPerLine) {
                column = 0;
                row += width;
            }
        }
    }
    return true;
}

SpriteBlock* DecodePcx(const uint8_t* data, std::size_t size, PaletteEntries palette, const char** reason) {
    if (data == nullptr || size < HeaderSize) return Refuse(reason, "shorter than a PCX header");
    if (data[0] != 0x0A) return Refuse(reason, "not a PCX file");
    if (data[1] != 5) return Refuse(reason, "not PCX version 5");
    if (data[2] != 1) return Refuse(reason, "not run-length encoded");
    if (data[3] != 8) return Refuse(reason, "not 8 bits per pixel");
    if (data[65] != 1) return Refuse(reason, "not a single plane");
    int xmin = Word(data + 4), ymin = Word(data + 6), xmax = Word(data + 8), ymax = Word(data + 10);
    if (xmax < xmin || ymax < ymin) return Refuse(reason, "empty picture window");
    int width = xmax - xmin + 1;
    int height = ymax - ymin + 1;
    if (width > MaxPcxSide || height > MaxPcxSide) return Refuse(reason, "picture too large");
    int bytesPerLine = Word(data + 66);
    if (bytesPerLine < width) return Refuse(reason, "scan lines shorter than the picture");
    if (size < HeaderSize + PaletteBlockSize) return Refuse(reason, "no room for the palette");
    std::size_t paletteAt = size - PaletteBlockSize;
    if (data[paletteAt] != 0x0C) return Refuse(reason, "no 256-colour palette");
    const uint8_t* packed = data + HeaderSize;
    std::size_t packedSize = paletteAt - HeaderSize;
    // Two bytes give at most 63 pixels, so a short file cannot hold a large
    // picture; refuse it before allocating.
    std::size_t total = std::size_t(bytesPerLine) * height;
    if (packedSize * 32 < total) return Refuse(reason, "picture data truncated");

    SpriteBlock* block = new (std::nothrow) SpriteBlock;
    uint8_t* pixels = new (std::nothrow) uint8_t[std::size_t(width) * height];
    if (block == nullptr || pixels == nullptr) {
        delete block;
        delete[] pixels;
        return Refuse(reason, "out of memory");
    }
    if (!Unpack(packed, packedSize, width, height, bytesPerLine, pixels)) {
        delete block;
        delete[] pixels;
        return Refuse(reason, "picture data truncated");
    }
    block->width = width;
    block->height = height;
    block->pixels = pixels;
    if (reason != nullptr) *reason = nullptr;
    const uint8_t* colours = data + paletteAt + 1;
    if (palette == nullptr) return block;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) palette[i][c] = uint8_t(colours[i * 3 + c] >> 2);
    return block;
}

SpriteBlock* LoadPcx(const char* name, PaletteEntries palette) {
    uint8_t* data = nullptr;
    std::size_t size = 0;
    if (name == nullptr || !ReadGameFile(name, &data, &size, MaxPcxFileSize)) return nullptr;
    SpriteBlock* block = DecodePcx(data, size, palette, nullptr);
    delete[] data;
    return block;
}
