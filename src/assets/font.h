// Proportional 1-bit bitmap fonts (.wfn) and text drawing.
#pragma once
#include <cstddef>
#include <cstdint>

// A whole .wfn file held in memory unchanged.
struct Font {
    uint8_t* data;
    std::size_t size;
};

// TextMode: which pixels of a glyph box are painted.
namespace TextModes {
enum : int16_t { InkOnly = 0, BackgroundOnly = 1, Both = 2 };
}

extern uint8_t TextColour;      // GamePalette index of ink
extern uint8_t TextBackColour;  // GamePalette index of the rest of a glyph box
extern int16_t TextMode;        // TextModes; any other value paints both
extern Font* MediumFont;
extern Font* LittleFont;
extern Font* KitFont;

Font* LoadFont(const char* name);
// The font over the bytes of a .wfn file read with new[], which it takes
// over; nullptr, with the bytes freed, when a glyph lies outside them.
Font* MakeFont(uint8_t* data, std::size_t size);
void FreeFont(Font* font);
// printf-style; at most 251 characters are drawn.
void DrawText(int x, int y, const Font* font, const char* format, ...);
void DrawString(int x, int y, const Font* font, const char* text);
int DrawGlyph(int code, int x, int y, const Font* font);
