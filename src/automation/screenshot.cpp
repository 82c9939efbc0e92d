// Screenshots asked for on the command line: the shown page as a 640 x 480
// 8-bit RGB PNG.
#include <cstdio>

#include "automation/session.h"
#include "platform/png.h"

bool WritePagePng(const char* path, const uint16_t* pixels) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
        return false;
    }
    const bool written = WritePagePngTo(file, pixels);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
    return written && closed;
}
