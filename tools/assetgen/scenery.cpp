// Walls, the transporter, the status panel, the menu icons and the small
// images: beam and barrel pixels, mini-map tiles, blips, the cross-hair.
#include "art.h"

#include <algorithm>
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
    if (k == 1 || k == 2) return 239;
    if (k == 3 || k == 4) return 63;
    return 72;
}

// The front face, lit at the top and falling into shade towards the floor,
// cut into plates by seams (a dark groove with a lit lip below and to the
// right of it), and darkest in the last rows where it meets the floor.
uint8_t FrontColour(int u, int row, int rows) {
    int fromBottom = rows - 1 - row;
    if (fromBottom <= 1) return 34;
    if (fromBottom == 2) return 36;
    if (row == 0) return 90;
    int seamRow = rows * 9 / 20;
    if (row == seamRow) return 34;
    if (row == seamRow + 1) return 92;
    if (u == 21 || u == 41) return 34;
    if (u == 22 || u == 2) return row < seamRow ? 90 : 92;
    static const uint8_t shades[6] = {90, 92, 92, 95, 39, 36};
    return shades[row * 6 / rows];
}

// Paints the block standing on floor columns u1..u2, rows v1..v2 of the frame.
// edgeFrom: the first row where the piece's own left/right rims are drawn.
void PaintWall(Canvas& c, int u1, int u2, int v1, int v2, bool edgeLeft, bool edgeRight, int edgeFrom, bool rimNorth) {
    int top1 = v1 - WallHeight, top2 = v2 - WallHeight;
    for (int v = top1; v <= top2; v++)
        for (int u = u1; u <= u2; u++) Plot(c, u, v, TopColour(u, v));
    // the top's front edge catches the light, a softer line just behind it
    for (int u = u1; u <= u2; u++) {
        Plot(c, u, top2, ColWallEdge);
        if (top2 - 1 >= top1) Plot(c, u, top2 - 1, 237);
    }
    int rows = v2 - top2;
    for (int v = top2 + 1; v <= v2; v++)
        for (int u = u1; u <= u2; u++) Plot(c, u, v, FrontColour(u, v - top2 - 1, rows));
    // light falls from the top left: lit left and north rims, shaded right rim
    for (int v = top1; v <= v2; v++) {
        if (v < edgeFrom) continue;
        if (edgeLeft) Plot(c, u1, v, v < top2 ? 237 : v == top2 ? ColWallEdge : 92);
        if (edgeRight) Plot(c, u2, v, v <= top2 ? 242 : 34);
    }
    if (rimNorth)
        for (int u = u1; u <= u2; u++) Plot(c, u, top1, 237);
}

// The editor draws its cursor before the walls, so a wall (or the
// transporter) in the cursor's cell or the cell below it would hide it.
// Every piece therefore leaves a row of rivet holes, every second pixel,
// along the lines where the cursor's core runs: rows 43 and 81 and columns
// 3 and 41 of the frame for its own cell, rows 3 and 41 for the cell above.
// In play the holes show the dark floor and read as rivets; in the editor
// the cursor shows through them.
void PunchCursorHoles(Canvas& c) {
    for (int y = 1; y < FrameH; y += 2) {
        Plot(c, 3, y, 0);
        Plot(c, 41, y, 0);
    }
    for (int row : {3, 41, 43, 81})
        for (int x = 5; x < FrameW - 1; x += 2) Plot(c, x, row, 0);
}

void MakeWalls() {
    Canvas& north = NewPicture("wall3_bi", FrameW, FrameH);
    PaintWall(north, 2, 41, 42, 61, true, true, 0, true);
    PunchCursorHoles(north);
    Canvas& south = NewPicture("wall4_bi", FrameW, FrameH);
    PaintWall(south, 2, 41, 62, 81, true, true, 0, false);
    PunchCursorHoles(south);
    // The west and east pieces show their inner edge only below the north
    // piece's top, where a corner shows it; in a solid block the south piece
    // covers it again.
    Canvas& west = NewPicture("wall2_bi", FrameW, FrameH);
    PaintWall(west, 2, 21, 42, 81, true, false, 0, true);
    for (int v = 20; v < FrameH; v++) Plot(west, 21, v, v < 40 ? 242 : 34);
    PunchCursorHoles(west);
    Canvas& east = NewPicture("wall1_bi", FrameW, FrameH);
    PaintWall(east, 22, 41, 42, 81, false, true, 0, true);
    for (int v = 20; v < FrameH; v++) Plot(east, 22, v, v < 40 ? 242 : 34);
    // The east piece's picture also holds two columns of floor beside its
    // foot: the only floor a wall picture covers, so the only place for a
    // contact shadow. It fades out towards the back of the cell.
    for (int v = 42; v < FrameH; v++) {
        Plot(east, 21, v, ColShadow);
        if (v > 60 || v % 2 == 0) Plot(east, 20, v, ColShadow);
    }
    PunchCursorHoles(east);
}

}  // namespace

// The transporter: a glowing ring set flat in the floor around a dark well,
// and a column of light rising from it: a white-hot core in a cyan halo.
// The status panel prints its description over this picture (rows 5..14,
// 17..26, 46..55, 58..67 and 70..79 of the frame hold text), so the bright
// cyan keeps to the rows between those lines and the ring's rims lie in
// the gaps at rows 56..57 and 68..69.
bool UnderPanelText(int row) {
    return (row >= 5 && row <= 26) || (row >= 46 && row <= 55) || (row >= 58 && row <= 67) || (row >= 70 && row <= 79);
}

