// The level file format: positional reading, line ends, letters, the wall
// variant table and writing back.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/catalogue.h"
#include "common.h"
#include "platform/files.h"
#include "world/play.h"

using namespace simcore;

namespace {

using Snapshot = std::array<uint32_t, GridColumns * GridRows>;

Snapshot GridSnapshot() {
    Snapshot s;
    std::memcpy(s.data(), Play.MapGrid, sizeof Play.MapGrid);
    return s;
}

class LevelFile : public World {};

TEST_F(LevelFile, CellCharactersGiveTheirCodes) {
    Parse(LevelText({"0123456789!"}, 20, 12));
    const uint32_t expected[] = {Empty,           WallEast,        WallWest,        WallNorth,
                                 WallSouth,       SolidBlock,      CornerNorthEast, CornerNorthWest,
                                 CornerSouthWest, CornerSouthEast, Transporter};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Cell(20 + i, 12), expected[i]) << "column " << 20 + i;
    // Column-major storage: cell (c, r) is word c * 40 + r.
    EXPECT_EQ(Play.MapGrid[21 * 40 + 12], WallEast);
    EXPECT_EQ(Play.MapGrid[22 * 40 + 12], WallWest);
}

TEST_F(LevelFile, CrLfAndLfGiveTheSameLevel) {
    const std::vector<std::string> drawn = {"5555555", "5a0b0!5", "5c00095", "5555555"};
    Parse(LevelText(drawn, 20, 12, "\r\n"));
    const Snapshot crlf = GridSnapshot();
    Actor crlfActors[MaxActors];
    std::memcpy(crlfActors, Play.ActorTable, sizeof Play.ActorTable);
    const int crlfCount = Play.ActorCount;

    ResetWorld();
    Parse(LevelText(drawn, 20, 12, "\n"));
    EXPECT_EQ(GridSnapshot(), crlf);
    EXPECT_EQ(Play.ActorCount, crlfCount);
    EXPECT_EQ(std::memcmp(Play.ActorTable, crlfActors, sizeof Play.ActorTable), 0);
    EXPECT_EQ(Cell(25, 13), Transporter);
    EXPECT_EQ(Play.ActorCount, 4);
}

// A short line makes its own line end a cell and swallows the first
// character of the next line; every later row is shifted one to the left.
TEST_F(LevelFile, ShortLineShiftsEveryLaterRow) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
        ResetWorld();
        std::vector<std::string> rows(40, std::string(64, '0'));
        rows[5] = "5" + std::string(62, '0');  // 63 characters
        rows[6] = "3" + std::string(62, '0') + "4";
        rows[7] = std::string(10, '0') + "9" + std::string(53, '0');
        rows[39] = std::string(63, '0') + "1";
        Parse(JoinRows(rows, lineEnd));

        SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
        EXPECT_EQ(Cell(0, 5), SolidBlock);
        EXPECT_EQ(Cell(63, 5), Empty);      // the line end of row 5
        EXPECT_EQ(Cell(0, 6), Empty);       // "3" was eaten as the line end
        EXPECT_EQ(Cell(62, 6), WallSouth);  // shifted one to the left
        EXPECT_EQ(Cell(63, 6), Empty);      // row 6's own line end
        EXPECT_EQ(Cell(9, 7), CornerSouthEast);
        EXPECT_EQ(Cell(10, 7), Empty);
        EXPECT_EQ(Cell(62, 39), WallEast);
        EXPECT_EQ(Cell(63, 39), Empty);
        for (int c = 0; c < 64; ++c)
            for (int r = 0; r < 40; ++r)
                if (!((c == 0 && r == 5) || (c == 62 && r == 6) || (c == 9 && r == 7) || (c == 62 && r == 39))) {
                    ASSERT_EQ(Cell(c, r), Empty) << c << ", " << r;
                }
    }
}

TEST_F(LevelFile, UnlistedCharactersAreFloorAndEveryLowerLetterARobot) {
    Parse(LevelText({"B #z\t5Z"}, 20, 12));
    EXPECT_EQ(Cell(20, 12), Empty);
    EXPECT_EQ(Cell(21, 12), Empty);
    EXPECT_EQ(Cell(22, 12), Empty);
    EXPECT_EQ(Cell(23, 12), Empty);  // a robot's cell is floor
    EXPECT_EQ(Cell(24, 12), Empty);
    EXPECT_EQ(Cell(25, 12), SolidBlock);
    EXPECT_EQ(Cell(26, 12), Empty);
    ASSERT_EQ(Play.ActorCount, 3);
    EXPECT_EQ(Play.ActorTable[2].lower.x, 23 * 20 - 12);
    EXPECT_EQ(Play.ActorTable[2].lower.y, 12 * 20 - 7);
    EXPECT_EQ(Play.ActorTable[2].upper.x, 23 * 20 - 12);
    EXPECT_EQ(Play.ActorTable[2].upper.y, 12 * 20 - 15);
}

