// The image catalogue against the game's own data folder: every slot filled
// from the right file, the shared and repeated pictures, the cut-outs, and a
// data folder without pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "platform/files.h"
#include "world/level.h"

namespace {

bool SamePixels(const SpriteBlock* a, const SpriteBlock* b) {
    return a && b && a->width == b->width && a->height == b->height &&
           std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->width) * a->height) == 0;
}

// Images are never freed; the list keeps the test's own loads reachable.
// (Never destroyed, so it outlasts the leak check at exit.)
std::vector<SpriteBlock*>& LoadedImages = *new std::vector<SpriteBlock*>;

SpriteBlock* Direct(const char* set, int frame, char letter) {
    char name[48];
    std::snprintf(name, sizeof name, "gfx\\%s%02d%c.pcx", set, frame, letter);
    PaletteEntries scratch;
    LoadedImages.push_back(LoadPcx(name, scratch));
    return LoadedImages.back();
}

void UseFolder(const char* folder) {
    std::memset(DataFolder, 0, sizeof DataFolder);
    std::strncpy(DataFolder, folder, sizeof DataFolder - 1);
    UserFolder[0] = 0;
}

TEST(Catalogue, FigureSetsFollowTheirFrameColumnsAndDirectionLetters) {
    UseFolder(DROIDMAZE_DATA_DIR);
    LoadSprites();
    const int body[12] = {1, 1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};
    const int robotLegs[12] = {1, 2, 3, 7, 8, 9, 11, 12, 13, 14, 15, 16};
    const int playerLegs[12] = {0, 1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};
    for (int d = 0; d < 9; ++d) {
        const char letter = static_cast<char>('a' + d % 8);
        for (int c = 0; c < 12; ++c) {
            EXPECT_TRUE(SamePixels(RobotLegs[d][c], Direct("rl", robotLegs[c], letter))) << d << " " << c;
            EXPECT_TRUE(SamePixels(PlayerLegs[d][c], Direct("le", playerLegs[c], letter))) << d << " " << c;
            if (d == 8) continue;
            EXPECT_TRUE(SamePixels(PlayerBody[d][c], Direct("to", body[c], letter))) << d << " " << c;
            EXPECT_TRUE(SamePixels(PlayerBodyFiring[d][c], Direct("tu", body[c], letter))) << d << " " << c;
        }
        if (d < 8) {
            EXPECT_TRUE(SamePixels(RobotBody[d], Direct("rt", 1, letter))) << d;
        }
    }
    // The first two body columns are one file loaded twice: two images.
    EXPECT_NE(PlayerBody[3][0], PlayerBody[3][1]);
    EXPECT_TRUE(SamePixels(PlayerBody[3][0], PlayerBody[3][1]));
    // The ninth leg row repeats the first, as separate images.
    EXPECT_NE(RobotLegs[8][4], RobotLegs[0][4]);
    EXPECT_TRUE(SamePixels(PlayerLegs[8][4], PlayerLegs[0][4]));
}

TEST(Catalogue, EverySlotIsFilledAndTheCutOutsHaveTheirSizes) {
    UseFolder(DROIDMAZE_DATA_DIR);
    LoadSprites();
    SpriteBlock* singles[] = {IconPlay,       IconExit,          IconEdit,          PanelPicture,    BeamRedImage,
                              BeamWhiteImage, BeamGreenImage,    BarrelCentreImage, BarrelEdgeImage, CursorImage,
                              CrossHairImage, EndingPictures[0], EndingPictures[1], PlayerBlip,      RobotBlip};
    for (SpriteBlock* block : singles) EXPECT_NE(block, nullptr);
    for (SpriteBlock* block : MiniMapTiles) EXPECT_NE(block, nullptr);
    for (SpriteBlock* block : BlastFrames) EXPECT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NE(RobotWreckBody[i], nullptr) << i;
        EXPECT_NE(RobotWreckLegs[i], nullptr) << i;
        EXPECT_NE(PlayerWreckBody[i], nullptr) << i;
        EXPECT_NE(PlayerWreckLegs[i], nullptr) << i;
    }
    struct Size {
        const SpriteBlock* block;
        int width, height;
    };
    const Size sizes[] = {{WallImageEast, 22, 82},     {WallImageWest, 22, 82},     {WallImageNorth, 42, 62},
                          {WallImageSouth[0], 42, 62}, {WallImageSouth[4], 42, 62}, {TransporterImage, 42, 82},
                          {MiniMapImage, 196, 84}};
    for (const Size& s : sizes) {
        ASSERT_NE(s.block, nullptr);
        EXPECT_EQ(s.block->width, s.width);
        EXPECT_EQ(s.block->height, s.height);
    }
    // South slots 0..4 are five cut-outs of their own; 5..9 are slot 0 itself.
    for (int slot = 1; slot < 5; ++slot) {
        EXPECT_NE(WallImageSouth[slot], WallImageSouth[0]) << slot;
        EXPECT_TRUE(SamePixels(WallImageSouth[slot], WallImageSouth[0])) << slot;
    }
    for (int slot = 5; slot < 10; ++slot) EXPECT_EQ(WallImageSouth[slot], WallImageSouth[0]) << slot;
    // The east face is the right half of its drawing, the south face its lower rows.
    PaletteEntries scratch;
    SpriteBlock* wall1 = LoadPcx("gfx\\wall1_bi.pcx", scratch);
    LoadedImages.push_back(wall1);
    SpriteBlock* wall4 = LoadPcx("gfx\\wall4_bi.pcx", scratch);
    LoadedImages.push_back(wall4);
    ASSERT_NE(wall1, nullptr);
    ASSERT_NE(wall4, nullptr);
    EXPECT_EQ(WallImageEast->pixels[5 * 22 + 3], wall1->pixels[5 * wall1->width + 23]);
    EXPECT_EQ(WallImageSouth[2]->pixels[7 * 42 + 9], wall4->pixels[27 * wall4->width + 9]);
    EXPECT_STREQ(LevelPath, "level\\earth00.dat");
    EXPECT_EQ(LegFrameTable[7][0], 6);
    EXPECT_EQ(LegFrameTable[3][0], 2);
}

