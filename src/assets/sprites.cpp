// PLACEHOLDER: the rendering helper replaces this file.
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
void FillLegFrameTable() {}
void LoadSprites() {}
