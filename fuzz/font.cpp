// Fonts from untrusted bytes: every glyph of the font drawn at positions that
// cross every edge of the clip window, and the file loader on the same bytes.
// Nothing may read outside the bytes given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/font.h"
#include "platform/files.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An exact-size copy, so reading one byte past it is caught.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    Font view{copy, size};
    DrawPage(1);
    static const int Positions[][2] = {{10, 10}, {-5, -3}, {630, 470}, {-70, 200}, {300, -70}};
    for (int mode = 0; mode < 3; ++mode) {
        TextMode = static_cast<int16_t>(mode);
        for (const auto& p : Positions)
            for (int code = 0; code < 128; ++code) DrawGlyph(code, p[0], p[1], &view);
    }
    DrawString(0, 0, &view, "The quick brown fox\x80\xff");

    static char folder[] = "/tmp/droidmaze-fuzz-font-XXXXXX";
    static bool made = false;
    if (!made) {
        if (!mkdtemp(folder)) return 0;
        char gfx[64];
        std::snprintf(gfx, sizeof gfx, "%s/gfx", folder);
        mkdir(gfx, 0700);
        std::strncpy(DataFolder, folder, sizeof DataFolder - 1);
        made = true;
    }
    char path[96];
    std::snprintf(path, sizeof path, "%s/gfx/fuzz.wfn", folder);
    if (std::FILE* file = std::fopen(path, "wb")) {
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
        if (Font* font = LoadFont("gfx\\fuzz.wfn")) {
            for (int code = 0; code < 128; ++code) DrawGlyph(code, 100, 100, font);
            FreeFont(font);
        }
    }
    std::free(copy);
    return 0;
}
