// Fonts from untrusted bytes: every glyph drawn once, at places that cross
// every edge of the clip window in every text mode, then the loader's check
// of the whole font and a line of text in a font it accepts. Nothing may read
// outside the bytes given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "assets/font.h"
#include "platform/kit.h"

namespace {

// Inside, across the top-left corner, across the bottom-right corner,
// wholly left of the window and wholly above it.
constexpr int Places[][2] = {{10, 10}, {-5, -3}, {630, 470}, {-70, 200}, {300, -70}};
constexpr int PlaceCount = sizeof Places / sizeof Places[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    DrawPage(1);
    // Glyph records are checked one by one when drawn, whatever the rest of
    // the font holds.
    Font view{const_cast<uint8_t*>(data), size};
    for (int code = 0; code < 128; ++code) {
        TextMode = static_cast<int16_t>(code % 3);
        DrawGlyph(code, Places[code % PlaceCount][0], Places[code % PlaceCount][1], &view);
    }
    // The loader takes the bytes over, as it does a file's.
    uint8_t* bytes = new (std::nothrow) uint8_t[size ? size : 1];
    if (bytes == nullptr) return 0;
    if (size) std::memcpy(bytes, data, size);
    if (Font* font = MakeFont(bytes, size)) {
        TextMode = 0;
        DrawString(600, 2, font, "Quick fox\x80\xff");
        FreeFont(font);
    }
    return 0;
}
