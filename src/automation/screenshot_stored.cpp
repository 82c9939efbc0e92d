// Screenshots where libpng is not at hand (the browser build): the same
// 640 x 480 8-bit RGB picture as screenshot.cpp, its rows held in stored
// (uncompressed) deflate blocks, which every PNG reader takes.
#include <cstdio>
#include <cstring>

#include "automation/session.h"
#include "platform/kit.h"

namespace {

constexpr std::size_t RowBytes = 1 + PageWidth * 3;  // filter byte, then RGB
constexpr std::size_t ImageBytes = RowBytes * PageHeight;
// A stored block holds at most 65535 bytes.
constexpr std::size_t BlockBytes = 65535;

uint8_t Image[ImageBytes];
uint32_t CrcTable[256];

void BuildCrcTable() {
    if (CrcTable[1] != 0) return;
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        CrcTable[n] = c;
    }
}

uint32_t Crc(uint32_t crc, const uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) crc = CrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void PutBig32(uint8_t* out, uint32_t value) {
    out[0] = uint8_t(value >> 24);
    out[1] = uint8_t(value >> 16);
    out[2] = uint8_t(value >> 8);
    out[3] = uint8_t(value);
}

// One chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(std::FILE* file, const char* type, const uint8_t* data, std::size_t size) {
    uint8_t head[8];
    PutBig32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uint32_t crc = Crc(0xFFFFFFFFu, head + 4, 4);
    crc = Crc(crc, data, size) ^ 0xFFFFFFFFu;
    uint8_t tail[4];
    PutBig32(tail, crc);
    return std::fwrite(head, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// The zlib stream: header, stored blocks, Adler-32 of the raw rows.
constexpr std::size_t BlockCount = (ImageBytes + BlockBytes - 1) / BlockBytes;
uint8_t Stream[2 + ImageBytes + BlockCount * 5 + 4];

std::size_t BuildStream() {
    std::size_t used = 0;
    Stream[used++] = 0x78;
    Stream[used++] = 0x01;
    for (std::size_t at = 0; at < ImageBytes; at += BlockBytes) {
        const std::size_t size = ImageBytes - at < BlockBytes ? ImageBytes - at : BlockBytes;
        Stream[used++] = at + size == ImageBytes ? 1 : 0;
        Stream[used++] = uint8_t(size);
        Stream[used++] = uint8_t(size >> 8);
        Stream[used++] = uint8_t(~size);
        Stream[used++] = uint8_t(~size >> 8);
        std::memcpy(Stream + used, Image + at, size);
        used += size;
    }
    uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < ImageBytes; ++i) {
        a = (a + Image[i]) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(Stream + used, (b << 16) | a);
    return used + 4;
}

}  // namespace

bool WritePagePng(const char* path, const uint16_t* pixels) {
    BuildCrcTable();
    for (int y = 0; y < PageHeight; ++y) {
        uint8_t* row = Image + y * RowBytes;
        row[0] = 0;
        // RGB565 back to 8 bits as screenshot.cpp does it.
        for (int x = 0; x < PageWidth; ++x) {
            const uint16_t v = pixels[y * PageWidth + x];
            const unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            row[1 + 3 * x] = uint8_t((r << 3) | (r >> 2));
            row[2 + 3 * x] = uint8_t((g << 2) | (g >> 4));
            row[3 + 3 * x] = uint8_t((b << 3) | (b >> 2));
        }
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
        return false;
    }
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13];
    PutBig32(header, PageWidth);
    PutBig32(header + 4, PageHeight);
    header[8] = 8;   // bits per component
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering, every row filter 0
    header[12] = 0;  // not interlaced
    const std::size_t streamSize = BuildStream();
    bool ok = std::fwrite(Signature, 1, 8, file) == 8 && WriteChunk(file, "IHDR", header, sizeof header) &&
              WriteChunk(file, "IDAT", Stream, streamSize) && WriteChunk(file, "IEND", nullptr, 0);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
    return ok;
}
