// Drawing kit: colours, rectangles, palette images and their clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/kit.h"

namespace {

// Every page pixel starts as this value and any other value counts as drawn, so a test that drew
// in 0x5555 itself would see nothing.
constexpr uint16_t Background = 0x5555;

// Fills whichever page the last DrawPage selected, because it goes through CurrentPagePixels.
void ClearPage() {
    uint16_t* page = CurrentPagePixels();
    for (int i = 0; i < PageWidth * PageHeight; ++i) page[i] = Background;
}

// Corners are inclusive, so {5, 5, 5, 5} is one pixel.
struct Box {
    int x1, y1, x2, y2;  // x1 > x2 means "nothing drawn"
};
// Any box with x1 > x2 is empty, and this one is the value DrawnBox returns when nothing is drawn.
constexpr Box Nothing = {1, 0, 0, 0};

// The bounding box of every pixel that is not the background, and whether the
// box is completely filled.
Box DrawnBox(bool* solid) {
    const uint16_t* page = CurrentPagePixels();
    // Starts inverted, past every edge, so the first drawn pixel sets all four corners through the
    // min and max calls below.
    Box box = {PageWidth, PageHeight, -1, -1};
    long count = 0;
    for (int y = 0; y < PageHeight; ++y)
        for (int x = 0; x < PageWidth; ++x)
            if (page[y * PageWidth + x] != Background) {
                // The count lets the caller tell a filled rectangle from scattered pixels with the
                // same bounds: a 3 x 3 box is solid only if the count is exactly 9.
                ++count;
                box.x1 = std::min(box.x1, x);
                box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x);
                box.y2 = std::max(box.y2, y);
            }
    // With no drawn pixel the box would stay {PageWidth, PageHeight, -1, -1}; replacing it with
    // Nothing makes empty results compare alike, and an empty page counts as solid.
    if (count == 0) box = Nothing;
    *solid = count == 0 || count == long(box.x2 - box.x1 + 1) * (box.y2 - box.y1 + 1);
    return box;
}

// Every expectation requires a solid rectangle, so a gap or a stray pixel fails even when the
// bounds match.
void ExpectBox(const Box& want, const char* what) {
    bool solid = false;
    Box got = DrawnBox(&solid);
    SCOPED_TRACE(what);
    EXPECT_TRUE(solid);
    // An expected empty box accepts any empty result, and the message prints the corners of
    // whatever was drawn instead.
    if (want.x1 > want.x2) {
        EXPECT_GT(got.x1, got.x2) << "drew (" << got.x1 << "," << got.y1 << ")-(" << got.x2 << "," << got.y2 << ")";
        return;
    }
    EXPECT_EQ(got.x1, want.x1);
    EXPECT_EQ(got.y1, want.y1);
    EXPECT_EQ(got.x2, want.x2);
    EXPECT_EQ(got.y2, want.y2);
}

}  // namespace

// Each component is multiplied by four, clamped to 255 and packed 5-6-5. For {40, 20, 10} that is
// 160, 80, 40, giving 20 << 11, 20 << 5 and 5, which is 0xA285.
TEST(Colour, ComponentsTimesFourThenRgb565) {
    struct Case {
        int r, g, b;
        uint16_t want;
    } cases[] = {
        {0, 0, 0, 0x0000},       {63, 63, 63, 0xFFFF},  // 252 keeps every top bit
        {255, 255, 255, 0xFFFF},                        // the editor cursor's brightest value
        {64, 0, 0, 0xF800},                             // past 63 is clamped to 255, not wrapped
        {1, 0, 0, 0x0000},                              // 4 is below red's lowest bit
        {2, 0, 0, 0x0800},                              // 8 is red's lowest bit
        {0, 1, 0, 0x0020},                              // green keeps six bits
        {0, 0, 2, 0x0001},       {15, 15, 17, 0x39E8},  // the play area's floor: 60, 60, 68
        {40, 20, 10, 0xA285},                           // 160, 80, 40
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeColour(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
        // Guards the narrowing to uint8_t so that only components a palette entry can hold are
        // checked through PaletteColour.
        if (c.r <= 255 && c.g <= 255 && c.b <= 255) {
            uint8_t entry[3] = {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)};
            EXPECT_EQ(PaletteColour(entry), c.want);
        }
    }
}

