// Screenshots: the shown page as a 640 x 480 8-bit RGB PNG.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "automation/session.h"
#include "platform/kit.h"

// RGB565 back to 8 bits per component, the low bits filled from the high
// ones, so that packing a screenshot pixel again gives the page's value.
static void ExpandRow(const uint16_t* pixels, png_byte* row) {
    for (int x = 0; x < PageWidth; ++x) {
        const uint16_t v = pixels[x];
        const unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        row[3 * x + 0] = static_cast<png_byte>((r << 3) | (r >> 2));
        row[3 * x + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
        row[3 * x + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
    }
}

static png_byte PngRow[PageWidth * 3];

bool WritePagePng(const char* path, const uint16_t* pixels) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, PageWidth, PageHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < PageHeight; ++y) {
        ExpandRow(pixels + y * PageWidth, PngRow);
        png_write_row(png, PngRow);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    const bool closed = std::fclose(file) == 0;
    if (!closed) std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
    return closed;
}
