// The state dump: one JSON line per frame of the frame loop.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "actors/actors.h"
#include "actors/palette.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "actors/sounds.h"
#include "assets/catalogue.h"
#include "automation/automation.h"
#include "automation/session.h"
#include "game/game.h"
#include "platform/sound.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

// Output of --dump-state, opened by OpenDump; while it is null, WriteDumpLine and WriteDumpText
// return without writing, so the frame loop can call them whether or not a dump was asked for.
static std::FILE* DumpFile;
// Lines are made every frame while a dump, a recording or a verification
// wants them; otherwise the game runs without them.
static bool LinesWanted;

// Holds the most recent state line; FormatStateLine rebuilds it from the start, and LastStateLine
// hands it back unchanged.
static char Line[1 << 16];
static std::size_t LineUsed;

// Appends formatted text after LineUsed. When vsnprintf cuts the text at the buffer's end, it
// returns the full length, so LineUsed is clamped to the last byte; every later Put then has room
// only for the terminator, and a long line ends cut off rather than overflowing.
static void Put(const char* format, ...) {
    if (LineUsed >= sizeof Line) return;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(Line + LineUsed, sizeof Line - LineUsed, format, args);
    va_end(args);
    if (written > 0) LineUsed += static_cast<std::size_t>(written);
    if (LineUsed > sizeof Line - 1) LineUsed = sizeof Line - 1;
}

static void PutJsonString(const char* text) {
    Put("\"");
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '"' || ch == '\\') Put("\\%c", ch);
        else if (ch < 0x20 || ch >= 0x7F) Put("\\u%04x", ch);
        else Put("%c", ch);
    }
    Put("\"");
}

// 32-bit FNV-1a over the whole MapGrid, feeding each word low byte first, so the result depends on
// the values and not on the host's byte order.
static uint32_t GridHash() {
    uint32_t hash = 2166136261u;
    for (const uint32_t word : Play.MapGrid) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (word >> (8 * byte)) & 0xFF;
            hash *= 16777619u;
        }
    }
    return hash;
}

// The short form is x, y, facing; the full form adds seven more fields, ten numbers in all.
static void PutActorPart(const ActorPart& part, bool full) {
    if (!full) {
        Put("%d,%d,%d", part.x, part.y, part.facing);
        return;
    }
    Put("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", part.x, part.y, part.facing, part.angle, part.move, part.state, part.atCell,
        part.laser, part.savedMove, part.frame);
}

// "wb" truncates an existing dump; a successful open also turns the state lines on.
bool OpenDump(const char* path) {
    DumpFile = std::fopen(path, "wb");
    if (DumpFile != nullptr) LinesWanted = true;
    return DumpFile != nullptr;
}

void WantStateLines() { LinesWanted = true; }

void CloseDump() {
    if (DumpFile == nullptr) return;
    std::fclose(DumpFile);
    DumpFile = nullptr;
}

// The pointer returned is the shared static buffer, valid until the next call. Each actor becomes
// one array of 13 numbers (upper part short, lower part full), and the warp colours add 19 palette
// entries of three bytes, 57 numbers.
const char* FormatStateLine(uint64_t frame, std::size_t* length) {
    LineUsed = 0;
    Put("{\"frame\":%llu,\"level\":%d,\"world\":", static_cast<unsigned long long>(frame), LevelNumber);
    PutJsonString(WorldName());
    Put(",\"menu\":%d,\"edit\":%d,\"death\":%d,\"exit\":%d,\"selected\":%d,\"shotQueued\":%d", Play.MenuState,
        Play.EditMode, Play.DeathState, Play.ExitState, Play.SelectedObject, Play.ShotQueued);
    Put(",\"camera\":[%d,%d],\"alarm\":[%d,%d],\"prevAlarm\":[%d,%d]", Play.CameraX, Play.CameraY, Play.AlarmPoint.x,
        Play.AlarmPoint.y, Play.PreviousAlarmPoint.x, Play.PreviousAlarmPoint.y);
    Put(",\"rebuild\":[%d,%d],\"editCursor\":[%d,%d,%d]", Play.FieldRebuildRequest, Play.FieldRebuildActive,
        Play.EditCursorColumn, Play.EditCursorRow, Play.EditObject);
    Put(",\"actors\":[");
    const int count = ActorsInUse();
    for (int i = 0; i < count; ++i) {
        Put(i ? ",[" : "[");
        PutActorPart(Play.ActorTable[i].upper, false);
        Put(",");
        PutActorPart(Play.ActorTable[i].lower, true);
        Put("]");
    }
    Put("],\"grid\":\"%08x\",\"sounds\":[", GridHash());
    for (int i = 0; i < SampleCallsMade.count; ++i) {
        Put(i ? ",[" : "[");
        PutJsonString(SoundSampleName(SampleCallsMade.calls[i].sample));
        Put(",%d]", SampleCallsMade.calls[i].volume);
    }
    // Clearing here means each line lists only the samples started since the previous line;
    // formatting twice in one frame would leave the second line without them.
    SampleCallsMade.count = 0;
    Put("],\"warp\":[");
    for (int i = 0; i < 19; ++i) {
        const uint8_t* entry = GamePalette[WarpColours[i]];
        Put(i ? ",%d,%d,%d" : "%d,%d,%d", entry[0], entry[1], entry[2]);
    }
    Put("]}");
    *length = LineUsed;
    return Line;
}

// Nothing is formatted again, so the result is the last FormatStateLine output only while no Put
// has run since.
const char* LastStateLine(std::size_t* length) {
    *length = LineUsed;
    return Line;
}

// The same FNV-1a constants as GridHash, over the line's bytes; replay.cpp uses it both to write
// state notes and to check them, so both sides must hash identical text.
uint32_t StateLineHash(const char* line, std::size_t length) {
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(line[i]);
        hash *= 16777619u;
    }
    return hash;
}

// Formats only when a dump file is open, and ends each line with a newline, giving one JSON object
// per line.
void WriteDumpLine(uint64_t frame) {
    if (DumpFile == nullptr) return;
    std::size_t length = 0;
    const char* line = FormatStateLine(frame, &length);
    std::fwrite(line, 1, length, DumpFile);
    std::fputc('\n', DumpFile);
}

// Writes a line that was already formatted, so a caller who formatted once for the replay notes
// need not format again and lose the frame's sound list.
void WriteDumpText(const char* line, std::size_t length) {
    if (DumpFile == nullptr) return;
    std::fwrite(line, 1, length, DumpFile);
    std::fputc('\n', DumpFile);
}
