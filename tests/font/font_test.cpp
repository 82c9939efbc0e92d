// Text drawing: glyph clipping at every edge of the clip window, the pen,
// the text modes, and fonts that are missing, broken or unreadable.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/catalogue.h"
#include "assets/font.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "wfn.h"

namespace {

constexpr uint8_t Ink = 2;
constexpr uint8_t Back = 9;

// 'A': 3 x 2, rows 101 and 010. 'W': 9 x 2, a full top row and a bottom row
// with only column 8, which lies in each row's second byte. '8': 8 x 1,
// columns 0 and 7. '|': 1 x 1 ink. Everything else: 4 x 1, all ink.
std::vector<uint8_t> TestFontBytes() {
    return wfn::Build({{'A', {3, 2, {0xA0, 0x40}}},
                       {'W', {9, 2, {0xFF, 0x80, 0x00, 0x80}}},
                       {'8', {8, 1, {0x81}}},
                       {'|', {1, 1, {0x80}}}},
                      {4, 1, {0xF0}});
}

class FontTest : public ::testing::Test {
protected:
    std::vector<uint8_t> bytes = TestFontBytes();
    Font font = wfn::View(bytes);

    void SetUp() override {
        GamePalette[Ink][0] = 63;
        GamePalette[Ink][1] = 10;
        GamePalette[Back][2] = 40;
        TextColour = Ink;
        TextBackColour = Back;
        TextMode = 0;
        DrawPage(1);
        std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
    }
    static uint16_t At(int x, int y) { return PagePixels(1)[y * PageWidth + x]; }
    static bool IsInk(int x, int y) { return At(x, y) == PaletteColour(GamePalette[Ink]); }
    static bool IsBack(int x, int y) { return At(x, y) == PaletteColour(GamePalette[Back]); }
    static int Painted() {
        int n = 0;
        for (int i = 0; i < PageWidth * PageHeight; ++i) n += PagePixels(1)[i] != 0;
        return n;
    }
};

TEST_F(FontTest, GlyphBitsRunFromTheTopBitAcrossRowBytes) {
    EXPECT_EQ(DrawGlyph('A', 10, 20, &font), 3);
    EXPECT_TRUE(IsInk(10, 20));
    EXPECT_FALSE(IsInk(11, 20));
    EXPECT_TRUE(IsInk(12, 20));
    EXPECT_TRUE(IsInk(11, 21));
    EXPECT_EQ(Painted(), 3);

    // Width 9: two bytes a row; column 8 of the second row is in its second byte.
    EXPECT_EQ(DrawGlyph('W', 100, 50, &font), 9);
    for (int c = 0; c < 9; ++c) EXPECT_TRUE(IsInk(100 + c, 50)) << c;
    EXPECT_FALSE(IsInk(100, 51));
    EXPECT_TRUE(IsInk(108, 51));
    EXPECT_FALSE(IsInk(109, 50));  // bits past the width are not drawn

    // Width 8: one byte a row.
    EXPECT_EQ(DrawGlyph('8', 200, 50, &font), 8);
    EXPECT_TRUE(IsInk(200, 50));
    EXPECT_TRUE(IsInk(207, 50));
    EXPECT_EQ(Painted(), 3 + 10 + 2);
}

TEST_F(FontTest, RightEdgeCutsTheGlyphButThePenAdvances) {
    Clip.xmax = 97;
    // "AAAA" from x 90: glyphs at 90, 93, 96 (cut after two columns), 99 (nothing).
    DrawString(90, 10, &font, "AAAA");
    EXPECT_TRUE(IsInk(93, 10));
    EXPECT_TRUE(IsInk(96, 10));
    EXPECT_TRUE(IsInk(97, 11));
    EXPECT_FALSE(IsInk(98, 10));
    EXPECT_FALSE(IsInk(99, 10));
    EXPECT_EQ(Painted(), 3 + 3 + 2);
    // A glyph wholly beyond the edge still returns its width.
    EXPECT_EQ(DrawGlyph('W', 300, 10, &font), 9);
    EXPECT_EQ(Painted(), 8);
}

TEST_F(FontTest, BottomEdgeCutsRows) {
    Clip.ymax = 50;
    DrawGlyph('A', 10, 50, &font);
    EXPECT_TRUE(IsInk(10, 50));
    EXPECT_FALSE(IsInk(11, 51));
    EXPECT_EQ(DrawGlyph('A', 10, 51, &font), 3);
    EXPECT_EQ(Painted(), 2);
}

TEST_F(FontTest, RowsAboveTheTopEdgeAreSkipped) {
    Clip.ymin = 21;
    DrawString(10, 20, &font, "A");
    EXPECT_FALSE(IsInk(10, 20));
    EXPECT_FALSE(IsInk(12, 20));
    EXPECT_TRUE(IsInk(11, 21));
    EXPECT_EQ(Painted(), 1);
    // Wholly above: nothing, and still the width.
    EXPECT_EQ(DrawGlyph('A', 10, 5, &font), 3);
    EXPECT_EQ(Painted(), 1);
}

TEST_F(FontTest, PixelsLeftOfTheEdgeAreSkippedWithTheirBits) {
    Clip.xmin = 11;
    DrawGlyph('A', 10, 20, &font);
    EXPECT_FALSE(IsInk(10, 20));
    EXPECT_FALSE(IsInk(11, 20));  // column 1 of row 0 is clear: the skipped bit was consumed
    EXPECT_TRUE(IsInk(12, 20));
    EXPECT_TRUE(IsInk(11, 21));
    EXPECT_EQ(Painted(), 2);
}

TEST_F(FontTest, TextModesPaintInkBackgroundOrBoth) {
    TextMode = 2;
    DrawGlyph('A', 10, 20, &font);
    EXPECT_TRUE(IsInk(10, 20));
    EXPECT_TRUE(IsBack(11, 20));
    EXPECT_TRUE(IsInk(12, 20));
    EXPECT_TRUE(IsBack(10, 21));
    EXPECT_TRUE(IsInk(11, 21));
    EXPECT_TRUE(IsBack(12, 21));
    EXPECT_EQ(Painted(), 6);

    TextMode = 1;
    DrawGlyph('A', 30, 20, &font);
    EXPECT_EQ(At(30, 20), 0);
    EXPECT_TRUE(IsBack(31, 20));
    EXPECT_TRUE(IsBack(30, 21));
    EXPECT_EQ(Painted(), 6 + 3);
}

TEST_F(FontTest, StringsMoveThePenByEachWidthAndSkipHighCodes) {
    DrawString(10, 20, &font,
               "A\xC8"
               "A");
    EXPECT_TRUE(IsInk(13, 20));  // the second A right after the first
    EXPECT_EQ(Painted(), 6);
    DrawString(10, 40, &font, "");
    EXPECT_EQ(Painted(), 6);
    EXPECT_EQ(DrawGlyph(200, 10, 60, &font), 0);
    EXPECT_EQ(DrawGlyph(-1, 10, 60, &font), 0);
    EXPECT_EQ(Painted(), 6);
}

// The pen is a signed 16-bit value: a start beyond its range wraps, and so
// does a pen walked past 32767 by the glyphs' widths.
TEST_F(FontTest, ThePenWrapsAt16Bits) {
    DrawString(65536 + 10, 20, &font, "A");
    EXPECT_TRUE(IsInk(10, 20));
    EXPECT_EQ(Painted(), 3);
    std::memset(PagePixels(1), 0, sizeof(uint16_t) * PageWidth * PageHeight);
    // 4-pixel glyphs from 32760: glyph k starts at 32760 + 4k, which wraps
    // to 0 at k = 8194; the glyph before it lies left of the page.
    const std::string text(8195, 'B');
    DrawString(32760, 30, &font, text.c_str());
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(IsInk(x, 30)) << x;
    EXPECT_EQ(Painted(), 4);
}

TEST_F(FontTest, FormattedTextKeepsAtMost251Characters) {
    const std::string bars(300, '|');
    DrawText(0, 30, &font, "%s", bars.c_str());
    EXPECT_TRUE(IsInk(250, 30));
    EXPECT_FALSE(IsInk(251, 30));
    EXPECT_EQ(Painted(), 251);
    DrawText(300, 40, &font, "%c%c", 'A', 'A');
    EXPECT_TRUE(IsInk(303, 40));
}

TEST_F(FontTest, NoFontDrawsNothing) {
    DrawText(10, 10, nullptr, "AAA");
    EXPECT_EQ(DrawGlyph('A', 10, 10, nullptr), 0);
    EXPECT_EQ(Painted(), 0);
}

// A font held in memory whose records point outside it draws nothing for
// the broken glyphs, and the good ones still draw.
TEST_F(FontTest, BrokenGlyphRecordsDrawNothing) {
    std::vector<uint8_t> broken = TestFontBytes();
    wfn::PutWord(broken, 17 + 2 * 'A', 0x7F00);  // record beyond the end
    Font view = wfn::View(broken);
    EXPECT_EQ(DrawGlyph('A', 10, 20, &view), 0);
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(DrawGlyph('8', 10, 20, &view), 8);
    EXPECT_EQ(Painted(), 2);
    Font cut = Font{broken.data(), 20};  // the table itself runs past the end
    EXPECT_EQ(DrawGlyph('8', 10, 30, &cut), 0);
}

// Files on disk: the game's file layer under a temporary data folder.
class FontFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    void SetUp() override {
        char pattern[] = "/tmp/droidmaze-font-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories(folder / "gfx");
        std::strncpy(DataFolder, folder.c_str(), sizeof DataFolder - 1);
        UserFolder[0] = 0;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / "gfx" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

TEST_F(FontFileTest, LoadsAWholeFontAndMissingFilesGiveNone) {
    const std::vector<uint8_t> bytes = TestFontBytes();
    Write("good.wfn", bytes);
    Font* font = LoadFont("gfx\\good.wfn");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->size, bytes.size());
    EXPECT_EQ(std::memcmp(font->data, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(DrawGlyph('W', 0, 0, font), 9);
    FreeFont(font);
    EXPECT_EQ(LoadFont("gfx\\missing.wfn"), nullptr);
    FreeFont(nullptr);
}

TEST_F(FontFileTest, FontsPointingOutsideThemselvesAreRefused) {
    struct Case {
        const char* what;
        std::size_t at;  // where to write value; SIZE_MAX cuts the file to value bytes
        int value;
    };
    const std::vector<uint8_t> good = TestFontBytes();
    const std::size_t recordA = good[17 + 2 * 'A'] | (good[18 + 2 * 'A'] << 8);
    const Case cases[] = {
        {"shorter than its header", SIZE_MAX, 10},
        {"table past the end", 15, 0x7000},
        {"negative table offset", 15, 0x8000},
        {"table cut short", SIZE_MAX, 17 + 100},
        {"glyph record past the end", 17 + 2 * 'A', 0x7FF0},
        {"negative glyph record", 17 + 2 * 'A', 0xFFFE},
        {"height beyond the end", recordA + 2, 2000},
        {"negative height", recordA + 2, 0xFFFF},
        {"negative width", recordA, 0xFFF0},
        {"width above 64", recordA, 65},
        {"last glyph's rows cut", SIZE_MAX, static_cast<int>(good.size()) - 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.at == SIZE_MAX) bytes.resize(c.value);
        else wfn::PutWord(bytes, c.at, c.value);
        Write("bad.wfn", bytes);
        Font* font = LoadFont("gfx\\bad.wfn");
        EXPECT_EQ(font, nullptr) << c.what;
        FreeFont(font);
    }
}

TEST_F(FontFileTest, AFontThatCannotBeReadIsFatal) {
    // Far larger than any font can be (its offsets are 16-bit): the loader
    // will not take it in, which is the kit's read error.
    Write("huge.wfn", TestFontBytes());
    std::filesystem::resize_file(folder / "gfx" / "huge.wfn", 5u << 20);
    testing::internal::CaptureStderr();
    int exitCode = -1;
    try {
        LoadFont("gfx\\huge.wfn");
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal Error: Read error (FONT) gfx\\huge.wfn\n");
    EXPECT_EQ(exitCode, 1);
}

}  // namespace