TEST(Catalogue, MissingPicturesLeaveEmptySlotsAndThePaletteAlone) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "droidmaze-no-pictures";
    std::filesystem::create_directories(empty);
    UseFolder(empty.c_str());
    for (int i = 0; i < 256; ++i)
        GamePalette[i][0] = GamePalette[i][1] = GamePalette[i][2] = static_cast<uint8_t>(i % 64);
    LoadSprites();
    EXPECT_EQ(PlayerBody[0][0], nullptr);
    EXPECT_EQ(RobotWreckLegs[15], nullptr);
    EXPECT_EQ(CrossHairImage, nullptr);
    // The cut-outs and the mini-map are new images, left blank.
    ASSERT_NE(WallImageNorth, nullptr);
    EXPECT_EQ(WallImageNorth->width, 42);
    for (int i = 0; i < 42 * 62; ++i) ASSERT_EQ(WallImageNorth->pixels[i], 0);
    ASSERT_NE(MiniMapImage, nullptr);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(GamePalette[i][1], i % 64);
    EXPECT_STREQ(LevelPath, "level\\earth00.dat");
    std::filesystem::remove_all(empty);
}

// A 2 x 1 picture whose palette block holds value * 4 in every component,
// so that after loading every GamePalette component reads value.
std::vector<uint8_t> PaletteMarkedPcx(int value) {
    std::vector<uint8_t> bytes(128, 0);
    bytes[0] = 0x0A;        // ZSoft
    bytes[1] = 5;           // version
    bytes[2] = 1;           // run-length encoded
    bytes[3] = 8;           // bits per pixel
    bytes[8] = 1;           // xmax
    bytes[65] = 1;          // planes
    bytes[66] = 2;          // bytes per line
    bytes.push_back(0xC2);  // a run of two pixels of index 1
    bytes.push_back(0x01);
    bytes.push_back(0x0C);
    bytes.insert(bytes.end(), 768, static_cast<uint8_t>(value * 4));
    return bytes;
}

// Every load copies its file's palette, so of two pictures the one loaded
// later leaves its palette behind. Pairs of neighbours in the loading order,
// each alone in a data folder, show the order: figure sets row by row (the
// ninth leg row, letter a, after row h), then icons, walls, the transporter,
// panel, pixels, closing pictures, mini-map tiles, blips, blasts and wrecks.
TEST(Catalogue, PicturesLoadInTheirOrderSoTheLastOneLeavesItsPalette) {
    // rl01a and le00a come again as the first picture of the ninth row.
    const char* order[] = {"rt01a",  "rt01h", "to01a", "to18a",    "to01b",    "to18h",    "tu01a",    "tu18h",
                           "rl01b",  "rl16h", "rl01a", "rl16a",    "le00b",    "le18h",    "le00a",    "le18a",
                           "play",   "exit",  "edit",  "wall1_bi", "wall2_bi", "wall3_bi", "wall4_bi", "xport",
                           "screen", "red",   "white", "lgrn",     "grey1",    "grey2",    "grey3",    "xhair",
                           "mis1",   "mis2",  "wl0",   "wl10",     "gblp",     "bblp",     "blst0",    "blst8",
                           "rtx0",   "rtx15", "rlx0",  "rlx15",    "mtx0",     "mtx15",    "mlx0",     "mlx15"};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "droidmaze-load-order";
    UseFolder(folder.c_str());
    auto write = [&](const char* name, int value) {
        const std::vector<uint8_t> bytes = PaletteMarkedPcx(value);
        std::FILE* file = std::fopen((folder / "gfx" / (std::string(name) + ".pcx")).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    };
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "gfx");
        write(order[k], 10);
        write(order[k + 1], 20);
        std::memset(GamePalette, 0, sizeof GamePalette);
        LoadSprites();
        EXPECT_EQ(GamePalette[77][1], 20) << order[k] << " then " << order[k + 1];
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
