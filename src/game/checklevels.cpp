// The level checker. A level must have the file's exact shape, a player,
// room for its robots, an empty holding corner, a field closed to every beam,
// a walkable way to the transporter, robots that can find the player, and no
// robot aiming at the player from the start. Everything is decided by the
// game's own code: the level loader, the player's stepping and probes, the
// beam point test, the robots' path field and the beam tracer.
#include "game/checklevels.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "lasers/beam.h"
#include "lasers/direction.h"
#include "lasers/pointtest.h"
#include "platform/files.h"
#include "world/level.h"
#include "world/play.h"

namespace {

constexpr int MaxRobots = MaxActors - 2;
constexpr int WorldWidth = GridColumns * CellSize;
constexpr int WorldHeight = GridRows * CellSize;

LevelVerdict Fail(LevelVerdict verdict, const char* format, ...) {
    verdict.ok = false;
    va_list args;
    va_start(args, format);
    std::vsnprintf(verdict.reason, sizeof verdict.reason, format, args);
    va_end(args);
    return verdict;
}

// The shape of the text itself: 40 lines of exactly 64 characters, each
// ending in LF or CR LF (the last line end may be missing). The game's reader
// takes either line end wherever it comes, so the two may be mixed; rowStart
// keeps where each row really begins.
bool CheckShape(const uint8_t* text, std::size_t size, std::size_t rowStart[GridRows], char* reason,
                std::size_t reasonSize) {
    int line = 0;
    std::size_t at = 0;
    while (at < size) {
        std::size_t end = at;
        while (end < size && text[end] != '\n') ++end;
        std::size_t length = end - at;
        if (length > 0 && text[end - 1] == '\r' && end < size) --length;
        if (line >= GridRows) {
            std::snprintf(reason, reasonSize, "more than %d lines", GridRows);
            return false;
        }
        if (length != GridColumns) {
            std::snprintf(reason, reasonSize, "line %d has %zu characters, not %d", line + 1, length, GridColumns);
            return false;
        }
        rowStart[line] = at;
        ++line;
        at = end + 1;
    }
    if (line != GridRows) {
        std::snprintf(reason, reasonSize, "%d lines, not %d", line, GridRows);
        return false;
    }
    return true;
}

// A beam point test without any side effect, as FieldClosed sets it up: a
// robot that is not firing, with no actor to meet. Walls and the transporter
// still stop it.
bool BeamStops(int x, int y) { return BeamPointTest(BeamDrawMode, x, y) != 0; }

// Every beam point looks at cells up to two pixels west and one pixel
// around it; a point whose look stays inside the map is safe to test.
bool InsideSafely(int x, int y) { return x >= 2 && x <= WorldWidth - 2 && y >= 1 && y <= WorldHeight - 2; }

// Spreads from the seeds over every pixel a beam can pass through, stepping
// as the tracer does (to any of the eight neighbours). The field is closed
// when no pixel a beam can reach would make a test look outside the map.
bool SpreadBeams(const std::vector<std::pair<int, int>>& seeds, int* leakX, int* leakY) {
    std::vector<uint8_t> seen(static_cast<std::size_t>(WorldWidth) * WorldHeight, 0);
    std::vector<int> queue;
    for (auto [x, y] : seeds) {
        if (!InsideSafely(x, y)) {
            *leakX = x, *leakY = y;
            return false;
        }
        seen[y * WorldWidth + x] = 1;
        queue.push_back(y * WorldWidth + x);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int x = queue[head] % WorldWidth;
        const int y = queue[head] / WorldWidth;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (!InsideSafely(nx, ny)) {
                    *leakX = nx, *leakY = ny;
                    return false;
                }
                uint8_t& mark = seen[ny * WorldWidth + nx];
                if (mark) continue;
                mark = 1;
                if (!BeamStops(nx, ny)) queue.push_back(ny * WorldWidth + nx);
            }
        }
    }
    return true;
}

bool FieldClosed(const std::vector<std::pair<int, int>>& seeds, int* leakX, int* leakY) {
    Play.ActorCount = 0;
    Play.CurrentActor = 1;
    return SpreadBeams(seeds, leakX, leakY);
}

