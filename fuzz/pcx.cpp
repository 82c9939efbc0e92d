// PCX reader under libFuzzer: any bytes give a picture or a refusal, never a
// read or write out of bounds, and a refusal never touches the palette.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy in its own allocation, so that AddressSanitizer sees every byte
    // past the end.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
    if (size > 0) std::memcpy(copy, data, size);
    PaletteEntries palette;
    std::memset(palette, 0xA5, sizeof palette);
    const char* reason = nullptr;
    SpriteBlock* block = DecodePcx(size > 0 ? copy : nullptr, size, palette, &reason);
    if (block == nullptr) {
        if (reason == nullptr) std::abort();
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                if (palette[i][c] != 0xA5) std::abort();
    } else {
        if (block->width <= 0 || block->height <= 0 || block->width > 4096 || block->height > 4096) std::abort();
        // Touch every pixel, and draw it, so a short buffer shows up here.
        unsigned sum = 0;
        for (long i = 0; i < long(block->width) * block->height; ++i) sum += block->pixels[i];
        PutBlock(-block->width / 2, -block->height / 2, block, palette, sum & 1);
        FreeBlock(block);
    }
    std::free(copy);
    return 0;
}