// The widths 7, 8, 9 and 17 at different starts cover rows that are not a whole multiple of any
// fixed span, and INT_MIN and INT_MAX check that clipping does not overflow.
TEST(FillRect, InclusiveCornersClippedToThePage) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        Box want;
    } cases[] = {
        {"inside", 10, 20, 12, 22, {10, 20, 12, 22}},
        {"one pixel", 5, 5, 5, 5, {5, 5, 5, 5}},
        {"seven wide, odd start", 3, 5, 9, 6, {3, 5, 9, 6}},
        {"eight wide", 8, 5, 15, 6, {8, 5, 15, 6}},
        {"nine wide", 1, 5, 9, 6, {1, 5, 9, 6}},
        {"seventeen wide, up to the edge", 623, 5, 639, 6, {623, 5, 639, 6}},
        {"over the top left", -10, -10, 3, 4, {0, 0, 3, 4}},
        {"over the bottom right", 630, 470, 700, 500, {630, 470, 639, 479}},
        {"across the page", -5, 100, 1000, 100, {0, 100, 639, 100}},
        {"whole page and more", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {0, 0, 639, 479}},
        {"swapped x", 12, 5, 10, 8, Nothing},
        {"swapped y", 10, 8, 12, 5, Nothing},
        {"left of the page", -20, 10, -1, 20, Nothing},
        {"right of the page", 640, 10, 700, 20, Nothing},
        {"above the page", 10, -30, 20, -1, Nothing},
        {"below the page", 10, 480, 20, 600, Nothing},
    };
    // DrawPage selects the page that later drawing and CurrentPagePixels use, and it also resets
    // Clip to the whole page.
    DrawPage(1);
    // Any colour other than Background would do; FillRect paints with the colour set here.
    SetColour(0x1234);
    for (const Case& c : cases) {
        // Cleared before each case so that earlier rectangles do not widen the box.
        ClearPage();
        FillRect(c.x1, c.y1, c.x2, c.y2);
        ExpectBox(c.want, c.what);
    }
}

TEST(FillRect, ClipWindowAndItsResetByDrawPage) {
    DrawPage(1);
    SetColour(0x1234);
    ClearPage();
    // Clip is global and inclusive, and FillRect honours it as well as the page edges.
    Clip = {100, 100, 199, 149};
    FillRect(0, 0, 639, 479);
    ExpectBox({100, 100, 199, 149}, "clip window");

    ClearPage();
    // The rectangle is cut to the window's right edge, 199, and bottom edge, 149, while its own
    // top-left corner stays.
    FillRect(150, 140, 300, 300);
    ExpectBox({150, 140, 199, 149}, "partly inside the clip window");

    ClearPage();
    Clip = {-50, -50, 5000, 5000};  // a window larger than the page is cut to it
    FillRect(-100, -100, 1000, 1000);
    ExpectBox({0, 0, 639, 479}, "oversized clip window");

    // Setting a small window and then calling DrawPage shows that DrawPage restores the full-page
    // window.
    Clip = {10, 10, 20, 20};
    DrawPage(1);
    EXPECT_EQ(Clip.xmin, 0);
    EXPECT_EQ(Clip.ymin, 0);
    EXPECT_EQ(Clip.xmax, 639);
    EXPECT_EQ(Clip.ymax, 479);
    ClearPage();
    FillRect(0, 0, 639, 479);
    ExpectBox({0, 0, 639, 479}, "after DrawPage");
}

