// Drawing primitives, the common palette and the PCX writer.
#include "art.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "actors/palette.h"
#include "assets/catalogue.h"

std::vector<Canvas> Pictures;
uint8_t ArtPalette[256][3];

Canvas& NewPicture(const std::string& name, int width, int height) {
    Pictures.emplace_back();
    Canvas& c = Pictures.back();
    c.name = name;
    c.width = width;
    c.height = height;
    c.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return c;
}

static void SetEntry(int index, int r, int g, int b) {
    ArtPalette[index][0] = static_cast<uint8_t>(r);
    ArtPalette[index][1] = static_cast<uint8_t>(g);
    ArtPalette[index][2] = static_cast<uint8_t>(b);
}

// A ramp of count entries from one colour to another.
static void SetRamp(int first, int count, const int from[3], const int to[3]) {
    for (int i = 0; i < count; i++) {
        int c[3];
        for (int k = 0; k < 3; k++) c[k] = from[k] + (to[k] - from[k]) * i / (count - 1);
        SetEntry(first + i, c[0], c[1], c[2]);
    }
}

// The colours the game fixes at the start of play, taken from the game's own
// table rather than written out again here.
static void TakeGameColours() {
    std::memcpy(GamePalette, ArtPalette, sizeof ArtPalette);
    InitPalette();
    std::memcpy(ArtPalette, GamePalette, sizeof ArtPalette);
}

// The entries the game itself rewrites carry, in the files, the same resting
// colours the game gives them, so every picture looks the same before and
// after the palette set-up at the start of play.
void BuildArtPalette() {
    for (int i = 0; i < 256; i++) SetEntry(i, 32, 32, 34);  // unused: a quiet grey, never black
    SetEntry(0, 0, 0, 0);
    SetEntry(ColWhite, 63, 63, 63);
    SetEntry(ColText, 52, 63, 48);
    SetEntry(ColTitleOnly, 40, 40, 40);
    SetEntry(ColOutline, 4, 4, 6);
    SetEntry(6, 34, 34, 36);
    SetEntry(7, 44, 44, 46);
    SetEntry(8, 52, 52, 54);
    SetEntry(9, 58, 58, 60);
    SetEntry(10, 26, 26, 28);
    SetEntry(ColMapWall, 30, 36, 48);
    SetEntry(ColMapPort, 0, 50, 63);
    SetEntry(ColBlipGood, 16, 63, 16);
    SetEntry(ColBlipBad, 63, 16, 12);
    SetEntry(ColIconMark, 50, 63, 50);
    SetEntry(ColPanelLine, 16, 22, 18);
    SetEntry(ColPanelDark, 3, 5, 4);
    SetEntry(ColRed, 63, 0, 0);
    SetEntry(ColGreen, 20, 63, 20);
    // Only the red of 91 has a resting value; its green and blue never come
    // back after a warp, so it is a dark red from the start.
    SetEntry(91, 0, 0, 0);
    // 162 rests at black in the game but keeps the file's colour until the
    // first warp; a dark cyan here, so the transporter's rim is seen.
    SetEntry(162, 0, 22, 34);
    SetEntry(177, 23, 30, 30);
    SetEntry(ColBarrel1, 13, 0, 0);
    SetEntry(ColBarrel2, 9, 0, 0);
    SetEntry(ColCursor, 47, 47, 47);
    TakeGameColours();

    const int fire0[3] = {20, 2, 0}, fire1[3] = {63, 34, 0};
    SetRamp(FireBase, 10, fire0, fire1);
    const int fire2[3] = {63, 40, 4}, fire3[3] = {63, 63, 52};
    SetRamp(FireBase + 10, 6, fire2, fire3);
    const int steel0[3] = {6, 8, 16}, steel1[3] = {52, 58, 63};
    SetRamp(SteelBase, 16, steel0, steel1);
    const int gold0[3] = {18, 9, 2}, gold1[3] = {63, 58, 32};
    SetRamp(GoldBase, 16, gold0, gold1);
    const int sky0[3] = {2, 2, 8}, sky1[3] = {14, 18, 36};
    SetRamp(SkyBase, 16, sky0, sky1);
    SetEntry(ColShadow, 9, 9, 11);
    SetEntry(ColWallEdge, 40, 40, 44);
    for (int i = 0; i < 19; i++) {
        const uint8_t* rest = ArtPalette[WarpColours[i]];
        SetEntry(CalmBase + i, rest[0], rest[1], rest[2]);
    }
}

void CalmWarpColours(Canvas& c) {
    for (uint8_t& p : c.pixels)
        for (int i = 0; i < 19; i++)
            if (p == WarpColours[i]) {
                p = static_cast<uint8_t>(CalmBase + i);
                break;
            }
}

