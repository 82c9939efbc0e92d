// Every in-game picture, loaded once after the title and kept for the run.
// Missing files leave null slots: they draw nothing and the game runs on.
#include <cstdio>

#include "assets/catalogue.h"

PaletteEntries GamePalette;
int8_t LegFrameTable[9][8];
SpriteBlock* RobotBody[8];
SpriteBlock* PlayerBody[8][12];
SpriteBlock* PlayerBodyFiring[8][12];
SpriteBlock* RobotLegs[9][12];
SpriteBlock* PlayerLegs[9][12];
SpriteBlock* IconPlay;
SpriteBlock* IconExit;
SpriteBlock* IconEdit;
SpriteBlock* WallImageEast;
SpriteBlock* WallImageWest;
SpriteBlock* WallImageNorth;
SpriteBlock* WallImageSouth[10];
SpriteBlock* TransporterImage;
SpriteBlock* PanelPicture;
SpriteBlock* BeamRedImage;
SpriteBlock* BeamWhiteImage;
SpriteBlock* BeamGreenImage;
SpriteBlock* BarrelCentreImage;
SpriteBlock* BarrelEdgeImage;
SpriteBlock* CursorImage;
SpriteBlock* CrossHairImage;
SpriteBlock* EndingPictures[2];
SpriteBlock* MiniMapImage;
SpriteBlock* MiniMapTiles[11];
SpriteBlock* PlayerBlip;
SpriteBlock* RobotBlip;
SpriteBlock* BlastFrames[9];
SpriteBlock* RobotWreckBody[16];
SpriteBlock* RobotWreckLegs[16];
SpriteBlock* PlayerWreckBody[16];
SpriteBlock* PlayerWreckLegs[16];

// The legs of a figure walking sideways or backwards keep stepping along the
// walk, not along the body: by move code (rows) and facing (columns).
static const int8_t LegFrameValues[9][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 4, 4, 4, 4, 0, 0}, {1, 1, 1, 5, 5, 5, 5, 1},
    {2, 2, 2, 2, 6, 6, 6, 6}, {7, 7, 3, 3, 3, 7, 7, 7}, {0, 0, 4, 4, 4, 4, 0, 0},
    {1, 1, 1, 5, 5, 5, 5, 1}, {6, 2, 2, 2, 6, 6, 6, 6}, {7, 7, 3, 3, 3, 7, 7, 7},
};

// Frame numbers of the twelve animation columns of each figure set. The
// first two body columns are the same picture: the standing pose.
static const int BodyColumns[12] = {1, 1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};
static const int RobotLegColumns[12] = {1, 2, 3, 7, 8, 9, 11, 12, 13, 14, 15, 16};
static const int PlayerLegColumns[12] = {0, 1, 2, 7, 8, 9, 11, 12, 13, 16, 17, 18};

void FillLegFrameTable() {
    for (int move = 0; move < 9; ++move)
        for (int facing = 0; facing < 8; ++facing) LegFrameTable[move][facing] = LegFrameValues[move][facing];
}

static SpriteBlock* LoadNamed(const char* name) {
    char path[64];
    std::snprintf(path, sizeof path, "gfx\\%s.pcx", name);
    return LoadPcx(path, GamePalette);
}

// One picture of a figure set: set name, two-digit frame, direction letter.
// The ninth leg row (direction 8) is row a again.
static SpriteBlock* LoadFigure(const char* set, int frame, int direction) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d%c", set, frame, static_cast<char>('a' + direction % 8));
    return LoadNamed(name);
}

static void LoadFigureSet(const char* set, const int columns[12], SpriteBlock* table[][12], int rows) {
    for (int direction = 0; direction < rows; ++direction)
        for (int column = 0; column < 12; ++column)
            table[direction][column] = LoadFigure(set, columns[column], direction);
}

// The drawings the wall faces are cut from. They stay loaded for the run
// like every other picture; nothing draws them.
static SpriteBlock* CutSources[10];
static int CutSourceCount;

// A picture cut out of a bigger drawing into a block of its own.
static SpriteBlock* CutImage(const char* name, int x1, int y1, int x2, int y2) {
    SpriteBlock* scratch = LoadNamed(name);
    if (CutSourceCount < 10) CutSources[CutSourceCount++] = scratch;
    SpriteBlock* image = NewBlock(x2 - x1 + 1, y2 - y1 + 1);
    CopyToBlock(x1, y1, x2, y2, scratch, 0, 0, image);
    return image;
}

static void LoadNumbered(const char* stem, SpriteBlock** table, int count) {
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s%d", stem, i);
        table[i] = LoadNamed(name);
    }
}

static void LoadFigures() {
    for (int direction = 0; direction < 8; ++direction) RobotBody[direction] = LoadFigure("rt", 1, direction);
    LoadFigureSet("to", BodyColumns, PlayerBody, 8);
    LoadFigureSet("tu", BodyColumns, PlayerBodyFiring, 8);
    LoadFigureSet("rl", RobotLegColumns, RobotLegs, 9);
    LoadFigureSet("le", PlayerLegColumns, PlayerLegs, 9);
}

static void LoadWalls() {
    CutSourceCount = 0;
    WallImageEast = CutImage("wall1_bi", 20, 0, 41, 81);
    WallImageWest = CutImage("wall2_bi", 0, 0, 21, 81);
    WallImageNorth = CutImage("wall3_bi", 0, 0, 41, 61);
    for (int slot = 0; slot < 5; ++slot) WallImageSouth[slot] = CutImage("wall4_bi", 0, 20, 41, 81);
    for (int slot = 5; slot < 10; ++slot) WallImageSouth[slot] = WallImageSouth[0];
    TransporterImage = CutImage("xport", 0, 0, 41, 81);
}

static void LoadPanelAndPixels() {
    PanelPicture = LoadNamed("screen");
    BeamRedImage = LoadNamed("red");
    BeamWhiteImage = LoadNamed("white");
    BeamGreenImage = LoadNamed("lgrn");
    BarrelCentreImage = LoadNamed("grey1");
    BarrelEdgeImage = LoadNamed("grey2");
    CursorImage = LoadNamed("grey3");
    CrossHairImage = LoadNamed("xhair");
    EndingPictures[0] = LoadNamed("mis1");
    EndingPictures[1] = LoadNamed("mis2");
}

static void LoadMiniMapAndWrecks() {
    LoadNumbered("wl", MiniMapTiles, 11);
    PlayerBlip = LoadNamed("gblp");
    RobotBlip = LoadNamed("bblp");
    LoadNumbered("blst", BlastFrames, 9);
    LoadNumbered("rtx", RobotWreckBody, 16);
    LoadNumbered("rlx", RobotWreckLegs, 16);
    LoadNumbered("mtx", PlayerWreckBody, 16);
    LoadNumbered("mlx", PlayerWreckLegs, 16);
}

void LoadSprites() {
    FillLegFrameTable();
    LoadFigures();
    IconPlay = LoadNamed("play");
    IconExit = LoadNamed("exit");
    IconEdit = LoadNamed("edit");
    LoadWalls();
    LoadPanelAndPixels();
    MiniMapImage = NewBlock(196, 84);
    LoadMiniMapAndWrecks();
}
