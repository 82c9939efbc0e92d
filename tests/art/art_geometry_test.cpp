// Where the pictures put their content, checked against how the renderer
// places them: wall pieces that meet in one raised block, feet on the
// actor's ground point, guns where the beams start, blasts centred on the
// beam's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace {

SpriteBlock* Load(const std::string& name) {
    std::filesystem::path path = std::filesystem::path(DROIDMAZE_DATA_DIR) / "gfx" / (name + ".pcx");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static uint8_t palette[256][3];
    return DecodePcx(bytes.data(), bytes.size(), palette, nullptr);
}

uint8_t At(const SpriteBlock* b, int x, int y) {
    if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return 0;
    return b->pixels[y * b->width + x];
}

// A screen patch made the way the renderer draws one cell: the cut images
// at their offsets from the cell's top-left corner (40, 60) on the patch.
struct Patch {
    static constexpr int W = 120, H = 140;
    uint8_t pixels[H][W] = {};
    void Put(const SpriteBlock* source, int sx1, int sy1, int sx2, int sy2, int x, int y) {
        for (int j = sy1; j <= sy2; j++)
            for (int i = sx1; i <= sx2; i++) {
                uint8_t p = At(source, i, j);
                int px = x + i - sx1, py = y + j - sy1;
                if (p && px >= 0 && py >= 0 && px < W && py < H) pixels[py][px] = p;
            }
    }
};

constexpr int CellX = 40, CellY = 60;

void North(Patch& p, const SpriteBlock* b) { p.Put(b, 0, 0, 41, 61, CellX - 2, CellY - 42); }
void West(Patch& p, const SpriteBlock* b) { p.Put(b, 0, 0, 21, 81, CellX - 2, CellY - 42); }
void East(Patch& p, const SpriteBlock* b) { p.Put(b, 20, 0, 41, 81, CellX + 18, CellY - 42); }
void South(Patch& p, const SpriteBlock* b) { p.Put(b, 0, 20, 41, 81, CellX - 2, CellY - 42 + 20); }

TEST(ArtGeometry, SolidBlockPiecesCoverOneRaisedBlockWithAShadedFront) {
    const SpriteBlock* e = Load("wall1_bi");
    const SpriteBlock* w = Load("wall2_bi");
    const SpriteBlock* n = Load("wall3_bi");
    const SpriteBlock* s = Load("wall4_bi");
    ASSERT_TRUE(e && w && n && s);
    Patch block;
    North(block, n);
    West(block, w);
    East(block, e);
    South(block, s);
    // The block stands on the cell (40 x 40) and rises 42 rows: every pixel
    // from the top of the raised top face down to the cell's bottom edge is
    // painted, across the whole width of the cell, but for the rivet holes
    // the editor's cursor shows through: every second pixel of the cursor's
    // lines (frame rows 3, 41, 43, 81 and columns 3, 41), never two side by side.
    auto cursorLine = [](int x, int y) {
        int fx = x - CellX + 2, fy = y - CellY + 42;
        return fx == 3 || fx == 41 || fy == 3 || fy == 41 || fy == 43 || fy == 81;
    };
    for (int y = CellY - 42; y < CellY + 40; y++)
        for (int x = CellX; x < CellX + 40; x++) {
            if (cursorLine(x, y)) {
                const bool hole = block.pixels[y][x] == 0;
                ASSERT_FALSE(hole && block.pixels[y][x + 1] == 0 && x + 1 < CellX + 39) << x << "," << y;
                ASSERT_FALSE(hole && block.pixels[y + 1][x] == 0 && y + 1 < CellY + 39) << x << "," << y;
                continue;
            }
            ASSERT_NE(block.pixels[y][x], 0) << x << "," << y;
        }
    // Nothing below the cell.
    for (int x = 0; x < Patch::W; x++) EXPECT_EQ(block.pixels[CellY + 40][x], 0);
    // The top face (the raised footprint) is lighter than the front face.
    uint8_t palette[256][3];
    std::filesystem::path path = std::filesystem::path(DROIDMAZE_DATA_DIR) / "gfx" / "wall4_bi.pcx";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(DecodePcx(bytes.data(), bytes.size(), palette, nullptr), nullptr);
    auto brightness = [&](int x1, int y1, int x2, int y2) {
        long sum = 0, count = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) {
                uint8_t p = block.pixels[y][x];
                sum += palette[p][0] + palette[p][1] + palette[p][2];
                count++;
            }
        return sum / count;
    };
    long top = brightness(CellX + 2, CellY - 40, CellX + 37, CellY - 4);
    long front = brightness(CellX + 2, CellY + 4, CellX + 37, CellY + 37);
    EXPECT_GT(top, front);
}

