// Walls, the transporter, the status panel, the menu icons and the small
// images: beam and barrel pixels, mini-map tiles, blips, the cross-hair.
#include "art.h"

#include <cstdio>

namespace {

// The five wall and transporter source pictures share one 42 x 82 frame:
// its (0, 0) lies 2 pixels left of and 42 rows above the cell's top-left
// corner on screen, so the cell's floor is columns 2..41, rows 42..81.
// A wall is 42 rows high: a piece standing on floor rows a..b shows its lit
// top at rows a-42..b-42 and its front face (seen from the south) from
// there down to row b.
constexpr int WallHeight = 42;
constexpr int FrameW = 42;
constexpr int FrameH = 82;

// Speckle of the wall tops from the frame position alone, so that the pieces
// of one block agree wherever they overlap.
uint8_t TopColour(int u, int v) {
    uint32_t h = static_cast<uint32_t>(u) * 73856093u ^ static_cast<uint32_t>(v) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    int k = static_cast<int>(h % 23u);
    if (k == 0) return 237;
    if (k == 1 || k == 2) return 72;
    if (k == 3) return 63;
    return 239;
}

// The front face, shaded from the lit top edge down to the floor, with
// panel seams at fixed columns of the cell.
uint8_t FrontColour(int u, int row, int rows) {
    int fromBottom = rows - 1 - row;
    if (fromBottom == 0) return 34;
    if (fromBottom == 3) return 91;
    if (row == 0) return 90;
    if (u == 11 || u == 31) return 95;
    if (u == 12 || u == 32) return 90;
    int band = row * 6 / rows;
    static const uint8_t shades[6] = {90, 92, 92, 95, 39, 36};
    if (row == rows / 2) return 95;
    return shades[band];
}

// Paints the block standing on floor columns u1..u2, rows v1..v2 of the frame.
// edgeFrom: the first row where the piece's own left/right rims are drawn.
void PaintWall(Canvas& c, int u1, int u2, int v1, int v2, bool edgeLeft, bool edgeRight, int edgeFrom, bool rimNorth) {
    int top1 = v1 - WallHeight, top2 = v2 - WallHeight;
    for (int v = top1; v <= top2; v++)
        for (int u = u1; u <= u2; u++) Plot(c, u, v, TopColour(u, v));
    // the top's front edge catches the light
    for (int u = u1; u <= u2; u++) Plot(c, u, top2, 237);
    int rows = v2 - top2;
    for (int v = top2 + 1; v <= v2; v++)
        for (int u = u1; u <= u2; u++) Plot(c, u, v, FrontColour(u, v - top2 - 1, rows));
    // light falls from the top left: lit left and north rims, shaded right rim
    for (int v = top1; v <= v2; v++) {
        if (v < edgeFrom) continue;
        if (edgeLeft) Plot(c, u1, v, v <= top2 ? 237 : 92);
        if (edgeRight) Plot(c, u2, v, v <= top2 ? 242 : 34);
    }
    if (rimNorth)
        for (int u = u1; u <= u2; u++) Plot(c, u, top1, 237);
}

void MakeWalls() {
    Canvas& north = NewPicture("wall3_bi", FrameW, FrameH);
    PaintWall(north, 2, 41, 42, 61, true, true, 0, true);
    Canvas& south = NewPicture("wall4_bi", FrameW, FrameH);
    PaintWall(south, 2, 41, 62, 81, true, true, 0, false);
    // The west and east pieces show their inner edge only below the north
    // piece's top, where a corner shows it; in a solid block the south piece
    // covers it again.
    Canvas& west = NewPicture("wall2_bi", FrameW, FrameH);
    PaintWall(west, 2, 21, 42, 81, true, false, 0, true);
    for (int v = 20; v < FrameH; v++) Plot(west, 21, v, v < 40 ? 242 : 34);
    Canvas& east = NewPicture("wall1_bi", FrameW, FrameH);
    PaintWall(east, 22, 41, 42, 81, false, true, 0, true);
    for (int v = 20; v < FrameH; v++) Plot(east, 22, v, v < 40 ? 242 : 34);
}

}  // namespace

