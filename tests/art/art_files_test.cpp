// The generated pictures and fonts as the game will read them: every file the
// game loads is there, decodes with the game's own PCX reader to a size the
// game can use, shares the one palette the game expects, and the fonts hold
// every glyph the game prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace {

// Reads the whole file into bytes. A file that cannot be opened yields an empty vector rather than
// an error, so callers see a missing file as zero bytes.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this a variable initialisation instead
    // of a function declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path GfxFolder() { return std::filesystem::path(DROIDMAZE_DATA_DIR) / "gfx"; }

// Every picture the game loads, by the catalogue's naming rules.
std::vector<std::string> CatalogueNames() {
    // Builds the picture list from naming rules instead of listing the directory, so a picture the
    // game needs but the generator never wrote still fails the test.
    std::vector<std::string> names;
    const char letters[] = "abcdefgh";
    const int toNumbers[11] = {1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};
    const int rlNumbers[12] = {1, 2, 3, 7, 8, 9, 11, 12, 13, 14, 15, 16};
    const int leNumbers[12] = {0, 1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};
    char name[32];
    // For each of the eight letters a..h this adds one rt01 name and the numbered to, tu, rl and
    // le names. For example, d = 2 and n = 7 give "to07c" and "tu07c", because %02d pads the
    // number to two digits.
    for (int d = 0; d < 8; d++) {
        names.push_back(std::string("rt01") + letters[d]);
        for (int n : toNumbers) {
            std::snprintf(name, sizeof name, "to%02d%c", n, letters[d]);
            names.push_back(name);
            std::snprintf(name, sizeof name, "tu%02d%c", n, letters[d]);
            names.push_back(name);
        }
        for (int n : rlNumbers) {
            std::snprintf(name, sizeof name, "rl%02d%c", n, letters[d]);
            names.push_back(name);
        }
        for (int n : leNumbers) {
            std::snprintf(name, sizeof name, "le%02d%c", n, letters[d]);
            names.push_back(name);
        }
    }
    // Twenty names that take no number or letter.
    for (const char* fixed :
         {"play",  "exit", "edit",  "wall1_bi", "wall2_bi", "wall3_bi", "wall4_bi", "xport", "screen", "red",
          "white", "lgrn", "grey1", "grey2",    "grey3",    "xhair",    "mis1",     "mis2",  "gblp",   "bblp"})
        names.push_back(fixed);
    // Both bounds are inclusive, so wl0..wl10 is 11 names and blst0..blst8 is 9.
    for (int i = 0; i <= 10; i++) names.push_back("wl" + std::to_string(i));
    for (int i = 0; i <= 8; i++) names.push_back("blst" + std::to_string(i));
    for (const char* set : {"rtx", "rlx", "mtx", "mlx"})
        for (int i = 0; i < 16; i++) names.push_back(set + std::to_string(i));
    // title0..title78 adds 79 names and intro3..intro11 adds 9. IsTitleArt exempts both families
    // from the colour rules.
    for (int i = 0; i <= 78; i++) names.push_back("title" + std::to_string(i));
    for (int i = 3; i <= 11; i++) names.push_back("intro" + std::to_string(i));
    return names;
}

// rfind(prefix, 0) == 0 is a starts-with test: "title40" and "intro3" match, while a name that
// merely contains "title" does not.
bool IsTitleArt(const std::string& name) { return name.rfind("title", 0) == 0 || name.rfind("intro", 0) == 0; }

struct Decoded {
    SpriteBlock* block = nullptr;
    uint8_t palette[256][3] = {};
    std::vector<uint8_t> bytes;
};

// Keeps the raw bytes beside the decoded block, so the tests can check the palette tail as stored
// in the file as well as as decoded. The decoder's failure reason is discarded; a null block is
// the only failure signal the tests use.
Decoded Decode(const std::string& name) {
    Decoded d;
    d.bytes = ReadBytes(GfxFolder() / (name + ".pcx"));
    const char* reason = nullptr;
    d.block = DecodePcx(d.bytes.data(), d.bytes.size(), d.palette, &reason);
    return d;
}

