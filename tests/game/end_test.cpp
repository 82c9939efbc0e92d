// Every way the game ends goes through the one teardown: whatever ends it,
// the state dump and the recording are complete, the peer link's block is
// gone and the exit code says how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// A closed room with the player's start in it.
std::string Room() {
    std::vector<std::string> rows(11, std::string(25, '0'));
    for (auto& row : rows) row.front() = row.back() = '5';
    rows.front() = rows.back() = std::string(25, '5');
    rows[5][4] = 'a';
    return scenario::MakeLevel(rows);
}

// A data folder with the build's pictures and sounds and no level files.
std::string DataWithoutLevels(const scenario::TempFolder& folder) {
    const fs::path data = folder.path / "data";
    fs::create_directories(data / "level");
    fs::create_directory_symlink(fs::path(DROIDMAZE_DATA_DIR) / "gfx", data / "gfx");
    fs::create_directory_symlink(fs::path(DROIDMAZE_DATA_DIR) / "sounds", data / "sounds");
    return data.string();
}

// The key lines of a recording, without its comments and notes.
std::string KeyLines(const std::string& text) {
    std::string keys;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text[at] != '#') keys += text.substr(at, end - at);
        at = end;
    }
    return keys;
}

struct Ending {
    const char* name;
    const char* keys;
    bool userLevel;       // the room is there as level 0
    bool noLevels;        // a data folder without level files
    bool unreadableFont;  // the user's copy of the kit's font is far too big to be one
    std::vector<std::string> extra;
    int exitCode;
    std::size_t dumpLines;
    const char* recorded;  // the key script written by --record
    const char* message;   // printed on the way out, or ""
};

TEST(Ending, EveryEndPassesTheTeardownWithItsExitCode) {
    const Ending endings[] = {
        // Frame 0, the pause ended by Up, two frames: the script runs out.
        {"script used up", "1 -\n1 Up\n2 -\n", true, false, false, {}, 0, 3, "1 -\n1 Up\n2 -\n", ""},
        // Escape opens the menu, Right reaches the exit icon, Return picks it.
        {"quit icon",
         "1 -\n1 Esc\n2 -\n1 Right\n2 -\n1 Return\n5 Up\n",
         true,
         false,
         false,
         {},
         0,
         7,
         "1 -\n1 Esc\n2 -\n1 Right\n2 -\n1 Return\n",
         ""},
        // No level file: the message, and the process fails.
        {"missing level",
         "5 -\n",
         false,
         true,
         false,
         {},
         1,
         0,
         "",
         "Can't find cell02.dat file - hit any key to exit\n"},
        // The kit's font cannot be read: its fatal error.
        {"fatal error", "5 -\n", true, false, true, {}, 1, 0, "", "Fatal Error: Read error (FONT) gfx\\little.wfn\n"},
        // A bad option is a usage error; nothing starts.
        {"usage", "5 -\n", true, false, false, {"--level", "100"}, 2, 0, nullptr, "--level must be 0..99"},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        scenario::TempFolder folder;
        if (e.userLevel) scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), Room());
        scenario::WriteFile(folder.path / "keys.txt", e.keys);
        const std::string recording = (folder.path / "rec.txt").string();
        std::vector<std::string> args = {"--headless", "--no-title", "--play", (folder.path / "keys.txt").string(),
                                         "--record",   recording};
        if (e.noLevels) {
            args.push_back("--data");
            args.push_back(DataWithoutLevels(folder));
        }
        if (e.unreadableFont) {
            const fs::path font = folder.path / "user" / "droidmaze" / "gfx" / "little.wfn";
            scenario::WriteFile(font, "");
            fs::resize_file(font, 5u << 20);
        }
        args.insert(args.end(), e.extra.begin(), e.extra.end());
        const std::string block = "/droidmaze-end-" + std::to_string(getpid());
        setenv("DROIDMAZE_PEERLINK_NAME", block.c_str(), 1);
        const scenario::Result result = scenario::RunGame(folder, args);
        unsetenv("DROIDMAZE_PEERLINK_NAME");
        EXPECT_EQ(result.exitCode, e.exitCode) << result.output;
        EXPECT_EQ(result.dump.size(), e.dumpLines) << result.output;
        if (e.recorded != nullptr) {
            const std::string text = scenario::ReadFile(recording);
            EXPECT_EQ(text.rfind("# droidmaze keys v1\n", 0), 0u) << text;
            EXPECT_EQ(KeyLines(text), e.recorded) << text;
        } else EXPECT_FALSE(fs::exists(recording));
        EXPECT_NE(result.output.find(e.message), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists("/dev/shm" + block)) << "the peer link's block was left behind";
    }
}

}  // namespace