// The transporter: a pad that fills its cell, a glowing ring and a column
// of light rising from it.
void DrawTransporter(Canvas& c, int ox, int oy) {
    // ox, oy: the frame's (0, 0)
    int cx = ox + 21, cy = oy + 61;
    Ellipse(c, cx, cy + 1, 20, 19, 242);
    Ellipse(c, cx, cy, 19, 18, 63);
    Ellipse(c, cx, cy, 16, 15, 162);
    Ellipse(c, cx, cy, 13, 12, 42);
    Ellipse(c, cx, cy, 9, 8, 162);
    Ellipse(c, cx, cy, 6, 5, 42);
    Ellipse(c, cx - 1, cy - 1, 2, 2, ColHighlight);
    // a haze of light rising from the pad, thinning out towards the top
    int height = cy - 6 - oy;
    for (int x = -13; x <= 13; x++) {
        int width = 13 - (x < 0 ? -x : x);
        for (int y = cy - 6; y > oy + 2; y--) {
            int up = cy - 6 - y;  // 0 at the pad
            uint32_t h = static_cast<uint32_t>((x + 20) * 2654435761u) ^ static_cast<uint32_t>(y * 40503u);
            h ^= h >> 11;
            h *= 0x9E3779B1u;
            int chance = 90 - up * 90 / height - (13 - width) * 3;  // percent
            if (static_cast<int>((h >> 16) % 100u) >= chance) continue;
            uint8_t col = (up > height / 2 || width < 5) ? 162 : 42;
            if (x == 0 && up < height / 3) col = ColHighlight;
            Plot(c, cx + x, y, col);
        }
    }
    // sparkles in the haze
    const int sparks[5][2] = {{-6, 14}, {5, 26}, {-2, 38}, {8, 48}, {-9, 32}};
    for (const auto& s : sparks) {
        int x = cx + s[0], y = cy - 6 - s[1];
        Plot(c, x, y, ColHighlight);
        Plot(c, x - 1, y, 42);
        Plot(c, x + 1, y, 42);
        Plot(c, x, y - 1, 42);
        Plot(c, x, y + 1, 42);
    }
}