TEST_F(LevelFile, TheLastPlayerLetterWins) {
    Parse(LevelText({"a", "", "", "          a"}, 20, 12));
    EXPECT_EQ(Play.ActorTable[0].lower.x, 30 * 20 - 12);
    EXPECT_EQ(Play.ActorTable[0].lower.y, 15 * 20 - 10);
    EXPECT_EQ(Play.ActorTable[0].upper.x, 30 * 20 - 11);
    EXPECT_EQ(Play.ActorTable[0].upper.y, 15 * 20 - 41);
    EXPECT_EQ(Cell(20, 12), Empty);
    EXPECT_EQ(Cell(30, 15), Empty);
    EXPECT_EQ(Play.ActorCount, 1);
    // The placement puts the player's centre in its letter's cell.
    EXPECT_EQ(ActorColumn(0), 30);
    EXPECT_EQ(ActorRow(0), 15);
}

TEST_F(LevelFile, NoPlayerLetterKeepsThePlayerAndTheReservedSlot) {
    Play.ActorTable[0].lower = {111, 222, 3, 90, 0, 0, 0, 0, 0, 0};
    Play.ActorTable[0].upper = {112, 191, 3, 90, 0, 0, 0, 0, 0, 0};
    Play.ActorTable[1].lower = {8, -7, 1, 200, 2, 0, 1, 0, 0, 0};
    const Actor player = Play.ActorTable[0];
    const Actor reserved = Play.ActorTable[1];
    Parse(LevelText({"5b5"}, 20, 12));
    EXPECT_EQ(std::memcmp(&Play.ActorTable[0], &player, sizeof player), 0);
    EXPECT_EQ(std::memcmp(&Play.ActorTable[1], &reserved, sizeof reserved), 0);
    EXPECT_EQ(Play.ActorCount, 3);
}

TEST_F(LevelFile, RobotsAreNumberedInReadingOrder) {
    // Row by row, west to east: the robot of the upper row comes first even
    // though it stands further east.
    Parse(LevelText({"                    c", "d         e"}, 20, 11));
    ASSERT_EQ(Play.ActorCount, 5);
    EXPECT_EQ(ActorColumn(2), 40);
    EXPECT_EQ(ActorRow(2), 11);
    EXPECT_EQ(ActorColumn(3), 20);
    EXPECT_EQ(ActorRow(3), 12);
    EXPECT_EQ(ActorColumn(4), 30);
    EXPECT_EQ(ActorRow(4), 12);
    const Actor untouched{};
    EXPECT_EQ(std::memcmp(&Play.ActorTable[1], &untouched, sizeof untouched), 0);
    EXPECT_EQ(std::memcmp(&Play.ActorTable[5], &untouched, sizeof untouched), 0);
}

TEST_F(LevelFile, NoRobotLetterGivesOneActor) {
    Play.ActorCount = 9;
    Parse(LevelText({"a5"}, 20, 12));
    EXPECT_EQ(Play.ActorCount, 1);
}

TEST_F(LevelFile, LoadingTwiceGivesTheSameMapAndVariants) {
    const std::string text = LevelText({"5a1b2c3d4!", "6789"}, 17, 14, "\r\n");
    Parse(text);
    const Snapshot grid = GridSnapshot();
    uint8_t variants[GridColumns * GridRows];
    std::memcpy(variants, Play.CellVariant, sizeof variants);

    // Leftovers of play (path bits, another level's walls) must not survive.
    for (auto& word : Play.MapGrid) word = 0x0FFF;
    std::memset(Play.CellVariant, 0xEE, sizeof Play.CellVariant);
    Parse(text);
    EXPECT_EQ(GridSnapshot(), grid);
    EXPECT_EQ(std::memcmp(variants, Play.CellVariant, sizeof variants), 0);

    Parse(LevelText({"55555555555555"}, 3, 30));
    EXPECT_EQ(std::memcmp(variants, Play.CellVariant, sizeof variants), 0);
    Parse(std::string());
    EXPECT_EQ(std::memcmp(variants, Play.CellVariant, sizeof variants), 0);
}