// PutPixel takes its colour directly rather than from SetColour.
TEST(PutPixel, Clipped) {
    DrawPage(1);
    ClearPage();
    Clip = {10, 10, 20, 20};
    // Each pixel lies exactly one step outside a different edge of the window.
    PutPixel(9, 15, 0x1111);
    PutPixel(21, 15, 0x1111);
    PutPixel(15, 9, 0x1111);
    PutPixel(15, 21, 0x1111);
    ExpectBox(Nothing, "outside the clip window");
    PutPixel(20, 20, 0x1111);
    ExpectBox({20, 20, 20, 20}, "the clip window's corner");
    // DrawPage resets the clip window but does not clear the page, so the pixel at (20, 20)
    // remains and only the off-page pixels must be dropped.
    DrawPage(1);
    PutPixel(-1, 0, 0x1111);
    PutPixel(640, 0, 0x1111);
    PutPixel(0, 480, 0x1111);
    ExpectBox({20, 20, 20, 20}, "off the page");
}

// Many single pixels through a PixelTarget land exactly where PutPixel
// puts them, under every clip window, cut to the page or empty.
TEST(PutPixel, ThroughATargetAsPutPixel) {
    // The five windows are the whole page, a small window, one larger than the page, an inverted
    // one (xmin > xmax, so it draws nothing) and one wholly to the right of the page.
    const ClipWindow clips[] = {{0, 0, 639, 479}, {10, 10, 20, 20}, {-50, -50, 5000, 5000}, {30, 30, 20, 20},
                                {700, 10, 800, 20}};
    // Static because a page copy is 640 * 480 * 2 bytes, about 600 KB, which is too large for the
    // stack.
    static uint16_t byPutPixel[PageWidth * PageHeight];
    for (const ClipWindow& clip : clips) {
        DrawPage(1);
        Clip = clip;
        ClearPage();
        // The loops run two pixels past every edge, and the colour x * 7 + y varies with position,
        // so a pixel landing in the wrong place changes the comparison.
        for (int y = -2; y < PageHeight + 2; ++y)
            for (int x = -2; x < PageWidth + 2; ++x) PutPixel(x, y, uint16_t(x * 7 + y));
        std::memcpy(byPutPixel, PagePixels(1), sizeof byPutPixel);
        ClearPage();
        // The target is taken after this case's DrawPage and Clip are set.
        const PixelTarget target = CurrentPixelTarget();
        for (int y = -2; y < PageHeight + 2; ++y)
            for (int x = -2; x < PageWidth + 2; ++x) PutTargetPixel(target, x, y, uint16_t(x * 7 + y));
        EXPECT_EQ(std::memcmp(byPutPixel, PagePixels(1), sizeof byPutPixel), 0) << clip.xmin << "," << clip.ymin;
    }
    // Leaves page 1 and a full-page window for later tests, since Clip is shared.
    DrawPage(1);
}

namespace {

// A palette whose every entry i > 0 converts to a distinct colour that is not
// black: red i / 4 + 8, green i % 64.
void DistinctPalette(PaletteEntries palette) {
    for (int i = 0; i < 256; ++i) {
        // Red is at least 8, which becomes 32 after multiplying by four, so the red field is never
        // zero; no entry converts to black, and none is see-through except index 0.
        palette[i][0] = uint8_t(i / 4 + 8);
        palette[i][1] = uint8_t(i % 64);
        palette[i][2] = 0;
    }
}

}  // namespace

