// The level map: 64 x 40 cells of 32-bit words, column-major, and the level
// files that fill it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int GridColumns = 64;
constexpr int GridRows = 40;
// A cell's side in world pixels.
constexpr int CellSize = 20;

// Cell kinds, bits 12..15 of a cell word: walls on the east, west, north and
// south edges; 0x3000 is the transporter.
enum : uint32_t {
    Empty = 0x0000,
    WallEast = 0x8000,
    WallWest = 0x4000,
    WallNorth = 0x2000,
    WallSouth = 0x1000,
    SolidBlock = 0xF000,
    CornerNorthEast = 0xA000,
    CornerNorthWest = 0x6000,
    CornerSouthWest = 0x5000,
    CornerSouthEast = 0x9000,
    Transporter = 0x3000,
    RobotMarker = 0xD000,
    PlayerStart = 0x7000,
};
constexpr uint32_t CellCodeMask = 0xF000;
constexpr uint32_t PathDistanceMask = 0x07FF;
constexpr uint32_t PathMarkBit = 0x0800;

// "level\" + world (5 characters) + two digits + ".dat", zero-terminated.
extern char LevelPath[18];
extern int8_t LevelNumber;  // 0..99, the level the level loop plays

inline bool InGrid(int column, int row) { return column >= 0 && column < GridColumns && row >= 0 && row < GridRows; }

// LevelPath back to level 0 of the earth world, as at start-up.
void ResetLevelPath();
// Writes "earth" or "edit_" into characters 6..10 of LevelPath.
void SetWorldName(const char* world);
// Characters 6..10 of LevelPath as a string.
const char* WorldName();

// Loads level LevelNumber of the world in LevelPath into the map and the
// actor table; the caller draws the mini-map from it. A level that cannot be
// read is shown as the game's old message, and the program ends.
void LoadLevel();
// Told the bytes of every level file LoadLevel reads, as it read them, so a
// recording can name the level files its game was played on. Unset: nothing.
extern void (*LevelFileRead)(const char* gameName, const uint8_t* text, std::size_t size);
// FNV-1a (32-bit) of a level file's text as LoadLevel would read it: the
// user folder first, then the data folder. False when there is no such file.
bool HashLevelFile(const char* gameName, uint32_t* hash);
uint32_t LevelTextHash(const uint8_t* text, std::size_t size);
// Parses a level held in memory into MapGrid, CellVariant and the actors.
void ParseLevel(const uint8_t* text, std::size_t size);
// Writes MapGrid to LevelPath in the user folder. False (and a message on
// screen and on stderr) when the save failed; the old file is then intact.
bool SaveLevel();
// The file text SaveLevel writes: 40 lines of 64 characters and CR LF.
void FormatLevel(char out[40 * 66]);