// Each row restarts from its own number (column 0 multiplies by 0):
// s := (c * s + r) mod 32767, the variant is s mod 10.
TEST_F(LevelFile, VariantTableFollowsTheSeedRule) {
    Parse(LevelText());
    for (int c = 0; c < 64; ++c) EXPECT_EQ(Play.CellVariant[c * 40 + 0], 0) << "row 0, column " << c;
    // Row 1: s = 1, 2, 5, 16, 65, 326, 1957, 13700, 109601 mod 32767 = 11300.
    const int row1[] = {1, 2, 5, 6, 5, 6, 7, 0, 0};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(Play.CellVariant[c * 40 + 1], row1[c]) << "row 1, column " << c;
    // Row 2: s = 2, 4, 10, 32, 130.
    const int row2[] = {2, 4, 0, 2, 0};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Play.CellVariant[c * 40 + 2], row2[c]) << "row 2, column " << c;
    for (int i = 0; i < GridColumns * GridRows; ++i) ASSERT_LT(Play.CellVariant[i], 10);
}

TEST_F(LevelFile, FileEndingEarlyLeavesFloorAndNoActors) {
    // Ten full rows with a robot, then the text stops in the middle of row 10.
    std::string text = LevelText({"5c5"}, 20, 5);
    text.resize(10 * 65 + 30);
    Parse(text);
    EXPECT_EQ(Cell(21, 5), Empty);
    EXPECT_EQ(Cell(20, 5), SolidBlock);
    EXPECT_EQ(Play.ActorCount, 3);
    for (int c = 0; c < 64; ++c)
        for (int r = 10; r < 40; ++r) ASSERT_EQ(Cell(c, r), Empty);

    ResetWorld();
    Parse(std::string());
    EXPECT_EQ(Play.ActorCount, 1);
    for (auto word : Play.MapGrid) ASSERT_EQ(word, Empty);
}

TEST_F(LevelFile, RobotsBeyondTheTableAreIgnored) {
    // Thirty robot letters in one row: 24 fit in the table (indices 2..25).
    Parse(LevelText({std::string(30, 'r') + "5"}, 10, 20));
    EXPECT_EQ(Play.ActorCount, 26);
    EXPECT_EQ(ActorColumn(25), 10 + 23);  // the 24th letter
    EXPECT_EQ(ActorRow(25), 20);
    EXPECT_EQ(ActorColumn(2), 10);
    for (int c = 10; c < 40; ++c) EXPECT_EQ(Cell(c, 20), Empty);
    EXPECT_EQ(Cell(40, 20), SolidBlock);
}

// The editor puts its start markers into the grid before it saves.
void PutStartMarkers() {
    Cell(ActorColumn(0), ActorRow(0)) = PlayerStart;
    for (int k = 2; k < Play.ActorCount; ++k) Cell(ActorColumn(k), ActorRow(k)) = RobotMarker;
}

TEST_F(LevelFile, SavingAfterLoadingGivesTheFileBack) {
    const std::vector<std::string> drawn = {"5555555555", "5a00z0#0!5", "5x12345675", "5 89a0Bc05", "5555555555"};
    Parse(LevelText(drawn, 18, 11, "\n"));
    PutStartMarkers();
    char out[40 * 66];
    FormatLevel(out);
    const std::vector<std::string> expected = {"5555555555", "5000b000!5", "5b12345675", "5089a00b05", "5555555555"};
    EXPECT_EQ(std::string(out, sizeof out), LevelText(expected, 18, 11, "\r\n"));
}

TEST_F(LevelFile, SavingComparesWholeWords) {
    Cell(0, 0) = Transporter;
    Cell(1, 0) = WallEast | 5;  // a wall carrying path bits is no known word
    Cell(2, 0) = 0x0800;
    Cell(3, 0) = 0xB000;  // a combination that never occurs
    Cell(63, 39) = CornerSouthEast;
    char out[40 * 66];
    FormatLevel(out);
    EXPECT_EQ(std::string(out, 6),
              "!000"
              "00");
    EXPECT_EQ(out[39 * 66 + 63], '9');
    EXPECT_EQ(out[39 * 66 + 64], '\r');
    EXPECT_EQ(out[39 * 66 + 65], '\n');
}

TEST_F(LevelFile, WorldNameLivesInTheLevelPath) {
    EXPECT_STREQ(WorldName(), "earth");
    SetWorldName("edit_");
    EXPECT_STREQ(WorldName(), "edit_");
    EXPECT_EQ(std::string(LevelPath), "level\\edit_00.dat");
    SetWorldName("earth");
    EXPECT_EQ(std::string(LevelPath), "level\\earth00.dat");
}

