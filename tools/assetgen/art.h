// The asset generator's drawing board: palette images, the common palette,
// drawing primitives, the PCX and font writers and the picture makers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One picture being drawn: palette indices, 0 is transparent.
struct Canvas {
    std::string name;  // file name without folder and extension ("to07c")
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Every picture made so far, in the order it was made (the contact sheet's order).
extern std::vector<Canvas> Pictures;
Canvas& NewPicture(const std::string& name, int width, int height);

// The common palette, 6-bit components.
extern uint8_t ArtPalette[256][3];
void BuildArtPalette();

// Palette entries with a role in the game (see palette.cpp for their colours).
enum : uint8_t {
    ColWhite = 1,
    ColText = 2,
    ColTitleOnly = 3,
    ColRobotDark = 4,
    ColHighlight = 11,
    ColRed = 27,
    ColIconBody = 45,
    ColIconEdge = 47,
    ColGreen = 55,
    ColBarrel1 = 202,
    ColBarrel2 = 203,
    ColCursor = 245,
    // free entries used by the generator
    ColOutline = 5,
    ColMapWall = 12,
    ColMapPort = 13,
    ColBlipGood = 14,
    ColBlipBad = 15,
    ColIconMark = 16,
    ColPanelLine = 17,
    ColPanelDark = 18,
    FireBase = 112,    // 112..127: dark red to white-yellow
    SteelBase = 128,   // 128..143: dark blue steel to light
    GoldBase = 144,    // 144..159: dark bronze to pale gold
    SkyBase = 184,     // 184..199: night blue ramp for the title backdrop
    ColShadow = 19,    // the floor in a wall's shade, darker than the floor colour
    ColWallEdge = 20,  // the sunlit front edge of a wall's top
    CalmBase = 210,    // 210..228: the warp colours' resting shades, for pictures the glow must not touch
};

// Repaints every pixel of a warp colour with its calm copy (CalmBase + its
// place in the game's warp list), so the picture keeps its colours while
// the warp glow still runs.
void CalmWarpColours(Canvas& c);

// Primitives; all clip to the canvas.
void Plot(Canvas& c, int x, int y, uint8_t colour);
uint8_t Peek(const Canvas& c, int x, int y);
void FillBox(Canvas& c, int x1, int y1, int x2, int y2, uint8_t colour);  // inclusive
void Line(Canvas& c, int x1, int y1, int x2, int y2, uint8_t colour);
void Disc(Canvas& c, int cx, int cy, int radius, uint8_t colour);
void Ellipse(Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour);
void Polygon(Canvas& c, const int* xy, int points, uint8_t colour);  // filled, xy pairs
void Ring(Canvas& c, int cx, int cy, int r1, int r2, uint8_t colour);
void Blit(Canvas& target, const Canvas& source, int x, int y);  // skips index 0

// Deterministic pseudo-random numbers (fixed seed per picture family).
uint32_t NextRandom(uint32_t& state);
int RandomRange(uint32_t& state, int low, int high);  // inclusive

// Fonts.
struct GlyphSet {
    int height;
    const char* const* rows[128];  // per character: height strings of '#'/'.', or null
};
extern GlyphSet MediumGlyphs;
extern GlyphSet LittleGlyphs;
void BuildGlyphSets();
int GlyphWidth(const GlyphSet& set, int code);
int TextWidth(const GlyphSet& set, const char* text, int scale = 1);
// Draws text; scale > 1 draws each ink pixel as a scale x scale square.
void PutText(Canvas& c, const GlyphSet& set, int x, int y, const char* text, uint8_t colour, int scale = 1);
// The .wfn file bytes of a glyph set.
std::vector<uint8_t> EncodeFont(const GlyphSet& set);

// The PCX file bytes of a picture with the common palette.
std::vector<uint8_t> EncodePcx(const Canvas& c);

// Picture makers.
void MakeFigures();  // player and robot sets, destructions, blasts
void MakeScenery();  // walls, transporter, panel, icons, pixels, map tiles, blips
void MakeTitle();    // title frames, intro pictures, closing pictures
// The desktop and window icon into folder: droidmaze.png and droidmaze.bmp.
bool WriteIcons(const std::string& folder);

// Shared by the makers: the player and robot drawn at a given pose into a canvas.
// part: 0 legs, 1 body; octant 0..7; phase 0..11 (walk column); firing adds the flash.
void DrawPlayer(Canvas& c, int originX, int originY, int part, int octant, int phase, bool firing);
void DrawRobot(Canvas& c, int originX, int originY, int part, int octant, int phase);
void DrawTransporter(Canvas& c, int originX, int originY);
void DrawRobotWreck(Canvas& c, int originX, int originY, int frame);

// The contact sheet: only pictures whose name starts with one of the
// comma-separated prefixes of SheetFilter (all when empty), each pixel drawn
// SheetScale times as large.
extern std::string SheetFilter;
extern int SheetScale;
bool WriteContactSheet(const char* fileName);
// A review scene of walls and figures for the contact sheet (never written as a game file).
void MakePreview();