TEST(PutBlock, TopLeftCornerClippedOnEverySide) {
    PaletteEntries palette;
    DistinctPalette(palette);
    uint8_t pixels[4 * 3];
    // Indices 10 to 21 are non-zero and use non-black entries, so every block pixel is drawn.
    for (int i = 0; i < 12; ++i) pixels[i] = uint8_t(10 + i);
    SpriteBlock block = {4, 3, pixels};
    struct Case {
        const char* what;
        int x, y;
        Box want;
    } cases[] = {
        {"inside", 10, 10, {10, 10, 13, 12}},
        {"over the left and top", -2, -1, {0, 0, 1, 1}},
        {"over the right and bottom", 638, 478, {638, 478, 639, 479}},
        {"just left", -4, 0, Nothing},
        {"just above", 0, -3, Nothing},
        {"just right", 640, 0, Nothing},
        {"just below", 0, 480, Nothing},
        {"far off, no wrap-around", INT_MAX - 2, INT_MAX - 1, Nothing},
        {"far off the other way", INT_MIN, INT_MIN, Nothing},
    };
    DrawPage(1);
    for (const Case& c : cases) {
        ClearPage();
        // Mode 1 is the see-through mode, as ExpectRuleDrawn spells out.
        PutBlock(c.x, c.y, &block, palette, 1);
        ExpectBox(c.want, c.what);
    }

    // The part that shows is the right part: at (-2, -1) the page's (0, 0) is
    // the block's (2, 1).
    ClearPage();
    // At (-2, -1) the visible part is block columns 2-3 and rows 1-2, which lands on page (0,
    // 0)-(1, 1).
    PutBlock(-2, -1, &block, palette, 1);
    const uint16_t* page = CurrentPagePixels();
    // Block pixel (x, y) is at index y * width + x, so (2, 1) is pixels[6].
    EXPECT_EQ(page[0], PaletteColour(palette[pixels[1 * 4 + 2]]));
    EXPECT_EQ(page[PageWidth + 1], PaletteColour(palette[pixels[2 * 4 + 3]]));

    ClearPage();
    Clip = {20, 20, 21, 21};
    // At (19, 19), a window of 20-21 keeps block columns and rows 1-2, so page (20, 20) shows
    // block (1, 1), index 5.
    PutBlock(19, 19, &block, palette, 1);
    ExpectBox({20, 20, 21, 21}, "clip window");
    EXPECT_EQ(page[20 * PageWidth + 20], PaletteColour(palette[pixels[1 * 4 + 1]]));
}

TEST(PutBlock, MissingBlockDrawsNothing) {
    PaletteEntries palette;
    DistinctPalette(palette);
    DrawPage(1);
    ClearPage();
    // A null block, a zero-sized one and one with no pixel array must each draw nothing.
    PutBlock(10, 10, nullptr, palette, 1);
    SpriteBlock empty = {0, 0, nullptr};
    PutBlock(10, 10, &empty, palette, 1);
    SpriteBlock noPixels = {5, 5, nullptr};
    PutBlock(10, 10, &noPixels, palette, 1);
    ExpectBox(Nothing, "missing block");
}

// Index 0 is transparent whatever its colour; so is every entry that comes
// out black in RGB565, however dark-but-not-black entries still draw. Small
// and large blocks must agree.
TEST(PutBlock, TransparentPixels) {
    // Zero-initialised, so entries 5 to 255 are black.
    PaletteEntries palette = {};
    uint8_t colours[5][3] = {
        {63, 0, 0},       // 0: bright, but index 0
        {1, 0, 1},        // 1: 4, 0, 4 -> RGB565 0
        {0, 1, 0},        // 2: the darkest green there is
        {255, 255, 255},  // 3: the editor cursor's white
        {1, 1, 1},        // 4: only green survives
    };
    // Copies 5 * 3 bytes into the first five entries.
    std::memcpy(palette, colours, sizeof colours);
    // Background here means not drawn. Entry 4 is 4, 4, 4: red and blue lose their bits below 8,
    // and green keeps 4 >> 2 = 1, giving 0x0020.
    const uint16_t expected[5] = {Background, Background, 0x0020, 0xFFFF, 0x0020};

    // A single pixel: its colour is what PutBlock would leave there.
    SpriteBlock* pixel = NewBlock(1, 1);
    ASSERT_NE(pixel, nullptr);
    for (uint8_t index = 0; index < 5; ++index) {
        pixel->pixels[0] = index;
        // The colour is checked only when the call reports the pixel as drawn.
        uint16_t colour = 0x5555;
        const bool drawn = expected[index] != Background;
        EXPECT_EQ(SinglePixelColour(pixel, palette, &colour), drawn) << int(index);
        if (drawn) {
            EXPECT_EQ(colour, expected[index]) << int(index);
        }
    }
    FreeBlock(pixel);
    SpriteBlock* square = NewBlock(2, 2);
    uint16_t colour;
    EXPECT_FALSE(SinglePixelColour(square, palette, &colour)) << "only a 1 x 1 block has one colour";
    FreeBlock(square);

    for (int width : {1, 5, 100}) {  // one pixel, a few, and a block past the table's size
        SCOPED_TRACE(width);
        SpriteBlock* block = NewBlock(width, 3);
        ASSERT_NE(block, nullptr);
        // Indices cycle 0 to 4, so each row mixes see-through and drawn pixels.
        for (int i = 0; i < width * 3; ++i) block->pixels[i] = uint8_t(i % 5);
        DrawPage(1);
        ClearPage();
        PutBlock(7, 9, block, palette, 1);
        const uint16_t* page = CurrentPagePixels();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(page[(9 + y) * PageWidth + 7 + x], expected[(y * width + x) % 5]) << x << "," << y;
    }
}