// Loading through the game's files: the level number goes into the name, the
// user's folder comes before the data folder.
class LevelFolders : public World {
protected:
    std::filesystem::path root;
    void SetUp() override {
        World::SetUp();
        char pattern[] = "/tmp/simcore-level-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "data" / "level");
        std::filesystem::create_directories(root / "user" / "level");
        std::snprintf(DataFolder, sizeof DataFolder, "%s", (root / "data").c_str());
        std::snprintf(UserFolder, sizeof UserFolder, "%s", (root / "user").c_str());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(LevelFolders, LoadLevelReadsTheNumberedFile) {
    Write(root / "data" / "level" / "earth42.dat", LevelText({"5a5b"}, 20, 12, "\r\n"));
    Write(root / "data" / "level" / "earth07.dat", LevelText({"9"}, 20, 12, "\r\n"));
    SetWorldName("earth");
    LevelNumber = 42;
    LoadLevel();
    EXPECT_EQ(std::string(LevelPath), "level\\earth42.dat");
    EXPECT_EQ(Cell(20, 12), SolidBlock);
    EXPECT_EQ(Cell(22, 12), SolidBlock);
    EXPECT_EQ(ActorColumn(0), 21);
    EXPECT_EQ(Play.ActorCount, 3);

    // The user's own copy is read first.
    Write(root / "user" / "level" / "earth07.dat", LevelText({"1"}, 20, 12, "\n"));
    LevelNumber = 7;
    LoadLevel();
    EXPECT_EQ(std::string(LevelPath), "level\\earth07.dat");
    EXPECT_EQ(Cell(20, 12), WallEast);
    EXPECT_EQ(Play.ActorCount, 1);
}

TEST_F(LevelFolders, SaveLevelWritesTheUserFileAndLoadsBack) {
    SetWorldName("edit_");
    LevelNumber = 3;
    Write(root / "data" / "level" / "edit_03.dat", LevelText({"c"}, 20, 12));
    LoadLevel();
    Cell(30, 15) = SolidBlock;
    Cell(31, 15) = RobotMarker;
    ASSERT_TRUE(SaveLevel());
    std::ifstream in(root / "user" / "level" / "edit_03.dat", std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), LevelText({"5b"}, 30, 15, "\r\n"));
    LoadLevel();
    EXPECT_EQ(Cell(30, 15), SolidBlock);
    EXPECT_EQ(Play.ActorCount, 3);
    EXPECT_EQ(ActorColumn(2), 31);
}

// Only a file that cannot be opened ends the game. The reader takes its 40
// rows and never looks further, so a level followed by any amount of other
// data (here 2 MiB) is still that level.
TEST_F(LevelFolders, TrailingDataAfterTheRowsIsNeverRead) {
    std::string text = LevelText({"5a5b", "!"}, 20, 12, "\r\n");
    text += std::string(2 << 20, '5');
    Write(root / "data" / "level" / "earth09.dat", text);
    SetWorldName("earth");
    LevelNumber = 9;
    // A load that gives up would end the process with the old message.
    EXPECT_EXIT(
        {
            LoadLevel();
            const bool loaded = Cell(20, 12) == SolidBlock && Cell(22, 12) == SolidBlock &&
                                Cell(20, 13) == Transporter && Cell(63, 39) == Empty && ActorColumn(0) == 21 &&
                                Play.ActorCount == 3;
            std::_Exit(loaded ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Every reload of the menu and the editor redraws the mini-map from the new
// grid: one 4 x 4 tile per cell from column 15 and row 9 on.
TEST_F(LevelFolders, ReloadLevelRebuildsTheMiniMap) {
    MiniMapImage = NewBlock(196, 84);
    ASSERT_NE(MiniMapImage, nullptr);
    for (int kind = 0; kind < 11; ++kind) {
        MiniMapTiles[kind] = NewBlock(4, 4);
        ASSERT_NE(MiniMapTiles[kind], nullptr);
        std::memset(MiniMapTiles[kind]->pixels, 100 + kind, 16);
    }
    Write(root / "data" / "level" / "earth04.dat", LevelText({"5!"}, 20, 12));
    SetWorldName("earth");
    LevelNumber = 4;
    ReloadLevel();
    auto pixel = [](int x, int y) { return MiniMapImage->pixels[y * 196 + x]; };
    EXPECT_EQ(pixel(4 * 5, 4 * 3), 105);          // the block at (20, 12)
    EXPECT_EQ(pixel(4 * 6 + 3, 4 * 3 + 3), 110);  // the transporter at (21, 12)
    EXPECT_EQ(pixel(4 * 1, 4 * 1), 100);          // floor at (16, 10)
}

TEST_F(LevelFolders, MissingLevelEndsTheProgramWithTheOldMessage) {
    SetWorldName("edit_");
    LevelNumber = 55;
    testing::internal::CaptureStdout();
    int exitCode = -1;
    try {
        LoadLevel();
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't find cell02.dat file - hit any key to exit\n");
    EXPECT_EQ(exitCode, 1);
}

}  // namespace
