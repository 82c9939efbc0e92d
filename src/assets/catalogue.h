// Every in-game image and sound, loaded once at start-up and kept for the run.
#pragma once
#include "platform/kit.h"

extern PaletteEntries GamePalette;

// Leg image direction by move code 0..8 and facing 0..7.
extern int8_t LegFrameTable[9][8];

extern SpriteBlock* RobotBody[8];             // rt01a..h
extern SpriteBlock* PlayerBody[8][12];        // to set
extern SpriteBlock* PlayerBodyFiring[8][12];  // tu set
extern SpriteBlock* RobotLegs[9][12];         // rl set
extern SpriteBlock* PlayerLegs[9][12];        // le set
extern SpriteBlock* IconPlay;
extern SpriteBlock* IconExit;
extern SpriteBlock* IconEdit;
extern SpriteBlock* WallImageEast;
extern SpriteBlock* WallImageWest;
extern SpriteBlock* WallImageNorth;
extern SpriteBlock* WallImageSouth[10];
extern SpriteBlock* TransporterImage;
extern SpriteBlock* PanelPicture;         // screen
extern SpriteBlock* BeamRedImage;         // red, index 27
extern SpriteBlock* BeamWhiteImage;       // white, index 1
extern SpriteBlock* BeamGreenImage;       // lgrn, index 55
extern SpriteBlock* BarrelCentreImage;    // grey1, index 202
extern SpriteBlock* BarrelEdgeImage;      // grey2, index 203
extern SpriteBlock* CursorImage;          // grey3, index 245
extern SpriteBlock* CrossHairImage;       // xhair
extern SpriteBlock* EndingPictures[2];    // mis1, mis2
extern SpriteBlock* MiniMapImage;         // 196 x 84
extern SpriteBlock* MiniMapTiles[11];     // wl0..wl10
extern SpriteBlock* PlayerBlip;           // gblp
extern SpriteBlock* RobotBlip;            // bblp
extern SpriteBlock* BlastFrames[9];       // blst0..8
extern SpriteBlock* RobotWreckBody[16];   // rtx
extern SpriteBlock* RobotWreckLegs[16];   // rlx
extern SpriteBlock* PlayerWreckBody[16];  // mtx
extern SpriteBlock* PlayerWreckLegs[16];  // mlx

// Sample codes (negative when the file failed to load) and play requests.
extern int SampleRobotStep;
extern int SampleRobotShot;
extern int SamplePlayerStep;
extern int SamplePlayerShot;
extern int SampleExplosion;
extern int SampleWarpOut;
extern int SampleWarpIn;
extern int SamplePlayerHit;
extern int SampleTitle;
extern int SoundSlots[32];

void FillLegFrameTable();
void LoadSprites();
void LoadSounds();