// RGB565 of a palette entry as the kit converts it: components times 4.
bool ConvertsToBlack(const uint8_t entry[3]) {
    // Red and blue keep five bits and green keeps six. A 6-bit red or blue of 0 or 1 becomes 0 or
    // 4, which >> 3 turns to 0, while green goes to 0 only when it is 0. So (1, 0, 1) turns black
    // and (1, 1, 1) does not.
    return (entry[0] * 4) >> 3 == 0 && (entry[1] * 4) >> 2 == 0 && (entry[2] * 4) >> 3 == 0;
}

TEST(ArtFiles, EveryCataloguedPictureDecodesWithTheSharedPalette) {
    std::vector<std::string> names = CatalogueNames();
    // 8 rt01 + 8 × 46 lettered + 20 fixed + 11 wl + 9 blst + 64 of the four x sets + 79 title + 9
    // intro = 568 names. A change to the naming rules must also change this count.
    ASSERT_EQ(names.size(), 8u + 8u * (11 + 11 + 12 + 12) + 20u + 11u + 9u + 64u + 79u + 9u);
    // "play" is the reference palette that every other picture must match byte for byte.
    Decoded first = Decode("play");
    ASSERT_NE(first.block, nullptr);
    for (const std::string& name : names) {
        Decoded d = Decode(name);
        ASSERT_NE(d.block, nullptr) << name;
        EXPECT_GT(d.block->width, 0) << name;
        EXPECT_GT(d.block->height, 0) << name;
        EXPECT_EQ(0, std::memcmp(d.palette, first.palette, sizeof first.palette)) << name << " has another palette";
        // the palette block is stored as 6-bit values times 4, so the kit's
        // shift by 2 loses nothing
        ASSERT_GE(d.bytes.size(), 769u);
        // The palette is the last 768 bytes. A byte with either low bit set, such as 0xFD, would
        // lose information when the kit shifts it down.
        std::size_t at = d.bytes.size() - 768;
        for (std::size_t k = 0; k < 768; k++) EXPECT_EQ(d.bytes[at + k] & 3, 0) << name;
        // Title and intro pictures are exempt from the per-pixel colour rules below.
        if (!IsTitleArt(name)) {
            for (int i = 0; i < d.block->width * d.block->height; i++) {
                uint8_t p = d.block->pixels[i];
                ASSERT_NE(p, 3) << name << " uses the title-only colour";
                // entries the game rewrites while it runs belong to their own images
                bool icon = name == "play" || name == "exit" || name == "edit";
                ASSERT_TRUE(icon || (p != 45 && p != 47)) << name << " uses an icon colour";
                ASSERT_TRUE(p != 202 || name == "grey1") << name << " uses a barrel colour";
                ASSERT_TRUE(p != 203 || name == "grey2") << name << " uses a barrel colour";
                ASSERT_TRUE(p != 245 || name == "grey3") << name << " uses the cursor colour";
                // Index 0 is the one pixel value allowed to turn black. Any other index that
                // converts to black is reported with its pixel position.
                if (p != 0) {
                    ASSERT_FALSE(ConvertsToBlack(d.palette[p])) << name << " pixel " << i << " index " << int(p);
                }
            }
        }
    }
}