void Plot(Canvas& c, int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    c.pixels[static_cast<std::size_t>(y) * c.width + x] = colour;
}

uint8_t Peek(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
    return c.pixels[static_cast<std::size_t>(y) * c.width + x];
}

void FillBox(Canvas& c, int x1, int y1, int x2, int y2, uint8_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int y = std::max(y1, 0); y <= std::min(y2, c.height - 1); y++)
        for (int x = std::max(x1, 0); x <= std::min(x2, c.width - 1); x++)
            c.pixels[static_cast<std::size_t>(y) * c.width + x] = colour;
}

void Line(Canvas& c, int x1, int y1, int x2, int y2, uint8_t colour) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(c, x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Ellipse(Canvas& c, int cx, int cy, int rx, int ry, uint8_t colour) {
    if (rx < 0 || ry < 0) return;
    long rx2 = static_cast<long>(rx) * rx + rx, ry2 = static_cast<long>(ry) * ry + ry;
    for (int y = -ry; y <= ry; y++)
        for (int x = -rx; x <= rx; x++)
            if (static_cast<long>(x) * x * ry2 + static_cast<long>(y) * y * rx2 <= rx2 * ry2)
                Plot(c, cx + x, cy + y, colour);
}

void Disc(Canvas& c, int cx, int cy, int radius, uint8_t colour) { Ellipse(c, cx, cy, radius, radius, colour); }

void Ring(Canvas& c, int cx, int cy, int r1, int r2, uint8_t colour) {
    for (int y = -r2; y <= r2; y++)
        for (int x = -r2; x <= r2; x++) {
            int d = x * x + y * y;
            if (d >= r1 * r1 && d <= r2 * r2 + r2) Plot(c, cx + x, cy + y, colour);
        }
}

// Even-odd scan fill over pixel centres.
void Polygon(Canvas& c, const int* xy, int points, uint8_t colour) {
    int ymin = xy[1], ymax = xy[1];
    for (int i = 1; i < points; i++) {
        ymin = std::min(ymin, xy[2 * i + 1]);
        ymax = std::max(ymax, xy[2 * i + 1]);
    }
    int xs[64];
    for (int y = ymin; y <= ymax; y++) {
        int n = 0;
        for (int i = 0; i < points && n < 64; i++) {
            int j = (i + 1) % points;
            int x1 = xy[2 * i], y1 = xy[2 * i + 1], x2 = xy[2 * j], y2 = xy[2 * j + 1];
            if ((y1 <= y && y2 > y) || (y2 <= y && y1 > y)) {
                xs[n++] = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
            }
        }
        std::sort(xs, xs + n);
        for (int k = 0; k + 1 < n; k += 2)
            for (int x = xs[k]; x <= xs[k + 1]; x++) Plot(c, x, y, colour);
    }
    for (int i = 0; i < points; i++) {
        int j = (i + 1) % points;
        Line(c, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], colour);
    }
}

void Blit(Canvas& target, const Canvas& source, int x, int y) {
    for (int j = 0; j < source.height; j++)
        for (int i = 0; i < source.width; i++) {
            uint8_t p = source.pixels[static_cast<std::size_t>(j) * source.width + i];
            if (p) Plot(target, x + i, y + j, p);
        }
}

uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

int RandomRange(uint32_t& state, int low, int high) {
    return low + static_cast<int>(NextRandom(state) % static_cast<uint32_t>(high - low + 1));
}

// ZSoft PCX, version 5, 8 bits in one plane, run-length encoded scan lines
// of an even byte count, then the 0x0C marker and the 256-colour palette.
std::vector<uint8_t> EncodePcx(const Canvas& c) {
    std::vector<uint8_t> out(128, 0);
    int bytesPerLine = (c.width + 1) & ~1;
    auto put16 = [&](int at, int value) {
        out[at] = static_cast<uint8_t>(value & 0xFF);
        out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    };
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    put16(8, c.width - 1);
    put16(10, c.height - 1);
    put16(12, 72);
    put16(14, 72);
    out[65] = 1;
    put16(66, bytesPerLine);
    put16(68, 1);
    std::vector<uint8_t> line(bytesPerLine);
    for (int y = 0; y < c.height; y++) {
        std::fill(line.begin(), line.end(), 0);
        std::copy_n(c.pixels.begin() + static_cast<std::ptrdiff_t>(y) * c.width, c.width, line.begin());
        int x = 0;
        while (x < bytesPerLine) {
            int run = 1;
            while (x + run < bytesPerLine && run < 63 && line[x + run] == line[x]) run++;
            if (run > 1 || line[x] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
            out.push_back(line[x]);
            x += run;
        }
    }
    out.push_back(0x0C);
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) out.push_back(static_cast<uint8_t>(ArtPalette[i][k] * 4));
    return out;
}
