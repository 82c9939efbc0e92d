// Long headless games of seeded random keys: walking, turning and firing in
// runs, with now and then a trip through the menu to another level, into
// the editor (which paints and saves) or back to the shipped world. The game
// runs from the build's data folder with a fresh user folder, and its dump
// is checked line by line as it is read back.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace soak {

// A key script of at least frames entries.
inline std::string Keys(unsigned seed, int frames) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const directions[] = {"Up", "Down", "Left", "Right"};
    std::string text = "# droidmaze keys v1\n";
    int made = 0;
    auto add = [&](int count, const std::string& keys) {
        text += std::to_string(count) + " " + keys + "\n";
        made += count;
    };
    // Each opens the menu at the resume icon; Left wraps to the settings
    // icon and Return enters the settings at the level number.
    auto settings = [&] {
        add(1, "Esc");
        add(1, "-");
        add(1, "Left");
        add(1, "-");
        add(1, "Return");
        add(1, "-");
    };
    // Escape leaves the settings for the settings icon; Right wraps to the
    // resume icon and Return closes the menu.
    auto resume = [&] {
        add(1, "Esc");
        add(1, "-");
        add(1, "Right");
        add(1, "-");
        add(1, "Return");
        add(2, "-");
    };
    while (made < frames) {
        const int roll = pick(1000);
        if (roll < 8) {
            // Another level: a few steps up or down the level number.
            settings();
            const char* way = pick(3) == 0 ? "Left" : "Right";
            for (int i = 1 + pick(4); i > 0; --i) {
                add(1, way);
                add(1, "-");
            }
            resume();
        } else if (roll < 14) {
            // The editor on this level of the editor's world: the cursor
            // moves, objects are chosen and painted, Escape saves.
            settings();
            add(1, "Down");
            add(1, "-");
            add(1, "Down");
            add(1, "-");
            add(1, "Right");
            add(1, "-");
            for (int i = 5 + pick(25); i > 0; --i) {
                const int what = pick(6);
                if (what < 4) add(1 + pick(3), directions[what]);
                else add(1, what == 4 ? "LCtrl+Right" : "LCtrl+Left");
                add(1, "-");
            }
            add(1, "Esc");
            add(2, "-");
            add(1, "Right");
            add(1, "-");
            add(1, "Return");
            add(2, "-");
        } else if (roll < 17) {
            // Back to the shipped world.
            settings();
            add(1, "Down");
            add(1, "-");
            add(1, "Left");
            resume();
        } else if (roll < 60) {
            add(1 + pick(10), "-");
        } else {
            std::string keys = directions[pick(4)];
            if (pick(4) == 0) keys += std::string("+") + directions[pick(4)];
            if (pick(3) == 0) keys += "+Space";
            if (pick(6) == 0) keys += "+LCtrl";
            add(1 + pick(25), keys);
        }
    }
    return text;
}

// The dump's keys in their order.
inline const std::vector<std::string>& DumpKeys() {
    static const std::vector<std::string> keys = {
        "frame",  "level", "world",     "menu",    "edit",       "death",  "exit", "selected", "shotQueued",
        "camera", "alarm", "prevAlarm", "rebuild", "editCursor", "actors", "grid", "sounds",   "warp"};
    return keys;
}

// Why a dump line is not well formed, or "" when it is: one JSON object
// with the dump's keys in order, frame counting from 0, integers where
// integers belong, the grid hash as 8 hex digits and 57 warp colours.
inline std::string Malformed(const std::string& line, long frame) {
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') return "not one object";
    std::size_t at = 1;
    for (const std::string& key : DumpKeys()) {
        const std::string head = "\"" + key + "\":";
        if (line.compare(at, head.size(), head) != 0) return "expected key " + key;
        const std::string value = scenario::Field(line.substr(at - 1), key);
        if (value.empty()) return "empty " + key;
        at += head.size() + value.size() + 1;
        if (at > line.size()) return "runs past the end at " + key;
    }
    if (at != line.size()) return "text after the last key";
    if (scenario::Int(line, "frame") != frame) return "frame out of order";
    const std::string grid = scenario::Field(line, "grid");
    if (grid.size() != 10) return "grid hash";
    for (std::size_t i = 1; i < 9; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(grid[i])) || std::isupper(static_cast<unsigned char>(grid[i])))
            return "grid hash";
    if (scenario::Ints(line, "warp").size() != 57) return "warp colours";
    if (scenario::Ints(line, "actors").size() % 13 != 0 || scenario::Ints(line, "actors").empty()) return "actors";
    return "";
}

struct Result {
    int exitCode = -1;
    long frames = 0;         // dump lines
    std::string firstBad;    // the first malformed line and why
    long peakKilobytes = 0;  // the game's peak resident memory
    std::string output;
};

// Plays the keys from the first level given, headless, and reads the dump.
inline Result Play(const std::string& keys, int level) {
    scenario::TempFolder folder;
    scenario::WriteFile(folder.path / "keys.txt", keys);
    const std::string dumpPath = (folder.path / "dump.jsonl").string();
    const std::string outPath = (folder.path / "output.txt").string();
    const std::string user = (folder.path / "user").string();
    const std::string keysPath = (folder.path / "keys.txt").string();
    const std::string levelText = std::to_string(level);
    Result result;
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(outPath.c_str(), "a", stderr)) _exit(120);
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        // Freed blocks wait in AddressSanitizer's quarantine, which would
        // read as growth: the files of every level reload alone fill a few
        // megabytes of it over a long game. A small one keeps the peak the
        // game's own and still catches a use of what was freed just before.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=1";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        execl(DROIDMAZE_BINARY_DIR "/droidmaze", "droidmaze", "--data", DROIDMAZE_DATA_DIR, "--headless", "--no-title",
              "--level", levelText.c_str(), "--play", keysPath.c_str(), "--dump-state", dumpPath.c_str(),
              static_cast<char*>(nullptr));
        _exit(121);
    }
    // The peak is read from the game's own memory map: a fork's maximum
    // resident size also counts the test process it was copied from.
    const std::string status = "/proc/" + std::to_string(child) + "/status";
    int code = 0;
    while (waitpid(child, &code, WNOHANG) == 0) {
        std::ifstream in(status);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) result.peakKilobytes = std::strtol(line.c_str() + 6, nullptr, 10);
        usleep(20000);
    }
    result.exitCode = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    std::ifstream dump(dumpPath);
    for (std::string line; std::getline(dump, line); ++result.frames) {
        if (!result.firstBad.empty()) continue;
        const std::string why = Malformed(line, result.frames);
        if (!why.empty()) result.firstBad = why + ": " + line;
    }
    result.output = scenario::ReadFile(outPath);
    return result;
}

}  // namespace soak