// Each row gives inclusive width and height bounds. Equal minimum and maximum, as for blst at 64
// by 64, pin an exact size. 4096 caps the pictures that have no fixed size.
TEST(ArtFiles, PicturesHaveTheSizesTheGameCutsAndPlaces) {
    struct Size {
        const char* name;
        int minWidth, minHeight, maxWidth, maxHeight;
    };
    const Size sizes[] = {
        {"title0", 320, 200, 320, 200},   {"title78", 320, 200, 320, 200},  {"wall1_bi", 42, 82, 4096, 4096},
        {"wall2_bi", 22, 82, 4096, 4096}, {"wall3_bi", 42, 62, 4096, 4096}, {"wall4_bi", 42, 82, 4096, 4096},
        {"xport", 42, 82, 4096, 4096},    {"blst0", 64, 64, 64, 64},        {"blst8", 64, 64, 64, 64},
        {"wl0", 4, 4, 4096, 4096},        {"wl10", 4, 4, 4096, 4096},       {"play", 20, 10, 48, 27},
        {"exit", 20, 10, 48, 27},         {"edit", 20, 10, 48, 27},         {"screen", 100, 50, 490, 99},
    };
    for (const Size& s : sizes) {
        Decoded d = Decode(s.name);
        ASSERT_NE(d.block, nullptr) << s.name;
        EXPECT_GE(d.block->width, s.minWidth) << s.name;
        EXPECT_GE(d.block->height, s.minHeight) << s.name;
        EXPECT_LE(d.block->width, s.maxWidth) << s.name;
        EXPECT_LE(d.block->height, s.maxHeight) << s.name;
    }
    // The title frames are all the same size.
    for (int i = 0; i <= 78; i++) {
        Decoded d = Decode("title" + std::to_string(i));
        ASSERT_NE(d.block, nullptr);
        EXPECT_EQ(d.block->width, 320);
        EXPECT_EQ(d.block->height, 200);
    }
}

// Each dot must be exactly 1 by 1 and hold the listed index. grey1 and grey2 hold the same
// entries, 202 and 203, that the first test reserves for them.
TEST(ArtFiles, OnePixelImagesCarryTheColoursTheGameRewrites) {
    // (The editor cursor's grey3 is a small stamp of entry 245: see art_panel_test.)
    const std::pair<const char*, int> dots[] = {
        {"red", 27}, {"white", 1}, {"lgrn", 55}, {"grey1", 202}, {"grey2", 203}};
    for (const auto& dot : dots) {
        Decoded d = Decode(dot.first);
        ASSERT_NE(d.block, nullptr) << dot.first;
        ASSERT_EQ(d.block->width, 1) << dot.first;
        ASSERT_EQ(d.block->height, 1) << dot.first;
        EXPECT_EQ(d.block->pixels[0], dot.second) << dot.first;
    }
}

TEST(ArtFiles, PaletteHoldsTheGamesRestingColours) {
    // Because the first test forces every catalogued picture onto play's palette, checking
    // screen's entries checks them for all of them. All values are 6-bit components.
    Decoded d = Decode("screen");
    ASSERT_NE(d.block, nullptr);
    struct Entry {
        int index, r, g, b;
    };
    // The colours the game puts into these entries at the start of play;
    // the pictures must look the same before and after.
    const Entry entries[] = {
        {95, 17, 17, 27},  {92, 20, 19, 30},  {90, 23, 22, 33},  {111, 9, 0, 0},    {110, 13, 0, 0},
        {34, 8, 11, 17},   {36, 10, 13, 19},  {37, 10, 13, 19},  {39, 11, 14, 20},  {106, 50, 30, 19},
        {104, 56, 36, 25}, {101, 62, 42, 31}, {11, 61, 61, 61},  {42, 0, 47, 63},   {56, 11, 6, 8},
        {58, 11, 8, 10},   {60, 11, 10, 11},  {4, 19, 19, 19},   {244, 19, 19, 19}, {175, 28, 36, 36},
        {176, 23, 31, 31}, {178, 23, 28, 28}, {179, 17, 23, 23}, {180, 14, 17, 17}, {181, 11, 14, 14},
        {182, 8, 8, 8},    {242, 20, 20, 22}, {72, 25, 25, 27},  {237, 29, 29, 31}, {239, 26, 26, 28},
        {63, 23, 23, 25},  {234, 15, 15, 17}, {161, 56, 36, 25}, {61, 38, 46, 61},  {64, 10, 10, 10},
        {66, 8, 8, 8},     {68, 5, 5, 5},     {45, 0, 13, 0},    {47, 0, 17, 0},    {245, 47, 47, 47},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(d.palette[e.index][0], e.r) << e.index;
        EXPECT_EQ(d.palette[e.index][1], e.g) << e.index;
        EXPECT_EQ(d.palette[e.index][2], e.b) << e.index;
    }
    // Entry 91 has only its red component pinned.
    EXPECT_EQ(d.palette[91][0], 23);
    EXPECT_EQ(d.palette[0][0] | d.palette[0][1] | d.palette[0][2], 0);
    // the beam's own colours are bright, and text stays readable on the dark panel
    EXPECT_EQ(d.palette[1][0] + d.palette[1][1] + d.palette[1][2], 189);
    EXPECT_GT(d.palette[27][0], 50);
    EXPECT_GT(d.palette[55][1], 50);
    EXPECT_GT(d.palette[2][0] + d.palette[2][1] + d.palette[2][2], 90);
}