TEST(PutBlock, PaletteChangeTakesEffectForTheNextDraw) {
    PaletteEntries palette;
    DistinctPalette(palette);
    // Any index other than 0 works; entry 202 is not black.
    uint8_t pixel = 202;
    SpriteBlock block = {1, 1, &pixel};
    DrawPage(1);
    palette[202][0] = 63;
    // No ClearPage between the draws: the second draw overwrites the same pixel, so the test shows
    // the palette is read afresh on each call.
    PutBlock(0, 0, &block, palette, 1);
    EXPECT_EQ(CurrentPagePixels()[0], PaletteColour(palette[202]));
    palette[202][0] = 20;
    PutBlock(0, 0, &block, palette, 1);
    EXPECT_EQ(CurrentPagePixels()[0], PaletteColour(palette[202]));
}

// What a block should leave on a background page: the rule applied pixel by
// pixel with the palette of the moment and the clip window.
void ExpectRuleDrawn(const SpriteBlock& block, int x, int y, const PaletteEntries palette, int mode,
                     const ClipWindow& clip) {
    // Rebuilds the expected page pixel by pixel. A pixel must fall inside both the block and the
    // clip window; mode 0 draws every index, while mode 1 skips index 0 and any entry that
    // converts to 0.
    const uint16_t* page = CurrentPagePixels();
    for (int py = 0; py < PageHeight; ++py)
        for (int px = 0; px < PageWidth; ++px) {
            uint16_t want = Background;
            const int bx = px - x, by = py - y;
            const bool inside = bx >= 0 && by >= 0 && bx < block.width && by < block.height && px >= clip.xmin &&
                                px <= clip.xmax && py >= clip.ymin && py <= clip.ymax;
            if (inside) {
                const uint8_t index = block.pixels[by * block.width + bx];
                const uint16_t colour = PaletteColour(palette[index]);
                if (mode == 0 || (index != 0 && colour != 0)) want = colour;
            }
            // ASSERT returns from this function at the first mismatch instead of reporting up to
            // 300,000 failures.
            ASSERT_EQ(page[py * PageWidth + px], want) << "at " << px << "," << py;
        }
}

// Large blocks keep their runs and colours between draws; what they draw must
// still follow the palette of each draw (the warp turns entries black and
// back), the clip window and the mode, as if worked out afresh.
TEST(PutBlock, LargeBlocksFollowThePaletteOfEachDraw) {
    // The formula fills 407 pixels: when (i * 7 + i / 37) % 9 is below 2 the pixel is a gap of
    // index 0, otherwise it is 1 + (i * 5) % 6. For example, i = 1 gives 7, so index 6, and i = 2
    // gives 5, so index 5.
    SpriteBlock* block = NewBlock(37, 11);
    ASSERT_NE(block, nullptr);
    // Runs of every length, gaps of index 0, and entry 5 scattered inside runs.
    for (int i = 0; i < 37 * 11; ++i) block->pixels[i] = uint8_t((i * 7 + i / 37) % 9 < 2 ? 0 : 1 + (i * 5) % 6);
    PaletteEntries normal;
    DistinctPalette(normal);
    PaletteEntries warped;
    std::memcpy(warped, normal, sizeof warped);
    // 4, 0, 4 converts to 0, so in mode 1 entry 5 turns see-through only in the warped palette.
    warped[5][0] = 1, warped[5][1] = 0, warped[5][2] = 1;  // comes out black: see-through
    // 63 * 4 = 252, which keeps entry 3 visible.
    warped[3][0] = 63;                                     // only brighter
    const ClipWindow whole = {0, 0, PageWidth - 1, PageHeight - 1};
    struct Case {
        const char* what;
        const PaletteEntries* palette;
        int x, y, mode;
        ClipWindow clip;
    } cases[] = {
        {"first draw", &normal, 10, 10, 1, whole},
        {"entry 5 black", &warped, 10, 10, 1, whole},
        {"back to normal", &normal, 10, 10, 1, whole},
        {"black again, clipped left and top", &warped, -5, -3, 1, whole},
        {"clip window cutting runs", &normal, 100, 100, 1, {107, 102, 121, 106}},
        {"black, clip window cutting runs", &warped, 100, 100, 1, {103, 100, 131, 108}},
        {"over the right and bottom edges", &warped, 620, 475, 1, whole},
        {"opaque mode draws index 0 and black", &warped, 50, 60, 0, whole},
        {"opaque mode, clipped", &normal, -9, 470, 0, whole},
    };
    DrawPage(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPage();
        // Each case's window is set just before the draw and restored to the whole page
        // afterwards, so it never leaks into the next case.
        Clip = c.clip;
        PutBlock(c.x, c.y, block, *c.palette, c.mode);
        ExpectRuleDrawn(*block, c.x, c.y, *c.palette, c.mode, c.clip);
        Clip = whole;
    }
}

// A block drawn once and then changed through CopyToBlock (the mini-map in
// the editor) draws its new pixels.
TEST(PutBlock, BlockChangedByCopyToBlockDrawsItsNewPixels) {
    PaletteEntries palette;
    DistinctPalette(palette);
    // NewBlock zero-fills, so the first draw of the map has only index 0 and draws nothing in mode
    // 1.
    SpriteBlock* map = NewBlock(40, 20);
    SpriteBlock* tile = NewBlock(4, 4);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(tile, nullptr);
    // Every third tile pixel is index 0, and the others are 20 + i.
    for (int i = 0; i < 16; ++i) tile->pixels[i] = uint8_t(i % 3 == 0 ? 0 : 20 + i);
    DrawPage(1);
    ClearPage();
    PutBlock(30, 40, map, palette, 1);
    ExpectBox(Nothing, "all index 0");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Copies the tile's inclusive 0-3 square into the map at (1, 0), (5, 2) and (9, 4). Each
        // copy overlaps the previous one, so later pixels overwrite earlier ones, and the next
        // draw must show the map's current contents.
        CopyToBlock(0, 0, 3, 3, tile, 4 * k + 1, 2 * k, map);
        ClearPage();
        PutBlock(30, 40, map, palette, 1);
        ExpectRuleDrawn(*map, 30, 40, palette, 1, {0, 0, PageWidth - 1, PageHeight - 1});
    }
}

TEST(Pages, ShowPageBringsTheHiddenPageToTheFront) {
    DrawPage(1);
    ClearPage();
    SetColour(0x0F0F);
    FillRect(1, 2, 3, 4);
    // ShowPage copies page 1 over page 0; the memcmp below checks this at two bytes per pixel.
    ShowPage(1);
    EXPECT_EQ(std::memcmp(PagePixels(0), PagePixels(1), PageWidth * PageHeight * 2), 0);
    // (1, 2) is the top-left corner of the 1-3 by 2-4 rectangle.
    EXPECT_EQ(PagePixels(0)[2 * PageWidth + 1], 0x0F0F);

    DrawPage(0);
    EXPECT_EQ(CurrentPagePixels(), PagePixels(0));
    DrawPage(1);
    EXPECT_EQ(CurrentPagePixels(), PagePixels(1));
}

// 196 x 84 is large enough to catch a partial zero-fill.
TEST(Blocks, NewBlockIsZeroFilledAndRefusesBadSizes) {
    SpriteBlock* block = NewBlock(196, 84);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->width, 196);
    EXPECT_EQ(block->height, 84);
    for (int i = 0; i < 196 * 84; ++i) ASSERT_EQ(block->pixels[i], 0);
    EXPECT_EQ(NewBlock(0, 5), nullptr);
    EXPECT_EQ(NewBlock(5, -1), nullptr);
    // The product of INT_MAX by INT_MAX overflows, so the size must be refused rather than
    // allocated.
    EXPECT_EQ(NewBlock(INT_MAX, INT_MAX), nullptr);
}

TEST(Blocks, CopyToBlockClipsToBothBlocks) {
    SpriteBlock* source = NewBlock(4, 4);
    ASSERT_NE(source, nullptr);
    // Source values are 1 to 16, so 0 in the target means untouched.
    for (int i = 0; i < 16; ++i) source->pixels[i] = uint8_t(i + 1);  // pixel (x, y) = 4y + x + 1
    struct Case {
        const char* what;
        int x1, y1, x2, y2, x, y;
        // The 5 x 5 target afterwards, row by row (0 untouched).
        uint8_t want[25];
    } cases[] = {
        {"tile corner", 0, 0, 1, 1, 1, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0, 0}},
        {"source rectangle past the source", 2, 2, 9, 9, 0, 0, {11, 12, 0, 0, 0, 15, 16, 0, 0, 0, 0, 0, 0,
                                                                0,  0,  0, 0, 0, 0,  0,  0, 0, 0, 0, 0}},
        {"negative source corner", -1, -1, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"past the target's right and bottom", 0, 0, 3, 3, 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                  0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 5, 6}},
        {"before the target's left and top", 0, 0, 3, 3, -2, -3, {15, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"swapped corners", 3, 3, 0, 0, 0, 0, {}},
        {"outside the target", 0, 0, 3, 3, 5, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh zero-filled target.
        SpriteBlock* target = NewBlock(5, 5);
        ASSERT_NE(target, nullptr);
        CopyToBlock(c.x1, c.y1, c.x2, c.y2, source, c.x, c.y, target);
        for (int i = 0; i < 25; ++i) EXPECT_EQ(target->pixels[i], c.want[i]) << "pixel " << i;
    }
    SpriteBlock* target = NewBlock(5, 5);
    // A null source or a null target leaves the target unchanged.
    CopyToBlock(0, 0, 3, 3, nullptr, 0, 0, target);
    CopyToBlock(0, 0, 3, 3, source, 0, 0, nullptr);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(target->pixels[i], 0);
}

// The box comes first; then the game unwinds to its teardown, which hands
// exit code 1 to main.
TEST(FatalError, BoxCaptionedFatalErrorThenTheProgramEndsWithCodeOne) {
    // FatalError writes its message to stderr and then throws ProgramEnd instead of returning, so
    // the exit code is taken from the caught exception.
    testing::internal::CaptureStderr();
    int exitCode = -1;
    try {
        FatalError("Read error (FONT) gfx\\little.wfn");
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    // The message is prefixed with "Fatal Error: " and ends with a newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal Error: Read error (FONT) gfx\\little.wfn\n");
    EXPECT_EQ(exitCode, 1);
}