namespace {

void MakePixels() {
    struct Dot {
        const char* name;
        uint8_t colour;
    };
    static const Dot dots[6] = {{"red", ColRed}, {"white", ColWhite}, {"lgrn", ColGreen},
                                {"grey1", ColBarrel1}, {"grey2", ColBarrel2}, {"grey3", ColCursor}};
    for (const Dot& d : dots) {
        Canvas& c = NewPicture(d.name, 1, 1);
        Plot(c, 0, 0, d.colour);
    }
}

// A button of the top band: a green body that the menu brightens, a symbol
// and its word.
Canvas& IconBase(const char* name) {
    Canvas& c = NewPicture(name, 46, 24);
    FillBox(c, 1, 0, 44, 23, ColIconEdge);
    FillBox(c, 0, 1, 45, 22, ColIconEdge);
    FillBox(c, 2, 2, 44, 22, ColIconBody);
    Line(c, 2, 1, 43, 1, ColIconMark);
    Line(c, 1, 2, 1, 21, ColIconMark);
    return c;
}

void MakeIcons() {
    Canvas& play = IconBase("play");
    const int triangle[6] = {6, 6, 6, 17, 14, 11};
    Polygon(play, triangle, 3, ColIconMark);
    PutText(play, MediumGlyphs, 19, 7, "play", ColIconMark);

    Canvas& exitIcon = IconBase("exit");
    FillBox(exitIcon, 5, 5, 12, 18, ColIconMark);   // a door
    FillBox(exitIcon, 7, 7, 10, 18, ColIconBody);
    Plot(exitIcon, 9, 12, ColIconMark);
    Line(exitIcon, 13, 12, 17, 12, ColIconMark);     // walking out
    Line(exitIcon, 15, 10, 17, 12, ColIconMark);
    Line(exitIcon, 15, 14, 17, 12, ColIconMark);
    PutText(exitIcon, MediumGlyphs, 21, 7, "exit", ColIconMark);

    Canvas& edit = IconBase("edit");
    for (int k = 0; k < 9; k++) {   // a pencil
        Plot(edit, 6 + k, 17 - k, ColIconMark);
        Plot(edit, 7 + k, 17 - k, ColIconMark);
        Plot(edit, 7 + k, 18 - k, ColIconMark);
        Plot(edit, 8 + k, 18 - k, ColIconMark);
    }
    Plot(edit, 5, 19, ColIconMark);
    Line(edit, 5, 20, 15, 20, ColIconMark);
    PutText(edit, MediumGlyphs, 19, 7, "edit", ColIconMark);
}

// An outline with a lit top-left and a dark bottom-right, in the panel's greys.
void Bevel(Canvas& c, int x1, int y1, int x2, int y2, bool sunken) {
    uint8_t light = sunken ? 68 : 64, dark = sunken ? 64 : 68;
    Line(c, x1, y1, x2, y1, light);
    Line(c, x1, y1, x1, y2, light);
    Line(c, x2, y1, x2, y2, dark);
    Line(c, x1, y2, x2, y2, dark);
    Line(c, x1 + 1, y1 + 1, x2 - 1, y1 + 1, 66);
    Line(c, x1 + 1, y1 + 1, x1 + 1, y2 - 1, 66);
}

// The status panel, laid over the panel box at (150, 381): frames around the
// object's description, the mini-map (drawn before it, at (330, 386)) and the
// settings; inside every frame it stays transparent.
void MakePanel() {
    Canvas& c = NewPicture("screen", 420, 99);
    Bevel(c, 0, 4, 172, 94, true);
    Bevel(c, 2, 6, 170, 92, false);
    // mini-map: screen 330..525 x 386..469 is local 180..375 x 5..88
    Bevel(c, 177, 2, 378, 91, true);
    Bevel(c, 178, 3, 377, 90, false);
    Line(c, 179, 4, 376, 4, ColPanelLine);
    Line(c, 179, 89, 376, 89, ColPanelLine);
    Line(c, 179, 4, 179, 89, ColPanelLine);
    Line(c, 376, 4, 376, 89, ColPanelLine);
    // settings column, text at screen x 550 = local 400
    Bevel(c, 392, 4, 418, 94, true);
    Line(c, 396, 36, 414, 36, ColPanelLine);
    Line(c, 396, 66, 414, 66, ColPanelLine);
    // a rule between the object's name and its description
    Line(c, 6, 52, 120, 52, ColPanelLine);
    // rivets
    const int rivets[6][2] = {{4, 8}, {168, 8}, {4, 90}, {168, 90}, {383, 8}, {383, 88}};
    for (const auto& r : rivets) {
        Plot(c, r[0], r[1], 64);
        Plot(c, r[0] + 1, r[1] + 1, 68);
    }
    for (int y = 10; y < 86; y += 6) Plot(c, 385, y, 66);
}

void MakeMapTiles() {
    // Edge masks in the order of the level file characters "0".."9", "!".
    enum { E = 1, W = 2, N = 4, S = 8, All = 16, Port = 32 };
    static const int kinds[11] = {0, E, W, N, S, All, N | E, N | W, S | W, S | E, Port};
    for (int k = 0; k < 11; k++) {
        char name[8];
        std::snprintf(name, sizeof name, "wl%d", k);
        Canvas& c = NewPicture(name, 4, 4);
        FillBox(c, 0, 0, 3, 3, ColPanelDark);
        int m = kinds[k];
        if (m & All) FillBox(c, 0, 0, 3, 3, ColMapWall);
        if (m & E) FillBox(c, 3, 0, 3, 3, ColMapWall);
        if (m & W) FillBox(c, 0, 0, 0, 3, ColMapWall);
        if (m & N) FillBox(c, 0, 0, 3, 0, ColMapWall);
        if (m & S) FillBox(c, 0, 3, 3, 3, ColMapWall);
        if (m & Port) {
            FillBox(c, 0, 0, 3, 3, ColMapPort);
            FillBox(c, 1, 1, 2, 2, ColHighlight);
        }
    }
}

void MakeBlip(const char* name, uint8_t colour) {
    Canvas& c = NewPicture(name, 4, 4);
    FillBox(c, 1, 0, 2, 3, colour);
    FillBox(c, 0, 1, 3, 2, colour);
}

void MakeCrossHair() {
    Canvas& c = NewPicture("xhair", 11, 11);
    Ring(c, 5, 5, 4, 4, ColPanelLine);
    Line(c, 5, 0, 5, 3, ColBlipGood);
    Line(c, 5, 7, 5, 10, ColBlipGood);
    Line(c, 0, 5, 3, 5, ColBlipGood);
    Line(c, 7, 5, 10, 5, ColBlipGood);
    Plot(c, 5, 5, ColBlipGood);
}

}  // namespace

void MakeScenery() {
    MakeIcons();
    MakeWalls();
    Canvas& port = NewPicture("xport", FrameW, FrameH);
    DrawTransporter(port, 0, 0);
    MakePanel();
    MakePixels();
    MakeCrossHair();
    MakeMapTiles();
    MakeBlip("gblp", ColBlipGood);
    MakeBlip("bblp", ColBlipBad);
}