// Reads the raw file: the header fields the kit relies on, and run-length
// data that never carries a run across the end of a scan line.
TEST(ArtFiles, PcxFilesAreVersion5RunLengthScanLines) {
    for (const char* name : {"to07c", "title40", "screen", "wall1_bi", "red", "blst4", "wl5", "intro11"}) {
        std::vector<uint8_t> b = ReadBytes(GfxFolder() / (std::string(name) + ".pcx"));
        // A file must be longer than the 128-byte header plus the 769-byte tail of marker and
        // palette.
        ASSERT_GT(b.size(), 128u + 769u) << name;
        EXPECT_EQ(b[0], 10);
        EXPECT_EQ(b[1], 5);
        EXPECT_EQ(b[2], 1);
        EXPECT_EQ(b[3], 8);
        EXPECT_EQ(b[65], 1);
        // Width and height are inclusive little-endian ranges, max minus min plus one. For
        // example, xmin 0 and xmax 319 give a width of 320.
        int width = b[8] + 256 * b[9] - (b[4] + 256 * b[5]) + 1;
        int height = b[10] + 256 * b[11] - (b[6] + 256 * b[7]) + 1;
        int bytesPerLine = b[66] + 256 * b[67];
        EXPECT_EQ(bytesPerLine % 2, 0) << name;
        EXPECT_GE(bytesPerLine, width) << name;
        EXPECT_EQ(b[b.size() - 769], 0x0C) << name;
        std::size_t at = 128, end = b.size() - 769;
        for (int line = 0; line < height; line++) {
            int filled = 0;
            while (filled < bytesPerLine) {
                ASSERT_LT(at, end) << name << " line " << line;
                int count = 1;
                // A byte whose top two bits are set is a count in its low six bits, followed by
                // the value byte. For example, 0xC3 0x07 fills three bytes, so filled must land
                // exactly on bytesPerLine at each line's end.
                if ((b[at] & 0xC0) == 0xC0) {
                    count = b[at] & 0x3F;
                    at++;
                    ASSERT_LT(at, end);
                    ASSERT_GT(count, 0);
                }
                at++;
                filled += count;
            }
            ASSERT_EQ(filled, bytesPerLine) << name << " run crosses the end of line " << line;
        }
        // Ending exactly at the palette marker means no bytes lie between the last scan line and
        // the palette.
        EXPECT_EQ(at, end) << name;
    }
}

