// Proportional 1-bit fonts (.wfn files) and the text drawing of every screen.
//
// A font is the whole file held unchanged. LoadFont checks every glyph record
// against the file's length before it hands the font out, so drawing never
// reads outside the file: a font whose glyph table, offsets, widths or heights
// point past its end is refused like a missing one (no text is drawn with it).
#include "assets/font.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "assets/catalogue.h"
#include "platform/files.h"
#include "platform/kit.h"

uint8_t TextColour;
uint8_t TextBackColour;
int16_t TextMode;
Font* MediumFont;
Font* LittleFont;
Font* KitFont;

// Far beyond any real font (offsets stay below 0x8000); a bigger file is
// treated like one that cannot be read.
constexpr long MaxFontSize = 1 << 22;
constexpr std::size_t GlyphTableOffsetAt = 15;
constexpr int GlyphCount = 128;
constexpr int MaxGlyphWidth = 64;

static int ReadWord(const uint8_t* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

// The glyph record of code, or nullptr when any part of it lies outside the file.
static const uint8_t* FindGlyph(const Font* font, int code, int* width, int* height) {
    if (!font || !font->data || font->size < GlyphTableOffsetAt + 2) return nullptr;
    const int table = ReadWord(font->data + GlyphTableOffsetAt);
    const long entry = static_cast<long>(table) + 2L * code;
    if (table < 0 || entry + 2 > static_cast<long>(font->size)) return nullptr;
    const int record = ReadWord(font->data + entry);
    if (record < 0 || static_cast<long>(record) + 4 > static_cast<long>(font->size)) return nullptr;
    const int w = ReadWord(font->data + record);
    const int h = ReadWord(font->data + record + 2);
    if (w < 0 || w > MaxGlyphWidth || h < 0) return nullptr;
    const long rowBytes = (w + 7) / 8;
    if (static_cast<long>(record) + 4 + rowBytes * h > static_cast<long>(font->size)) return nullptr;
    *width = w;
    *height = h;
    return font->data + record + 4;
}

static bool FontIsWhole(const Font* font) {
    int w, h;
    for (int code = 0; code < GlyphCount; ++code)
        if (!FindGlyph(font, code, &w, &h)) return false;
    return true;
}

[[noreturn]] static void FontReadError(const char* name) {
    char text[300];
    std::snprintf(text, sizeof text, "Read error (FONT) %s", name);
    FatalError(text);
}

// Reads exactly size bytes; anything less is the kit's fatal read error.
static uint8_t* ReadWholeFile(std::FILE* file, const char* name, std::size_t* size) {
    if (std::fseek(file, 0, SEEK_END) != 0) FontReadError(name);
    const long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) FontReadError(name);
    if (length > MaxFontSize) FontReadError(name);
    uint8_t* data = new (std::nothrow) uint8_t[length > 0 ? length : 1];
    if (!data) FontReadError(name);
    if (std::fread(data, 1, static_cast<std::size_t>(length), file) != static_cast<std::size_t>(length) ||
        std::ferror(file)) {
        delete[] data;
        std::fclose(file);
        FontReadError(name);
    }
    *size = static_cast<std::size_t>(length);
    return data;
}

Font* LoadFont(const char* name) {
    std::FILE* file = OpenGameFile(name, "rb");
    if (!file) return nullptr;
    std::size_t size = 0;
    uint8_t* data = ReadWholeFile(file, name, &size);
    std::fclose(file);
    if (!data) return nullptr;
    return MakeFont(data, size);
}

Font* MakeFont(uint8_t* data, std::size_t size) {
    Font* font = new Font{data, size};
    if (!FontIsWhole(font)) {
        FreeFont(font);
        return nullptr;
    }
    return font;
}

void FreeFont(Font* font) {
    if (!font) return;
    delete[] font->data;
    delete font;
}

void DrawText(int x, int y, const Font* font, const char* format, ...) {
    char buffer[252];
    buffer[0] = 0;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DrawString(x, y, font, buffer);
}

void DrawString(int x, int y, const Font* font, const char* text) {
    // The pen is 16 bits wide, as in the kit; it wraps rather than grows.
    if (!text) return;
    int16_t pen = static_cast<int16_t>(x);
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at) {
        if (*at >= GlyphCount) continue;
        pen = static_cast<int16_t>(pen + DrawGlyph(*at, pen, y, font));
    }
}

int DrawGlyph(int code, int x, int y, const Font* font) {
    if (code < 0 || code >= GlyphCount) return 0;
    int width, height;
    const uint8_t* rows = FindGlyph(font, code, &width, &height);
    if (!rows) return 0;
    const int rowBytes = (width + 7) / 8;
    int visibleWidth = x + width > Clip.xmax ? Clip.xmax - x + 1 : width;
    int visibleHeight = y + height > Clip.ymax ? Clip.ymax - y + 1 : height;
    int firstRow = 0;
    if (y < Clip.ymin) {
        visibleHeight -= Clip.ymin - y;
        firstRow = Clip.ymin - y;
    }
    // The pen advances by the full width even when the glyph lies wholly
    // outside the clip window, so later glyphs keep their places.
    if (visibleWidth <= 0 || visibleHeight <= 0) return width;
    const uint16_t ink = PaletteColour(GamePalette[TextColour]);
    const uint16_t back = PaletteColour(GamePalette[TextBackColour]);
    const PixelTarget target = CurrentPixelTarget();
    for (int row = firstRow; row < firstRow + visibleHeight; ++row) {
        const uint8_t* bits = rows + row * rowBytes;
        for (int column = 0; column < visibleWidth; ++column) {
            const int screenX = x + column;
            if (screenX < Clip.xmin) continue;
            const bool set = (bits[column >> 3] >> (7 - (column & 7))) & 1;
            if (set && TextMode != TextModes::BackgroundOnly) PutTargetPixel(target, screenX, y + row, ink);
            else if (!set && TextMode != TextModes::InkOnly) PutTargetPixel(target, screenX, y + row, back);
        }
    }
    return width;
}