TEST(ArtGeometry, SingleWallsStayOnTheirSideOfTheCell) {
    const SpriteBlock* e = Load("wall1_bi");
    const SpriteBlock* w = Load("wall2_bi");
    const SpriteBlock* n = Load("wall3_bi");
    const SpriteBlock* s = Load("wall4_bi");
    ASSERT_TRUE(e && w && n && s);
    Patch north, south, west, east;
    North(north, n);
    South(south, s);
    West(west, w);
    East(east, e);
    // A north wall leaves the southern half of the cell's floor free, a
    // south wall reaches the cell's bottom edge, and the east and west
    // walls keep to their halves.
    for (int x = CellX; x < CellX + 40; x++) {
        EXPECT_EQ(north.pixels[CellY + 30][x], 0);
        EXPECT_NE(north.pixels[CellY + 10][x], 0);
        EXPECT_NE(south.pixels[CellY + 38][x], 0);
        EXPECT_EQ(south.pixels[CellY - 30][x], 0);
    }
    for (int y = CellY - 40; y < CellY + 40; y++) {
        EXPECT_NE(west.pixels[y][CellX + 2], 0);
        EXPECT_EQ(west.pixels[y][CellX + 30], 0);
        EXPECT_NE(east.pixels[y][CellX + 36], 0);
        EXPECT_EQ(east.pixels[y][CellX + 10], 0);
    }
}

TEST(ArtGeometry, TransporterGlowsInTheWarpColours) {
    const SpriteBlock* x = Load("xport");
    ASSERT_NE(x, nullptr);
    int glow = 0, dark = 0;
    for (int i = 0; i < x->width * x->height; i++) {
        glow += x->pixels[i] == 42;
        dark += x->pixels[i] == 162;
    }
    EXPECT_GT(glow, 100);
    EXPECT_GT(dark, 50);
}

struct Extent {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

Extent Opaque(const SpriteBlock* b) {
    Extent e;
    for (int y = 0; y < b->height; y++)
        for (int x = 0; x < b->width; x++)
            if (At(b, x, y)) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

TEST(ArtGeometry, FeetStandOnTheActorsGroundPoint) {
    // Legs are drawn 48 columns left of and 62 rows above the actor's centre.
    for (const char* name :
         {"le01a", "le01c", "le01e", "le01g", "le08b", "le13h", "rl02a", "rl02e", "rl09d", "rl15f"}) {
        const SpriteBlock* b = Load(name);
        ASSERT_NE(b, nullptr) << name;
        Extent e = Opaque(b);
        EXPECT_GE(e.bottom, 56) << name;
        EXPECT_LE(e.bottom, 69) << name;
        int middle = (e.left + e.right) / 2;
        EXPECT_NEAR(middle, 48, 10) << name;
    }
}

TEST(ArtGeometry, GunsSitWhereTheBeamsStart) {
    // The beam starts 2 columns right of and 40 rows above the actor's
    // centre: (48, 64) in a player body, (50, 18) in a robot body. Facing
    // east the gun reaches from there towards the right.
    struct Gun {
        const char* name;
        int x, y;
    };
    const Gun guns[] = {{"to01g", 58, 64}, {"to08g", 60, 64}, {"rt01g", 58, 18}, {"tu01g", 58, 64}};
    for (const Gun& g : guns) {
        const SpriteBlock* b = Load(g.name);
        ASSERT_NE(b, nullptr) << g.name;
        bool found = false;
        for (int dy = -3; dy <= 3; dy++)
            for (int dx = -2; dx <= 2; dx++) found = found || At(b, g.x + dx, g.y + dy) != 0;
        EXPECT_TRUE(found) << g.name;
    }
    // The firing body differs from the resting one: it shows the flash.
    const SpriteBlock* resting = Load("to07c");
    const SpriteBlock* firing = Load("tu07c");
    ASSERT_TRUE(resting && firing);
    ASSERT_EQ(resting->width * resting->height, firing->width * firing->height);
    int differ = 0;
    for (int i = 0; i < resting->width * resting->height; i++) differ += resting->pixels[i] != firing->pixels[i];
    EXPECT_GT(differ, 40);
}

TEST(ArtGeometry, BlastsAreCentredOnTheBeamEnd) {
    for (int k = 0; k <= 8; k++) {
        const SpriteBlock* b = Load("blst" + std::to_string(k));
        ASSERT_NE(b, nullptr);
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < b->height; y++)
            for (int x = 0; x < b->width; x++)
                if (At(b, x, y)) {
                    sx += x;
                    sy += y;
                    n++;
                }
        ASSERT_GT(n, 0) << k;
        EXPECT_NEAR(sx / n, 32, 3) << k;
        EXPECT_NEAR(sy / n, 32, 3) << k;
    }
}

TEST(ArtGeometry, WalkCyclesMoveTheLegs) {
    // Across the frame columns of one direction the legs pictures change,
    // and the standing column differs from a stride.
    for (const char* set : {"le", "rl"}) {
        for (char d : std::string("aceg")) {
            std::string stand = std::string(set) + (set[0] == 'l' ? "01" : "02") + d;
            std::string stride = std::string(set) + "08" + d;
            const SpriteBlock* a = Load(stand);
            const SpriteBlock* b = Load(stride);
            ASSERT_TRUE(a && b) << stand;
            int differ = 0;
            for (int i = 0; i < a->width * a->height; i++) differ += a->pixels[i] != b->pixels[i];
            EXPECT_GT(differ, 30) << stand << " vs " << stride;
        }
    }
}

}  // namespace

