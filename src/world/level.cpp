// The level map and the level files.
//
// A level file is read positionally: 40 rows of 64 cell characters, each row
// followed by exactly one line-end character. The original reader ran in
// text mode, where a CR LF pair arrives as one character, so here a CR
// directly followed by LF counts as one character wherever it appears, and
// a bare LF does too. Nothing resynchronises on line ends: a short or long
// line shifts every later cell, just as it always did.
#include "world/level.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/actors.h"
#include "assets/font.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "world/play.h"

// Start-up writes this again before the first load; holding the same text
// from the start keeps the buffer a valid name at every moment.
char LevelPath[18] = "level\\earth00.dat";
int8_t LevelNumber;

namespace {

// Characters 6..10 of LevelPath hold the world, 11..12 the level digits.
constexpr int WorldStart = 6;
constexpr int WorldLength = 5;
constexpr int DigitsStart = 11;

// The reader takes 40 rows of 64 cells and a line end, each of which may
// arrive as a CR LF pair; nothing beyond that can ever be read, so a file
// with more after its rows is still a level.
constexpr std::size_t LevelReadLimit = 2 * GridRows * (GridColumns + 1);

// The seed of the wall-variant sequence at the start of every load.
constexpr int VariantSeed = 647;
constexpr int VariantModulus = 32767;

// The wall variants come from a sequence that ignores the file, so every
// load gives the same table; it is worked out once, when the game is built.
struct VariantTable {
    uint8_t cell[GridColumns * GridRows];
};

constexpr VariantTable MakeVariantTable() {
    VariantTable table{};
    int seed = VariantSeed;
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column) {
            // Column 0 multiplies by 0, so each row restarts from its own
            // number.
            seed = (column * seed + row) % VariantModulus;
            table.cell[column * GridRows + row] = static_cast<uint8_t>(seed % 10);
        }
    return table;
}

constexpr VariantTable WallVariants = MakeVariantTable();

// The highest robot index the actor table holds.
constexpr int LastRobotIndex = MaxActors - 1;

constexpr char MissingLevelMessage[] = "Can't find cell02.dat file - hit any key to exit";

struct CellCharacter {
    uint32_t code;
    char character;
};

// Whole-word codes and their file characters; "a" and "b" are the editor's
// start markers, which exist in the grid only while it is open.
constexpr CellCharacter CellCharacters[] = {
    {Empty, '0'},       {WallEast, '1'},        {WallWest, '2'},        {WallNorth, '3'},       {WallSouth, '4'},
    {SolidBlock, '5'},  {CornerNorthEast, '6'}, {CornerNorthWest, '7'}, {CornerSouthWest, '8'}, {CornerSouthEast, '9'},
    {Transporter, '!'}, {PlayerStart, 'a'},     {RobotMarker, 'b'},
};

// A bounded reader over the file text that delivers CR LF as one character.
struct LevelReader {
    const uint8_t* text;
    std::size_t size;
    std::size_t at;
};

// The next character, or -1 once the text has run out.
int ReadCharacter(LevelReader& reader) {
    if (reader.text == nullptr || reader.at >= reader.size) return -1;
    int ch = reader.text[reader.at++];
    if (ch == '\r' && reader.at < reader.size && reader.text[reader.at] == '\n') {
        ++reader.at;
        ch = '\n';
    }
    return ch;
}

// The wall code of a file character; letters and unknown characters are floor.
uint32_t CodeOfCharacter(int ch) {
    if (ch >= '0' && ch <= '9') return CellCharacters[ch - '0'].code;
    if (ch == '!') return Transporter;
    return Empty;
}

char CharacterOfWord(uint32_t word) {
    for (const CellCharacter& entry : CellCharacters)
        if (entry.code == word) return entry.character;
    return '0';
}

