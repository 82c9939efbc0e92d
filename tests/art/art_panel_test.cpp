// The art as the screens use it: the panel's text read over the selected
// object's picture, the settings inside their frame, the closing pictures
// untouched by the warp glow, the editor cursor seen over every wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace {

struct Picture {
    const SpriteBlock* block = nullptr;
    uint8_t palette[256][3] = {};
};

Picture Load(const std::string& name) {
    Picture p;
    std::filesystem::path path = std::filesystem::path(DROIDMAZE_DATA_DIR) / "gfx" / (name + ".pcx");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    p.block = DecodePcx(bytes.data(), bytes.size(), p.palette, nullptr);
    return p;
}

uint8_t At(const SpriteBlock* b, int x, int y) {
    if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return 0;
    return b->pixels[y * b->width + x];
}

// The medium font file, read the way the game reads it.
struct MediumFont {
    std::vector<uint8_t> bytes;
    MediumFont() {
        std::ifstream in(std::filesystem::path(DROIDMAZE_DATA_DIR) / "gfx" / "medium.wfn", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int Word(std::size_t at) const { return at + 1 < bytes.size() ? bytes[at] | (bytes[at + 1] << 8) : 0; }
    std::size_t Record(int code) const {
        return static_cast<std::size_t>(Word(static_cast<std::size_t>(Word(15)) + 2 * code));
    }
    int Width(int code) const { return Word(Record(code)); }
    bool Ink(int code, int x, int y) const {
        std::size_t at = Record(code);
        int w = Word(at), h = Word(at + 2);
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        int perRow = (w + 7) / 8;
        std::size_t byte = at + 4 + static_cast<std::size_t>(y * perRow + x / 8);
        return byte < bytes.size() && (bytes[byte] & (0x80 >> (x % 8)));
    }
    int TextWidth(const std::string& text) const {
        int w = 0;
        for (char ch : text) w += Width(ch);
        return w;
    }
};

// A piece of the screen in palette indices, 0 where nothing is drawn.
struct Screen {
    static constexpr int W = 640, H = 480;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(W * H, 0);
    std::vector<bool> ink = std::vector<bool>(W * H, false);
    std::vector<bool> picture = std::vector<bool>(W * H, false);
    void Put(const SpriteBlock* b, int x, int y) {
        for (int j = 0; j < (b ? b->height : 0); j++)
            for (int i = 0; i < b->width; i++)
                if (uint8_t p = At(b, i, j); p && x + i >= 0 && x + i < W && y + j >= 0 && y + j < H) {
                    pixels[(y + j) * W + x + i] = p;
                    picture[(y + j) * W + x + i] = true;
                }
    }
    void Text(const MediumFont& font, int x, int y, const std::string& text, uint8_t colour) {
        for (char ch : text) {
            for (int j = 0; j < 12; j++)
                for (int i = 0; i < font.Width(ch); i++)
                    if (font.Ink(ch, i, j) && x + i < W && y + j < H) {
                        pixels[(y + j) * W + x + i] = colour;
                        ink[(y + j) * W + x + i] = true;
                    }
            x += font.Width(ch);
        }
    }
};

// Relative luminance of a palette colour (6-bit components).
double Luminance(const uint8_t rgb[3]) {
    double l[3];
    for (int k = 0; k < 3; k++) {
        double c = rgb[k] * 4 / 255.0;
        l[k] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double Contrast(const uint8_t a[3], const uint8_t b[3]) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Of the picture's pixels that border the text's ink, the share that stands
// off from the text colour by at least 3.5 : 1 (bold text reads from 3 : 1).
double ShareOfClearEdge(const Screen& s, const uint8_t palette[256][3], uint8_t colour) {
    int edge = 0, clear = 0;
    for (int y = 1; y < Screen::H - 1; y++)
        for (int x = 1; x < Screen::W - 1; x++) {
            if (s.ink[y * Screen::W + x] || !s.picture[y * Screen::W + x]) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) touches = touches || s.ink[(y + dy) * Screen::W + x + dx];
            if (!touches) continue;
            edge++;
            clear += Contrast(palette[colour], palette[s.pixels[y * Screen::W + x]]) >= 3.5;
        }
    return edge ? static_cast<double>(clear) / edge : 1.0;
}

// The description texts of the panel and where the game draws them.
struct Line {
    int x, y;
    const char* text;
};
const Line RobotLines[] = {{155, 407, "security"},
                           {155, 419, "droid"},
                           {155, 448, "enemy"},
                           {155, 395, "object:"},
                           {155, 436, "description:"}};
const Line TransporterLines[] = {{155, 407, "transporter"},
                                 {155, 448, "warp to next"},
                                 {155, 460, "level"},
                                 {155, 395, "object:"},
                                 {155, 436, "description:"}};

TEST(ArtPanel, DescriptionsReadOverTheSelectedRobot) {
    const MediumFont font;
    ASSERT_GT(font.bytes.size(), 300u);
    const char letters[] = "abcdefgh";
    const int legColumns[] = {1, 2, 3, 7, 8, 9, 11, 12, 13, 14, 15, 16};
    double worst = 1.0;
    for (int d = 0; d < 8; d++)
        for (int column : legColumns) {
            char legs[16], body[16];
            std::snprintf(legs, sizeof legs, "rl%02d%c", column, letters[d]);
            std::snprintf(body, sizeof body, "rt01%c", letters[d]);
            Picture l = Load(legs), b = Load(body);
            ASSERT_TRUE(l.block && b.block) << legs;
            Screen s;
            s.Put(l.block, 140, 390);
            s.Put(b.block, 140, 390);
            for (const Line& line : RobotLines) s.Text(font, line.x, line.y, line.text, 2);
            worst = std::min(worst, ShareOfClearEdge(s, b.palette, 2));
        }
    EXPECT_GE(worst, 0.9);
}

TEST(ArtPanel, DescriptionsReadOverTheTransporter) {
    const MediumFont font;
    Picture x = Load("xport");
    ASSERT_NE(x.block, nullptr);
    // the game cuts columns 0..41, rows 0..81: the whole picture
    Screen s;
    s.Put(x.block, 160, 390);
    for (const Line& line : TransporterLines) s.Text(font, line.x, line.y, line.text, 2);
    EXPECT_GE(ShareOfClearEdge(s, x.palette, 2), 0.9);
}

TEST(ArtPanel, SettingsSitInsideTheirFrame) {
    const MediumFont font;
    Picture panel = Load("screen");
    ASSERT_NE(panel.block, nullptr);
    // The frame's right side: the last column of the picture's settings frame
    // on the level line, found from the picture itself.
    int frameRight = -1;
    for (int x = panel.block->width - 1; x >= 400 && frameRight < 0; x--)
        if (At(panel.block, x, 20)) frameRight = x + 150;
    ASSERT_GT(frameRight, 550);
    const char* texts[] = {"level:", "world:", "editmode:", "earth", "edit_", "off", "on", "00", "99"};
    for (const char* text : texts) EXPECT_LT(550 + font.TextWidth(text) - 1, frameRight) << text;
    EXPECT_LE(150 + panel.block->width, 640);
}

const uint8_t WarpEntries[19] = {95, 92, 91, 90, 111, 110, 34, 36, 37, 39, 162, 106, 104, 101, 11, 42, 56, 58, 60};

TEST(ArtPanel, ClosingPicturesKeepOutOfTheWarpColours) {
    for (const char* name : {"mis1", "mis2"}) {
        Picture p = Load(name);
        ASSERT_NE(p.block, nullptr) << name;
        int painted = 0;
        for (int i = 0; i < p.block->width * p.block->height; i++) {
            uint8_t v = p.block->pixels[i];
            painted += v != 0;
            for (uint8_t w : WarpEntries) ASSERT_NE(v, w) << name << " pixel " << i;
            // entry 3 is blacked out for good after the ending
            ASSERT_NE(v, 3) << name << " pixel " << i;
        }
        EXPECT_GT(painted, 2000) << name;
    }
}

TEST(ArtPanel, EditorCursorShowsOverEveryWallAndTheTransporter) {
    // The editor stamps the cursor picture every second pixel along the
    // cell's edges, after painting entry 245 pure red (erasing) or pure
    // green. Stamped so, the picture must leave an unbroken line of that
    // colour along a row and down a column, with a dark edge beside it.
    Picture cursor = Load("grey3");
    ASSERT_NE(cursor.block, nullptr);
    const SpriteBlock* c = cursor.block;
    uint8_t row[8][48] = {}, column[48][8] = {};
    for (int k = 0; k < 20; k += 2)
        for (int j = 0; j < c->height && j < 8; j++)
            for (int i = 0; i < c->width && i < 8; i++)
                if (uint8_t v = At(c, i, j)) {
                    row[j][k + i] = v;
                    column[k + j][i] = v;
                }
    auto unbroken = [](auto get, int lanes) {
        for (int lane = 0; lane < lanes; lane++) {
            bool all = true;
            for (int k = 2; k < 18; k++) all = all && get(lane, k) == 245;
            if (all) return true;
        }
        return false;
    };
    EXPECT_TRUE(unbroken([&](int lane, int k) { return row[lane][k]; }, 8)) << "along a row";
    EXPECT_TRUE(unbroken([&](int lane, int k) { return column[k][lane]; }, 8)) << "down a column";
    int darkIndex = -1;
    for (int i = 0; i < c->width * c->height; i++) {
        const uint8_t* rgb = cursor.palette[c->pixels[i]];
        if (c->pixels[i] && c->pixels[i] != 245 && rgb[0] + rgb[1] + rgb[2] < 20) darkIndex = c->pixels[i];
    }
    ASSERT_GE(darkIndex, 0) << "a dark edge beside the colour";
    // Over every colour of the walls and the transporter either the cursor's
    // colour or its dark edge stands off by 2 : 1 (a pure red or green on a
    // grey shows by its hue as well).
    const uint8_t red[3] = {63, 0, 0}, green[3] = {0, 63, 0};
    const uint8_t* dark = cursor.palette[darkIndex];
    for (const char* name : {"wall1_bi", "wall2_bi", "wall3_bi", "wall4_bi", "xport"}) {
        Picture p = Load(name);
        ASSERT_NE(p.block, nullptr) << name;
        for (int i = 0; i < p.block->width * p.block->height; i++) {
            uint8_t v = p.block->pixels[i];
            if (!v) continue;
            const uint8_t* rgb = p.palette[v];
            ASSERT_TRUE(Contrast(red, rgb) >= 2.0 || Contrast(dark, rgb) >= 2.0) << name << " colour " << int(v);
            ASSERT_TRUE(Contrast(green, rgb) >= 2.0 || Contrast(dark, rgb) >= 2.0) << name << " colour " << int(v);
        }
    }
}

}  // namespace