void PlacePlayerAt(int x, int y) {
    Actor& player = Play.ActorTable[0];
    player.lower.x = x;
    player.lower.y = y;
    player.upper.x = x + 1;
    player.upper.y = y - 31;
    player.lower.state = ActorStates::Normal;
    player.lower.laser = LaserStates::Ready;
}

// Walks the player from its start, one two-pixel step in any of the eight
// directions at a time, exactly as MoveActor steps and probes, until a probe
// touches the transporter. Returns the steps taken, or -1. A step's outcome
// depends only on where it lands (the probe runs there), so each landing
// place is probed once and remembered.
int StepsToTransporter(int startX, int startY) {
    constexpr int Margin = 40;
    constexpr int8_t Unknown = 0, Free = 1, Blocked = 2, Exit = 3;
    constexpr int StepX[9] = {0, 0, -2, -2, -2, 0, 2, 2, 2};
    constexpr int StepY[9] = {0, -2, -2, 0, 2, 2, 2, 0, -2};
    const int width = WorldWidth + 2 * Margin, height = WorldHeight + 2 * Margin;
    const std::size_t places = static_cast<std::size_t>(width) * height;
    std::vector<int> depth(places, -1);
    std::vector<int8_t> landing(places, Unknown);
    std::vector<std::pair<int, int>> queue = {{startX, startY}};
    auto inside = [&](int x, int y) {
        return x >= -Margin && y >= -Margin && x < WorldWidth + Margin && y < WorldHeight + Margin;
    };
    auto index = [&](int x, int y) { return (y + Margin) * width + (x + Margin); };
    depth[index(startX, startY)] = 0;
    Play.ActorCount = 1;  // robots move; only the walls count
    Play.CurrentActor = 0;
    int found = -1;
    for (std::size_t head = 0; head < queue.size() && found < 0; ++head) {
        const auto [x, y] = queue[head];
        for (int move = 1; move <= 8 && found < 0; ++move) {
            const int nx = x + StepX[move], ny = y + StepY[move];
            if (!inside(nx, ny)) continue;
            int8_t& outcome = landing[index(nx, ny)];
            if (outcome == Unknown) {
                PlacePlayerAt(x, y);
                Play.ActorTable[0].lower.move = move;
                Play.ExitState = ExitStates::None;
                MoveActor();
                outcome = Play.ExitState != ExitStates::None                                     ? Exit
                          : Play.ActorTable[0].lower.x == nx && Play.ActorTable[0].lower.y == ny ? Free
                                                                                                 : Blocked;
            }
            if (outcome == Exit) found = depth[index(x, y)] + 1;
            if (outcome != Free) continue;
            int& d = depth[index(nx, ny)];
            if (d >= 0) continue;
            d = depth[index(x, y)] + 1;
            queue.push_back({nx, ny});
        }
    }
    return found;
}

struct RobotStart {
    int x, y;
};

// Each check starts from the level as the level loop starts it, so no check
// sees what an earlier one left behind.
void StartLevel(const uint8_t* text, std::size_t size) {
    ParseLevel(text, size);
    InitActors();
    ResetPlay(PlayReset::NewLevel);
}

}  // namespace