// Ends the program when a level cannot be read: the old message, on the
// console and on screen, and one key press to acknowledge it.
[[noreturn]] void MissingLevel() {
    std::printf("%s\n", MissingLevelMessage);
    std::fflush(stdout);
    DrawPage(1);
    SetColour(MakeColour(0, 0, 0));
    FillRect(70, 220, 570, 250);
    if (MediumFont != nullptr) DrawText(100, 230, MediumFont, "%s", MissingLevelMessage);
    ShowPage(1);
    // The program waits for a key on its way out, before its teardown.
    EndProgram(ExitFailure, true);
}

}  // namespace

void ResetLevelPath() {
    static const char StartPath[] = "level\\earth00.dat";
    for (int i = 0; i < 17; ++i) LevelPath[i] = StartPath[i];
    LevelPath[17] = 0;
}

void SetWorldName(const char* world) {
    if (world == nullptr) return;
    std::size_t length = std::strlen(world);
    for (int i = 0; i < WorldLength; ++i)
        LevelPath[WorldStart + i] = static_cast<std::size_t>(i) < length ? world[i] : '_';
}

const char* WorldName() {
    static char name[WorldLength + 1];
    std::memcpy(name, LevelPath + WorldStart, WorldLength);
    name[WorldLength] = '\0';
    return name;
}

void ParseLevel(const uint8_t* text, std::size_t size) {
    LevelReader reader{text, size, 0};
    int robot = 1;

    std::memset(Play.MapGrid, 0, sizeof Play.MapGrid);
    std::memcpy(Play.CellVariant, WallVariants.cell, sizeof Play.CellVariant);
    Play.ActorCount = 1;

    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const int ch = ReadCharacter(reader);
            // A file that has run out leaves the rest of the map floor.
            if (ch < 0) return;
            if (ch == 'a') {
                PlacePlayer(column, row);
            } else if (ch >= 'b' && ch <= 'z') {
                // The table holds 24 robots; later letters are floor.
                if (robot < LastRobotIndex) {
                    ++robot;
                    PlaceRobot(robot, column, row);
                    Play.ActorCount = static_cast<int8_t>(robot + 1);
                }
            } else {
                Cell(column, row) = CodeOfCharacter(ch);
            }
        }
        ReadCharacter(reader);  // the line end, whatever it is
    }
}

void (*LevelFileRead)(const char* gameName, const uint8_t* text, std::size_t size);

// A read that fails part way simply ends the text, as a short file does.
static bool ReadLevelText(const char* gameName, uint8_t (&text)[LevelReadLimit], std::size_t* size) {
    std::FILE* file = OpenGameFile(gameName, "rb");
    if (file == nullptr) return false;
    *size = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    return true;
}

uint32_t LevelTextHash(const uint8_t* text, std::size_t size) {
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= text[i];
        hash *= 16777619u;
    }
    return hash;
}

bool HashLevelFile(const char* gameName, uint32_t* hash) {
    uint8_t text[LevelReadLimit];
    std::size_t size = 0;
    if (!ReadLevelText(gameName, text, &size)) return false;
    *hash = LevelTextHash(text, size);
    return true;
}

void LoadLevel() {
    const int n = LevelNumber;
    LevelPath[DigitsStart] = static_cast<char>('0' + n / 10);
    LevelPath[DigitsStart + 1] = static_cast<char>('0' + n % 10);

    static uint8_t text[LevelReadLimit];
    std::size_t size = 0;
    if (!ReadLevelText(LevelPath, text, &size)) MissingLevel();
    if (LevelFileRead != nullptr) LevelFileRead(LevelPath, text, size);
    ParseLevel(text, size);
}

void FormatLevel(char out[40 * 66]) {
    char* at = out;
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) *at++ = CharacterOfWord(Cell(column, row));
        *at++ = '\r';
        *at++ = '\n';
    }
}

bool SaveLevel() {
    char text[40 * 66];
    FormatLevel(text);
    char error[256] = "";
    if (!WriteGameFileAtomically(LevelPath, text, sizeof text, error, sizeof error)) {
        std::fprintf(stderr, "droidmaze: could not save %s: %s\n", LevelPath, error[0] ? error : "write failed");
        return false;
    }
    return true;
}
