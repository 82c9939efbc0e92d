// One dump line, written from known state and compared whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actors/sounds.h"
#include "actors/actors.h"
#include "actors/palette.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "assets/catalogue.h"
#include "automation/automation.h"
#include "automation/session.h"
#include "game/game.h"
#include "platform/sound.h"
#include "support/scenario.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

namespace {

// FNV-1a 32 over bytes, as the dump's grid hash is defined.
uint32_t Fnv1a(const std::vector<uint8_t>& bytes) {
    // Starts from the FNV-1a 32-bit offset basis; each byte is XORed in, then the hash is
    // multiplied by the FNV prime, wrapping modulo 2^32.
    uint32_t hash = 2166136261u;
    for (uint8_t b : bytes) {
        hash ^= b;
        hash *= 16777619u;
    }
    return hash;
}

TEST(Dump, LineHoldsEveryFieldInOrder) {
    scenario::TempFolder folder;
    const auto path = folder.path / "dump.jsonl";
    // The dump must be open before WriteDumpLine is called; if the file cannot be created, the
    // test stops here.
    ASSERT_TRUE(OpenDump(path.c_str()));

    // The expected line reports world "edit_" and level 7 for this path.
    std::strcpy(LevelPath, "level\\edit_07.dat");
    LevelNumber = 7;
    Play.MenuState = 4;
    Play.EditMode = 1;
    Play.DeathState = 2;
    Play.ExitState = 1;
    Play.SelectedObject = 13;
    Play.ShotQueued = 1;
    Play.CameraX = -5;
    Play.CameraY = 160;
    Play.AlarmPoint = {410, 307};
    Play.PreviousAlarmPoint = {12, 34};
    Play.FieldRebuildRequest = 1;
    Play.FieldRebuildActive = 0;
    Play.EditCursorColumn = 16;
    Play.EditCursorRow = 28;
    Play.EditObject = -2;
    Play.ActorCount = 2;
    // Only the first three upper values reach the dump, so the 99s check that the other seven are
    // left out.
    Play.ActorTable[0].upper = {1, 2, 3, 99, 99, 99, 99, 99, 99, 99};
    Play.ActorTable[0].lower = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    Play.ActorTable[1].upper = {-1, -2, -3, 0, 0, 0, 0, 0, 0, 0};
    Play.ActorTable[1].lower = {-4, -5, -6, -7, -8, -9, -10, -11, -12, -13};
    Play.ActorTable[2].lower.x = 555;  // beyond ActorCount: not written
    std::memset(Play.MapGrid, 0, sizeof Play.MapGrid);
    Play.MapGrid[1] = 0x01020304;  // cell (0, 1)
    // Each of the 19 warp colours gets its own red, green and blue values (i, 20+i, 40+i), so
    // entry 2 of the expected "warp" list reads 2,22,42.
    for (int i = 0; i < 19; ++i) {
        GamePalette[WarpColours[i]][0] = static_cast<uint8_t>(i);
        GamePalette[WarpColours[i]][1] = static_cast<uint8_t>(20 + i);
        GamePalette[WarpColours[i]][2] = static_cast<uint8_t>(40 + i);
    }
    SoundInit();
    SoundCreateSampleTable(8);
    const int shot = SoundLoadSample("sounds\\shot3.wav");  // no such file here: still named
    // Two PlaySample calls, as the actors' sounds note them.
    SampleCallsMade.calls[SampleCallsMade.count++] = {shot, 64};
    // The dump shows each call by the sample's base name, without folder or extension ("shot3"),
    // next to the second number given here.
    SampleCallsMade.calls[SampleCallsMade.count++] = {shot, 12};

    WriteDumpLine(5);
    WriteDumpLine(6);  // the sounds were taken by the first line
    CloseDump();

    // Rebuilds the grid bytes by hand: 40*64 cells of four bytes, all zero except cell 1. That
    // cell's value 0x01020304 is laid out low byte first, at bytes 4 to 7, so the expected hash is
    // that of the grid's little-endian bytes.
    std::vector<uint8_t> bytes(40 * 64 * 4, 0);
    bytes[4] = 0x04;
    bytes[5] = 0x03;
    bytes[6] = 0x02;
    bytes[7] = 0x01;
    char grid[16];
    // Eight lowercase hex digits, zero padded, as the dump's "grid" field is expected to read.
    std::snprintf(grid, sizeof grid, "%08x", Fnv1a(bytes));
    std::string warp;
    for (int i = 0; i < 19; ++i)
        warp += (i ? "," : "") + std::to_string(i) + "," + std::to_string(20 + i) + "," + std::to_string(40 + i);

    // Both lines share everything between the frame number and the sounds, because no state
    // changes between the two writes.
    const std::string common =
        ",\"level\":7,\"world\":\"edit_\",\"menu\":4,\"edit\":1,\"death\":2,\"exit\":1,\"selected\":13,\"shotQueued\":"
        "1,"
        "\"camera\":[-5,160],\"alarm\":[410,307],\"prevAlarm\":[12,34],\"rebuild\":[1,0],\"editCursor\":[16,28,-2],"
        "\"actors\":[[1,2,3,4,5,6,7,8,9,10,11,12,13],[-1,-2,-3,-4,-5,-6,-7,-8,-9,-10,-11,-12,-13]],"
        "\"grid\":\"" +
        std::string(grid) + "\",";
    // Upper x, y, facing, then the lower part's ten fields in record order.
    const std::string expected0 =
        "{\"frame\":5" + common + "\"sounds\":[[\"shot3\",64],[\"shot3\",12]],\"warp\":[" + warp + "]}";
    const std::string expected1 = "{\"frame\":6" + common + "\"sounds\":[],\"warp\":[" + warp + "]}";

    const std::string text = scenario::ReadFile(path);
    // The file is compared whole, so any extra field, reordering, spacing change or missing final
    // newline fails the test.
    EXPECT_EQ(text, expected0 + "\n" + expected1 + "\n");
}

}  // namespace
