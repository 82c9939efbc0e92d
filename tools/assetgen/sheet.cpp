// The contact sheet: every picture through the common palette on a mid-grey
// ground, each labelled with its file name, for reviewing the art at a glance.
#include "art.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Comma-separated name prefixes that pick the pictures for the sheet; when it is empty, every
// picture is chosen.
std::string SheetFilter;
// Each picture pixel becomes a SheetScale by SheetScale block; values below 1 are treated as 1.
int SheetScale = 1;

namespace {

// A row wraps before a tile would pass this width, but a single tile wider than it still gets a
// row to itself, so the sheet can come out wider.
constexpr int SheetWidth = 1900;
constexpr int Gap = 6;
// Rows kept above each picture for its file name.
constexpr int LabelHeight = 9;

// Out-of-range points are dropped; rgb must hold width*height*3 bytes, and each palette component
// is multiplied by 4 to fill a byte channel.
void PutRgb(std::vector<uint8_t>& rgb, int width, int height, int x, int y, uint8_t index) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    for (int k = 0; k < 3; k++) p[k] = static_cast<uint8_t>(ArtPalette[index][k] * 4);
}

// Declared here so WriteContactSheet can call it before its definition further down.
bool WritePng(const char* fileName, const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace

// Whether a picture's name starts with one of the filter's comma-separated prefixes.
static bool Chosen(const std::string& name) {
    if (SheetFilter.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = SheetFilter.find(',', start);
        // The last prefix runs to the end of the filter; for "title,intro" the second pass takes
        // "intro", which picks "intro4".
        std::string prefix = SheetFilter.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Empty prefixes from ",," or a trailing comma are skipped so they do not match every
        // name; rfind at 0 tests for a prefix.
        if (!prefix.empty() && name.rfind(prefix, 0) == 0) return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

bool WriteContactSheet(const char* fileName) {
    std::vector<const Canvas*> chosen;
    for (const Canvas& c : Pictures)
        if (Chosen(c.name)) chosen.push_back(&c);
    int s = std::max(1, SheetScale);
    // flow layout, row by row
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = Gap, y = Gap, rowHeight = 0, used = 0;
    for (const Canvas* c : chosen) {
        // A tile is as wide as its scaled picture or its label, whichever is larger.
        int w = std::max(c->width * s, TextWidth(LittleGlyphs, c->name.c_str()));
        int h = c->height * s + LabelHeight;
        // The x > Gap test keeps a too-wide tile from wrapping forever. With x = 1800 and w = 120,
        // 1800 + 120 + 6 = 1926 > 1900, so the tile starts a new row.
        if (x + w + Gap > SheetWidth && x > Gap) {
            x = Gap;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + Gap;
        used = std::max(used, x);
        rowHeight = std::max(rowHeight, h);
    }
    // The height adds the last row, which the loop never closed.
    int width = std::max(used, 16), height = y + rowHeight + Gap;
    // Every channel starts at 128, giving the grey ground that index 0 leaves showing.
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 128);
    for (std::size_t i = 0; i < chosen.size(); i++) {
        const Canvas& c = *chosen[i];
        // The name is drawn into a scratch canvas first, and each lit pixel is then copied onto
        // the sheet in ColOutline.
        Canvas label;
        label.width = TextWidth(LittleGlyphs, c.name.c_str()) + 1;
        label.height = LittleGlyphs.height;
        label.pixels.assign(static_cast<std::size_t>(label.width) * label.height, 0);
        PutText(label, LittleGlyphs, 0, 0, c.name.c_str(), ColWhite);
        for (int j = 0; j < label.height; j++)
            for (int k = 0; k < label.width; k++)
                if (Peek(label, k, j)) PutRgb(rgb, width, height, places[i].x + k, places[i].y + j, ColOutline);
        int top = places[i].y + LabelHeight;
        for (int j = 0; j < c.height * s; j++)
            for (int k = 0; k < c.width * s; k++) {
                // Dividing by s scales by nearest neighbour; index 0 is skipped, so it stays grey.
                uint8_t p = Peek(c, k / s, j / s);
                if (p) PutRgb(rgb, width, height, places[i].x + k, top + j, p);
            }
    }
    return WritePng(fileName, rgb, width, height);
}

namespace {

bool WritePng(const char* fileName, const std::vector<uint8_t>& rgb, int width, int height) {
    FILE* f = std::fopen(fileName, "wb");
    if (!f) {
        std::fprintf(stderr, "droidmaze-assets: cannot write %s\n", fileName);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on a write error, so this branch also cleans up failures that happen
    // after setjmp.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::fprintf(stderr, "droidmaze-assets: PNG error writing %s\n", fileName);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int j = 0; j < height; j++)
        png_write_row(png, const_cast<png_bytep>(&rgb[static_cast<std::size_t>(j) * width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace
