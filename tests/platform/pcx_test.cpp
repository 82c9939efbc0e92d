// PCX decoding: one table of good and broken pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kit.h"

namespace {

struct PcxFile {
    // The defaults describe a file that is meant to decode: ZSoft marker, version 5, run-length
    // encoding, 8 bits per pixel, one plane. xmax and ymax are inclusive, so the all-zero window
    // is a single pixel.
    int manufacturer = 0x0A, version = 5, encoding = 1, bitsPerPixel = 8, planes = 1;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0, bytesPerLine = 0;
    std::vector<uint8_t> packed;
    int marker = 0x0C;  // -1: no palette block at all
};

// The palette block's bytes: entry i is (i, 255 - i, i ^ 0x5A).
uint8_t FileColour(int entry, int component) {
    // Entry 3, for example, gives (3, 252, 0x59).
    return uint8_t(component == 0 ? entry : component == 1 ? 255 - entry : entry ^ 0x5A);
}

std::vector<uint8_t> Build(const PcxFile& f) {
    // The 128-byte header comes first, then the packed bytes, then a 769-byte block: the marker
    // followed by 256 × 3 colour bytes. With 8 packed bytes the palette starts at 136 and the file
    // is 905 bytes long.
    std::size_t paletteAt = 128 + f.packed.size();
    std::vector<uint8_t> bytes(paletteAt + (f.marker >= 0 ? 769 : 0), 0);
    bytes[0] = uint8_t(f.manufacturer);
    bytes[1] = uint8_t(f.version);
    bytes[2] = uint8_t(f.encoding);
    bytes[3] = uint8_t(f.bitsPerPixel);
    auto word = [&](int at, int value) {
        bytes[at] = uint8_t(value & 0xFF);
        bytes[at + 1] = uint8_t((value >> 8) & 0xFF);
    };
    word(4, f.xmin);
    word(6, f.ymin);
    word(8, f.xmax);
    word(10, f.ymax);
    bytes[65] = uint8_t(f.planes);
    word(66, f.bytesPerLine);
    word(68, 1);
    for (std::size_t i = 0; i < f.packed.size(); ++i) bytes[128 + i] = f.packed[i];
    if (f.marker >= 0) {
        bytes[paletteAt] = uint8_t(f.marker);
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c) bytes[paletteAt + 1 + i * 3 + c] = FileColour(i, c);
    }
    return bytes;
}

PcxFile Picture(int width, int height, int bytesPerLine, std::vector<uint8_t> packed) {
    PcxFile f;
    // The window bounds are inclusive, so a width of 3 becomes xmax 2.
    f.xmax = width - 1;
    f.ymax = height - 1;
    f.bytesPerLine = bytesPerLine;
    f.packed = std::move(packed);
    return f;
}

struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool good;
    int width, height;
    std::vector<uint8_t> pixels;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto good = [&](const char* what, const PcxFile& f, int w, int h, std::vector<uint8_t> pixels) {
        cases.push_back({what, Build(f), true, w, h, std::move(pixels)});
    };
    auto bad = [&](const char* what, std::vector<uint8_t> bytes) {
        cases.push_back({what, std::move(bytes), false, 0, 0, {}});
    };

    // Trace: 0xC3,7 gives 7,7,7; 1 is a literal; 0xC2,9 gives 9,9; 0xC1,0xC8 is a run of one,
    // which is the only way to store a byte of 0xC0 or above; then the literal 9. That makes 8
    // pixels, filling 4 × 2.
    good("runs and an escaped literal", Picture(4, 2, 4, {0xC3, 7, 1, 0xC2, 9, 0xC1, 0xC8, 9}), 4, 2,
         {7, 7, 7, 1, 9, 9, 0xC8, 9});
    // The four 5s fill the first line's three pixels and spill one into the second line.
    good("run crossing the line end", Picture(3, 2, 3, {0xC4, 5, 6, 6}), 3, 2, {5, 5, 5, 5, 6, 6});
    // With 4 bytes per line and a width of 3, each line's fourth byte (0xEE) is padding and must
    // not appear in the pixels.
    good("odd width, padding bytes dropped", Picture(3, 2, 4, {1, 2, 3, 0xC1, 0xEE, 4, 5, 6, 0xC1, 0xEE}), 3, 2,
         {1, 2, 3, 4, 5, 6});
    // The run of five covers three pixels, the padding byte and the first pixel of line two. Then
    // 7 and 8 finish that line, and 9 is its padding.
    good("run through the padding into the next line", Picture(3, 2, 4, {0xC5, 2, 7, 8, 9}), 3, 2, {2, 2, 2, 2, 7, 8});
    // The run of nine outlasts the 2 pixels; the surplus is dropped without error.
    good("run longer than the picture", Picture(2, 1, 2, {0xC9, 3}), 2, 1, {3, 3});
    {
        PcxFile f = Picture(2, 1, 2, {4, 0xC1, 0});
        f.xmin = 10;
        f.xmax = 11;
        f.ymin = f.ymax = 5;
        // The width comes from xmax - xmin + 1 = 2, not from xmax alone.
        good("window away from the origin", f, 2, 1, {4, 0});
    }

    // Four pixels decode where 4 × 2 = 8 are needed.
    bad("truncated picture data", Build(Picture(4, 2, 4, {0xC3, 7, 1})));
    bad("run without its value byte", Build(Picture(4, 1, 4, {1, 2, 3, 0xC1})));
    {
        PcxFile f = Picture(2, 1, 2, {1, 2});
        f.marker = 0x0B;
        bad("wrong palette marker", Build(f));
        f.marker = -1;
        bad("no palette block", Build(f));
    }
    auto broken = [&](const char* what, auto change) {
        PcxFile f = Picture(2, 1, 2, {1, 2});
        change(f);
        bad(what, Build(f));
    };
    broken("not ZSoft", [](PcxFile& f) { f.manufacturer = 0x0B; });
    broken("version 3", [](PcxFile& f) { f.version = 3; });
    broken("not run-length encoded", [](PcxFile& f) { f.encoding = 0; });
    broken("4 bits per pixel", [](PcxFile& f) { f.bitsPerPixel = 4; });
    broken("three planes", [](PcxFile& f) { f.planes = 3; });
    broken("huge width", [](PcxFile& f) {
        f.xmax = 9999;
        f.bytesPerLine = 10000;
    });
    broken("huge height", [](PcxFile& f) { f.ymax = 5000; });
    broken("window ends before it starts", [](PcxFile& f) {
        f.xmin = 5;
        f.xmax = 4;
    });
    broken("scan lines shorter than the picture", [](PcxFile& f) { f.bytesPerLine = 1; });
    // The header claims 4096 × 4096 pixels while only 2 data bytes follow, so the decoder has to
    // fail.
    broken("largest window with almost no data", [](PcxFile& f) {
        f.xmax = f.ymax = 4095;
        f.bytesPerLine = 4096;
    });
    std::vector<uint8_t> header = Build(Picture(2, 1, 2, {1, 2}));
    // 100 bytes is less than the 128-byte header.
    bad("shorter than the header", std::vector<uint8_t>(header.begin(), header.begin() + 100));
    bad("header only", std::vector<uint8_t>(header.begin(), header.begin() + 128));
    bad("zero length", {});
    return cases;
}

}  // namespace

TEST(Pcx, GoodAndBrokenPictures) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        PaletteEntries palette;
        // 0xAB marks every entry, so any write by a failing decode shows up.
        std::memset(palette, 0xAB, sizeof palette);
        const char* reason = "unset";
        // An empty case passes nullptr with size 0, not the data pointer of an empty vector.
        SpriteBlock* block = DecodePcx(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(), palette, &reason);
        if (!c.good) {
            EXPECT_EQ(block, nullptr);
            EXPECT_NE(reason, nullptr);
            for (int i = 0; i < 256; ++i)
                for (int k = 0; k < 3; ++k) ASSERT_EQ(palette[i][k], 0xAB) << "palette changed";
            continue;
        }
        ASSERT_NE(block, nullptr) << reason;
        EXPECT_EQ(reason, nullptr);
        EXPECT_EQ(block->width, c.width);
        EXPECT_EQ(block->height, c.height);
        EXPECT_EQ(std::vector<uint8_t>(block->pixels, block->pixels + c.width * c.height), c.pixels);
        for (int i = 0; i < 256; ++i)
            for (int k = 0; k < 3; ++k) ASSERT_EQ(palette[i][k], FileColour(i, k) >> 2) << i << "," << k;
    }
}
