// The page written through libpng. The browser build has no libpng and writes
// its pictures with stored deflate blocks instead (automation/screenshot_stored.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/png.h"

#include <png.h>

#include <csetjmp>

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

bool WritePagePngTo(std::FILE* file, const uint16_t* pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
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
    return true;
}
#endif