LevelVerdict CheckLevelText(const uint8_t* text, std::size_t size) {
    LevelVerdict verdict{};
    BuildDirectionTable();

    std::size_t rowStart[GridRows];
    if (!CheckShape(text, size, rowStart, verdict.reason, sizeof verdict.reason)) return verdict;

    int players = 0;
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const char ch = static_cast<char>(text[rowStart[row] + column]);
            if (ch == 'a') ++players;
            if (ch >= 'b' && ch <= 'z') ++verdict.robots;
            const bool floor = !(ch >= '1' && ch <= '9') && ch != '!' && !(ch >= 'a' && ch <= 'z');
            if (column < 16 && row < 10 && !floor)
                return Fail(verdict, "cell (%d, %d) of the holding corner is not floor", column, row);
        }
    }
    if (players == 0) return Fail(verdict, "no player start");
    if (verdict.robots > MaxRobots) return Fail(verdict, "%d robots, more than %d", verdict.robots, MaxRobots);

    // Load it as the game does, from a player that stood at the origin.
    ResetPlay(PlayReset::Everything);
    StartLevel(text, size);
    const Actor player = Play.ActorTable[0];
    std::vector<RobotStart> robots;
    for (int k = 2; k < Play.ActorCount; ++k)
        robots.push_back({Play.ActorTable[k].lower.x, Play.ActorTable[k].lower.y});

    // Closed field: from where the player and every robot start, beams and
    // probes begin at the actor's centre and beside it.
    const WorldPoint start = BeamOrigin(player.lower);
    std::vector<std::pair<int, int>> seeds = {{start.x, start.y}, {player.lower.x + 25, player.lower.y + 19}};
    for (const RobotStart& r : robots) {
        seeds.push_back({r.x + CentreOffsetX + 2, r.y + CentreOffsetY});
        seeds.push_back({r.x + 25, r.y + 19});
    }
    int leakX = 0, leakY = 0;
    if (!FieldClosed(seeds, &leakX, &leakY))
        return Fail(verdict, "the field is not closed: a beam gets out near cell (%d, %d)", leakX / CellSize,
                    leakY / CellSize);

    StartLevel(text, size);
    verdict.steps = StepsToTransporter(player.lower.x, player.lower.y);
    if (verdict.steps < 0) return Fail(verdict, "the player cannot walk to the transporter");

    // Every robot must find the player's start through the path field.
    StartLevel(text, size);
    for (int k = 2; k < Play.ActorCount; ++k) {
        Play.CurrentActor = static_cast<int8_t>(k);
        const ActorPart& robot = Play.ActorTable[k].lower;
        const int column = CentreColumn(robot), row = CentreRow(robot);
        if (column <= 15 || row <= 9 || column >= GridColumns || row >= GridRows)
            return Fail(verdict, "robot %d at cell (%d, %d) stands outside the path field", k - 1, column, row);
        BuildPathField();
        if ((Cell(column, row) & PathMarkBit) == 0)
            return Fail(verdict, "robot %d at cell (%d, %d) cannot reach the player's start", k - 1, column, row);
    }

    // No robot may see the player down its first aiming line.
    StartLevel(text, size);
    for (int k = 2; k < Play.ActorCount; ++k) {
        Play.CurrentActor = static_cast<int8_t>(k);
        ActorPart& robot = Play.ActorTable[k].lower;
        UpdateFacing();
        const WorldPoint origin = BeamOrigin(robot);
        TraceBeam(BeamDrawMode, 2000, origin.x, origin.y, robot.angle);
        if (robot.laser != LaserStates::Ready) {
            const int column = CentreColumn(robot), row = CentreRow(robot);
            return Fail(verdict, "robot %d at cell (%d, %d) has the player in its first aiming line", k - 1, column,
                        row);
        }
    }
    verdict.ok = true;
    return verdict;
}

int RunLevelCheck() {
    namespace fs = std::filesystem;
    struct Found {
        std::string shown, path;
    };
    std::vector<Found> files;
    for (const char* folder : {DataFolder, UserFolder}) {
        if (folder[0] == '\0') continue;
        const fs::path levels = fs::path(folder) / "level";
        std::error_code error;
        std::vector<Found> here;
        for (const auto& entry : fs::directory_iterator(levels, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".dat") continue;
            const std::string name = entry.path().filename().string();
            here.push_back({folder == DataFolder ? "level/" + name : entry.path().string(), entry.path().string()});
        }
        std::sort(here.begin(), here.end(), [](const Found& a, const Found& b) { return a.path < b.path; });
        files.insert(files.end(), here.begin(), here.end());
    }
    if (files.empty()) {
        std::printf("FAIL %s/level: no level files\n", DataFolder);
        return 1;
    }

    int failures = 0;
    for (const Found& file : files) {
        std::vector<uint8_t> text;
        if (std::FILE* in = std::fopen(file.path.c_str(), "rb")) {
            uint8_t buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && text.size() < (1u << 20);)
                text.insert(text.end(), buffer, buffer + n);
            std::fclose(in);
        } else {
            std::printf("FAIL %s: cannot be read\n", file.shown.c_str());
            ++failures;
            continue;
        }
        const LevelVerdict verdict = CheckLevelText(text.data(), text.size());
        if (verdict.ok) {
            std::printf("OK %s: %d robots, transporter reachable in %d steps\n", file.shown.c_str(), verdict.robots,
                        verdict.steps);
        } else {
            std::printf("FAIL %s: %s\n", file.shown.c_str(), verdict.reason);
            ++failures;
        }
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