void DrawTransporter(Canvas& c, int ox, int oy) {
    // ox, oy: the frame's (0, 0)
    int cx = ox + 21, cy = oy + 62;
    Ellipse(c, cx, cy + 1, 20, 10, ColShadow);  // contact shade
    Ellipse(c, cx, cy, 19, 9, 242);             // the ring's metal
    Ellipse(c, cx, cy - 1, 18, 8, 63);
    Ellipse(c, cx, cy, 15, 6, 42);       // the glowing inner rim
    Ellipse(c, cx, cy + 1, 13, 5, 162);  // the well
    // where the rims cross text rows the glow gives way to the well's shade
    for (int y = cy - 6; y <= cy + 6; y++)
        for (int x = cx - 15; x <= cx + 15; x++)
            if (Peek(c, x, y) == 42 && UnderPanelText(y - oy)) Plot(c, x, y, 162);
    for (int x = -9; x <= 9; x++) Plot(c, cx + x, cy - 6, (x > -4 && x < 4) ? ColHighlight : 42);  // far rim's shine
    // the column: a white core in a halo of cyan speckle
    int base = cy - 1, top = oy + 2;
    int height = base - top;
    for (int y = base; y > top; y--) {
        int up = base - y;
        bool quiet = UnderPanelText(y - oy);
        int halo = 10 - up * 5 / height;
        for (int x = -halo; x <= halo; x++) {
            uint32_t h = static_cast<uint32_t>((x + 20) * 2654435761u) ^ static_cast<uint32_t>(y * 40503u);
            h ^= h >> 11;
            h *= 0x9E3779B1u;
            int edge = x < 0 ? -x : x;
            int chance = 110 - up * 50 / height - edge * 70 / (halo + 1);
            // the core is solid until it fades out; behind text it narrows
            int core = quiet ? 0 : 1;
            if (edge <= core) chance = y - oy < 10 ? 60 : 100;
            else if (edge <= 1) chance = 0;
            if (quiet && edge > 1) chance -= 25;
            if (static_cast<int>((h >> 16) % 100u) >= chance) continue;
            uint8_t col = edge <= 1 ? ColHighlight : (edge <= 4 && !quiet) ? 42 : 162;
            Plot(c, cx + x, y, col);
        }
    }
    // sparkles rising in the halo, in the rows free of text
    const int sparks[4][2] = {{-7, 20}, {6, 26}, {-4, 31}, {7, 36}};
    for (const auto& s : sparks) {
        int x = cx + s[0], y = base - s[1];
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
    static const Dot dots[5] = {
        {"red", ColRed}, {"white", ColWhite}, {"lgrn", ColGreen}, {"grey1", ColBarrel1}, {"grey2", ColBarrel2}};
    for (const Dot& d : dots) {
        Canvas& c = NewPicture(d.name, 1, 1);
        Plot(c, 0, 0, d.colour);
    }
    // The editor stamps its cursor every second pixel: a plus of the cursor
    // colour with dark corners makes a solid line flanked by dark dots, seen
    // over bright wall tops, the glowing transporter and the dark floor alike.
    Canvas& cursor = NewPicture("grey3", 3, 3);
    FillBox(cursor, 0, 0, 2, 2, ColOutline);
    FillBox(cursor, 1, 0, 1, 2, ColCursor);
    FillBox(cursor, 0, 1, 2, 1, ColCursor);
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
    FillBox(exitIcon, 5, 5, 12, 18, ColIconMark);  // a door
    FillBox(exitIcon, 7, 7, 10, 18, ColIconBody);
    Plot(exitIcon, 9, 12, ColIconMark);
    Line(exitIcon, 13, 12, 17, 12, ColIconMark);  // walking out
    Line(exitIcon, 15, 10, 17, 12, ColIconMark);
    Line(exitIcon, 15, 14, 17, 12, ColIconMark);
    PutText(exitIcon, MediumGlyphs, 21, 7, "exit", ColIconMark);

    Canvas& edit = IconBase("edit");
    for (int k = 0; k < 9; k++) {  // a pencil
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
// settings; inside every frame it stays transparent. The settings frame is
// as wide as the widest text the game prints in it, so it may reach past the
// panel box towards the screen's right edge.
void MakePanel() {
    static const char* const settings[] = {"level:", "world:", "editmode:", "earth", "edit_", "off", "on", "00", "99"};
    int widest = 0;
    for (const char* text : settings) widest = std::max(widest, TextWidth(MediumGlyphs, text));
    // settings text starts at screen x 550 = local 400
    int right = std::min(489, 400 + widest + 4);
    Canvas& c = NewPicture("screen", right + 1, 99);
    Bevel(c, 0, 4, 172, 94, true);
    Bevel(c, 2, 6, 170, 92, false);
    // mini-map: screen 330..525 x 386..469 is local 180..375 x 5..88
    Bevel(c, 177, 2, 378, 91, true);
    Bevel(c, 178, 3, 377, 90, false);
    Line(c, 179, 4, 376, 4, ColPanelLine);
    Line(c, 179, 89, 376, 89, ColPanelLine);
    Line(c, 179, 4, 179, 89, ColPanelLine);
    Line(c, 376, 4, 376, 89, ColPanelLine);
    // settings column, text lines at local rows 9..29, 39..59, 69..89
    Bevel(c, 392, 4, right, 94, true);
    Line(c, 396, 35, right - 4, 35, ColPanelLine);
    Line(c, 396, 65, right - 4, 65, ColPanelLine);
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
    PunchCursorHoles(port);
    MakePanel();
    MakePixels();
    MakeCrossHair();
    MakeMapTiles();
    MakeBlip("gblp", ColBlipGood);
    MakeBlip("bblp", ColBlipBad);
}
