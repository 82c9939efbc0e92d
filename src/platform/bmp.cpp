// Every size and offset of the icon file is checked against the bytes there
// are before a pixel is read.
#include "platform/bmp.h"

// Decodes a 24-bit uncompressed BMP into ARGB pixels. Little reads the little-endian header
// fields, and ReadIconBmp checks every size and offset against the buffer before it copies the
// padded rows top to bottom, turning pure magenta into zero.
static uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    // Works from the last byte down, so p[0] lands lowest: bytes 0x34 0x12 give 0x1234.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

bool ReadIconBmp(const uint8_t* bytes, std::size_t size, uint32_t* argb, int* width, int* height) {
    constexpr std::size_t FileHeader = 14, InfoHeader = 40;
    if (bytes == nullptr || size < FileHeader + InfoHeader || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t pixelOffset = Little(bytes + 10, 4);
    const uint32_t infoSize = Little(bytes + 14, 4);
    const int32_t w = static_cast<int32_t>(Little(bytes + 18, 4));
    const int32_t h = static_cast<int32_t>(Little(bytes + 22, 4));
    const uint32_t planes = Little(bytes + 26, 2), bits = Little(bytes + 28, 2), compression = Little(bytes + 30, 4);
    if (infoSize < InfoHeader || infoSize > size - FileHeader || planes != 1 || bits != 24 || compression != 0)
        return false;
    // A negative height means rows top to bottom.
    const bool topDown = h < 0;
    // Widened to 64 bits so that negating a height of INT32_MIN cannot overflow.
    const int64_t rows = topDown ? -static_cast<int64_t>(h) : h;
    if (w < 1 || w > MaxIconSide || rows < 1 || rows > MaxIconSide) return false;
    // Rows pad to a multiple of four bytes: a width of 5 needs 15 bytes, rounded up to 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t(3);
    if (pixelOffset < FileHeader + infoSize || pixelOffset > size ||
        size - pixelOffset < rowBytes * static_cast<std::size_t>(rows))
        return false;
    for (int64_t y = 0; y < rows; ++y) {
        // Bottom-up files store the lowest screen row first, so output row y reads stored row
        // rows-1-y.
        const uint8_t* row = bytes + pixelOffset + rowBytes * static_cast<std::size_t>(topDown ? y : rows - 1 - y);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
            const bool clear = r == 255 && g == 0 && b == 255;
            argb[y * w + x] = clear ? 0 : 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    *width = w;
    *height = static_cast<int>(rows);
    return true;
}