struct Font {
    std::vector<uint8_t> bytes;
    // Reads a little-endian signed 16-bit word. It gives -1 past the end of the file, and any word
    // of 0x8000 or more also reads negative, so callers treat every negative value as broken.
    int Read16(std::size_t at) const {
        if (at + 2 > bytes.size()) return -1;
        return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    // width, height and whether any bit in the drawn columns is set; -1 width if broken
    void Glyph(int code, int& width, int& height, bool& ink) const {
        width = -1;
        height = -1;
        ink = false;
        int table = Read16(15);
        // The glyph table offset must lie beyond the 17-byte start the test skips.
        if (table < 17) return;
        int record = Read16(static_cast<std::size_t>(table) + 2 * code);
        if (record < 0) return;
        int w = Read16(record), h = Read16(static_cast<std::size_t>(record) + 2);
        if (w < 0 || w > 64 || h < 0) return;
        // Rows are padded to whole bytes, most significant bit first. For example, w = 10 gives
        // rowBytes 2, and column 9 is bit 0x40 of the second byte.
        int rowBytes = (w + 7) / 8;
        // The full bitmap must fit in the file before the loop reads it, so the scan below cannot
        // index past the vector.
        if (static_cast<std::size_t>(record) + 4 + static_cast<std::size_t>(rowBytes) * h > bytes.size()) return;
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++)
                if (bytes[record + 4 + r * rowBytes + c / 8] & (0x80 >> (c % 8))) ink = true;
        width = w;
        height = h;
    }
};

TEST(ArtFiles, FontsHoldEveryPrintableGlyph) {
    Font medium{ReadBytes(GfxFolder() / "medium.wfn")};
    Font little{ReadBytes(GfxFolder() / "little.wfn")};
    ASSERT_GT(medium.bytes.size(), 17u + 256u);
    ASSERT_GT(little.bytes.size(), 17u + 256u);
    int mediumHeight = 0, littleHeight = 0;
    // Every character from 32 to 126 needs a glyph. Only the space may carry no ink.
    for (int code = 32; code <= 126; code++) {
        int w, h;
        bool ink;
        medium.Glyph(code, w, h, ink);
        ASSERT_GT(w, 0) << "medium " << char(code);
        EXPECT_LE(h, 11) << "medium " << char(code);
        EXPECT_EQ(ink, code != ' ') << "medium " << char(code);
        mediumHeight = std::max(mediumHeight, h);
        little.Glyph(code, w, h, ink);
        ASSERT_GT(w, 0) << "little " << char(code);
        EXPECT_EQ(ink, code != ' ') << "little " << char(code);
        littleHeight = std::max(littleHeight, h);
    }
    EXPECT_LT(littleHeight, mediumHeight);
    // proportional: the narrow letters are narrower than the wide ones
    int wi, wm, h;
    bool ink;
    medium.Glyph('i', wi, h, ink);
    medium.Glyph('m', wm, h, ink);
    EXPECT_LT(wi, wm);
}

// Runs the generator into a fresh folder; true when it exits 0.
bool RunGenerator(const std::filesystem::path& out) {
    std::string tool = std::string(DROIDMAZE_BINARY_DIR) + "/droidmaze-assets";
    pid_t pid = fork();
    if (pid == 0) {
        // If exec fails, the child exits with 127, so a missing generator counts as a failed run.
        execl(tool.c_str(), tool.c_str(), "--out", out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the generator twice into separate folders and compares each gfx file byte for byte. More
// than 500 files must be compared, so an empty or near-empty output cannot pass.
TEST(ArtFiles, GeneratorWritesTheSameBytesEveryRun) {
    char pattern[] = "/tmp/droidmaze-art-XXXXXX";
    std::filesystem::path root = mkdtemp(pattern);
    ASSERT_TRUE(RunGenerator(root / "one"));
    ASSERT_TRUE(RunGenerator(root / "two"));
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "one" / "gfx")) {
        std::filesystem::path other = root / "two" / "gfx" / entry.path().filename();
        ASSERT_TRUE(std::filesystem::exists(other)) << other;
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(other)) << entry.path().filename();
        compared++;
    }
    EXPECT_GT(compared, 500);
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing after the checks have run.
    std::filesystem::remove_all(root, ec);
}

}  // namespace