namespace {

TEST(ArtGeometry, ScreenPicturesFitWhereTheGameDrawsThem) {
    struct Place {
        const char* name;
        int x, y, right, bottom;  // the area the picture may cover (exclusive)
    };
    // Intro and closing pictures stay on the 640 x 480 screen; the intro
    // pictures drawn one above the other do not run into the next one; the
    // icons stay in the black band above the play area and apart from each
    // other; the panel picture starts at the panel box and may reach the
    // screen's right edge, where the settings column's frame ends.
    const Place places[] = {
        {"intro3", 50, 50, 200, 150},   {"intro4", 200, 80, 640, 150},  {"intro5", 50, 150, 200, 280},
        {"intro6", 200, 180, 640, 210}, {"intro7", 300, 210, 640, 280}, {"intro8", 50, 280, 200, 380},
        {"intro9", 200, 310, 640, 380}, {"intro10", 50, 380, 200, 480}, {"intro11", 200, 410, 640, 480},
        {"mis1", 0, 100, 260, 480},     {"mis2", 260, 100, 640, 480},   {"title0", 130, 100, 640, 480},
        {"play", 71, 73, 121, 100},     {"exit", 121, 73, 171, 100},    {"edit", 171, 73, 221, 100},
        {"screen", 150, 381, 640, 480},
    };
    for (const Place& p : places) {
        const SpriteBlock* b = Load(p.name);
        ASSERT_NE(b, nullptr) << p.name;
        EXPECT_LE(p.x + b->width, p.right) << p.name;
        EXPECT_LE(p.y + b->height, p.bottom) << p.name;
    }
}

TEST(ArtGeometry, PanelPictureLeavesTheMiniMapAndTextOpen) {
    // The mini-map (drawn first, at (330, 386), 196 x 84) and the text lines
    // must show through the panel picture drawn over them at (150, 381).
    const SpriteBlock* b = Load("screen");
    ASSERT_NE(b, nullptr);
    for (int y = 386; y < 386 + 84; y++)
        for (int x = 330; x < 330 + 196; x++) ASSERT_EQ(At(b, x - 150, y - 381), 0) << x << "," << y;
    for (int y = 395; y < 395 + 9; y++)
        for (int x = 155; x < 155 + 40; x++) ASSERT_EQ(At(b, x - 150, y - 381), 0) << x << "," << y;
    // the settings: label and value lines at 390, 420 and 450, 21 rows each
    for (int line = 0; line < 3; line++)
        for (int y = 390 + 30 * line; y < 411 + 30 * line; y++)
            for (int x = 550; x < 566; x++) ASSERT_EQ(At(b, x - 150, y - 381), 0) << x << "," << y;
}

}  // namespace
