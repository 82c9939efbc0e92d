// The data folder and the user folder under abuse: missing, broken and
// oversized pictures, sounds and fonts, level files that are not files, and
// user folders where nothing can be saved. Every case is a whole headless
// game that walks through the transporter of level 0, opens the editor on
// level 1 and saves it; it either plays on as the files allow or ends with
// the missing-level message and exit code 1, and never crashes or hangs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

constexpr char MissingLevelMessage[] = "Can't find cell02.dat file - hit any key to exit";

// Level 0: one step east reaches the transporter. Level 1: a closed room.
const std::vector<std::string> Level0 = {"55555", "5a!05", "55555"};
const std::vector<std::string> Level1 = {"5555555", "50a0005", "5555555"};

enum class Outcome {
    ReachesLevel1,  // through the transporter; the editor's save of level 1 is written
    SaveRefused,    // as above, but the save reports and the old file stays
    PlaysFloor,     // the level file holds no level: an empty floor is played to the end
    MissingLevel,   // the missing-level message and exit code 1
};

enum class RunAs { Owner, Nobody, SmallFiles };

struct Folders {
    fs::path data;  // the game's data folder (gfx, sounds, level)
    fs::path user;  // XDG_DATA_HOME
    fs::path userLevels() const { return user / "droidmaze" / "level"; }
};

// The frames of every case: frame 0 steps into the transporter and level
// 0's pause takes the next entry; frames 1..16 warp; level 1 starts at frame
// 17 and its pause takes one entry; the menu opens (18), the settings switch
// to the editor's world and open the editor (24), and Escape saves (26):
// 29 frames in all.
std::string Keys() {
    std::vector<std::string> keys = {"Right", "Right"};
    for (int i = 0; i < 16; ++i) keys.push_back("-");
    for (const char* k :
         {"Right", "Right", "Esc", "Left", "Return", "Down", "-", "Down", "Right", "-", "Esc", "-", "-"})
        keys.push_back(k);
    std::string text = "# droidmaze keys v1\n";
    for (const std::string& k : keys) text += "1 " + k + "\n";
    return text;
}

// The picture of a big square of one colour at the given side, with the
// palette of an existing picture.
std::string SquarePicture(int side, const std::string& paletteFrom) {
    std::string bytes(128, '\0');
    bytes[0] = 0x0A;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    auto word = [&](int at, int value) {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>(value >> 8);
    };
    word(8, side - 1);
    word(10, side - 1);
    bytes[65] = 1;
    word(66, side);
    word(68, 1);
    std::string line;
    for (int left = side; left > 0; left -= 63) {
        line += static_cast<char>(0xC0 | (left < 63 ? left : 63));
        line += static_cast<char>(7);
    }
    for (int row = 0; row < side; ++row) bytes += line;
    return bytes + paletteFrom.substr(paletteFrom.size() - 769);
}

// Replaces a linked folder of the data folder by a copy that can be changed.
void OwnCopy(const Folders& f, const char* folder) {
    fs::remove(f.data / folder);
    fs::copy(fs::path(DROIDMAZE_DATA_DIR) / folder, f.data / folder, fs::copy_options::recursive);
}

// Every file of a folder cut at a random point, or with a few bytes flipped.
void Damage(const Folders& f, const char* folder, bool cut) {
    OwnCopy(f, folder);
    std::mt19937 random(cut ? 11 : 12);
    for (const auto& entry : fs::directory_iterator(f.data / folder)) {
        std::string bytes = scenario::ReadFile(entry.path());
        if (bytes.empty()) continue;
        if (cut) {
            bytes.resize(random() % bytes.size());
        } else {
            for (int i = 0; i < 4; ++i) bytes[random() % bytes.size()] ^= static_cast<char>(1 << (random() % 8));
        }
        scenario::WriteFile(entry.path(), bytes);
    }
}

void ReplacePictures(const Folders& f, int side) {
    OwnCopy(f, "gfx");
    for (const char* name : {"screen.pcx", "wl0.pcx", "gblp.pcx"}) {
        const fs::path path = f.data / "gfx" / name;
        scenario::WriteFile(path, SquarePicture(side, scenario::ReadFile(path)));
    }
}

fs::path Level0File(const Folders& f) { return f.data / "level" / "earth00.dat"; }

struct Case {
    const char* what;
    void (*prepare)(const Folders&);
    Outcome outcome;
    RunAs runAs = RunAs::Owner;
};

const Case Cases[] = {
    {"the data folder as made", [](const Folders&) {}, Outcome::ReachesLevel1},
    {"every picture missing",
     [](const Folders& f) {
         fs::remove(f.data / "gfx");
         fs::create_directory(f.data / "gfx");
     },
     Outcome::ReachesLevel1},
    {"every sound missing", [](const Folders& f) { fs::remove(f.data / "sounds"); }, Outcome::ReachesLevel1},
    {"both fonts missing",
     [](const Folders& f) {
         OwnCopy(f, "gfx");
         fs::remove(f.data / "gfx" / "medium.wfn");
         fs::remove(f.data / "gfx" / "little.wfn");
     },
     Outcome::ReachesLevel1},
    {"every picture, font and sound cut short",
     [](const Folders& f) {
         Damage(f, "gfx", true);
         Damage(f, "sounds", true);
     },
     Outcome::ReachesLevel1},
    {"every picture, font and sound with bytes flipped",
     [](const Folders& f) {
         Damage(f, "gfx", false);
         Damage(f, "sounds", false);
     },
     Outcome::ReachesLevel1},
    {"pictures of 4096 x 4096", [](const Folders& f) { ReplacePictures(f, 4096); }, Outcome::ReachesLevel1},
    {"pictures of 4097 x 4097", [](const Folders& f) { ReplacePictures(f, 4097); }, Outcome::ReachesLevel1},
    {"a level file that is a folder",
     [](const Folders& f) {
         fs::remove(Level0File(f));
         fs::create_directory(Level0File(f));
     },
     Outcome::MissingLevel},
    {"a level file nobody may read", [](const Folders& f) { chmod(Level0File(f).c_str(), 0); }, Outcome::MissingLevel,
     RunAs::Nobody},
    {"a level file that is a FIFO",
     [](const Folders& f) {
         fs::remove(Level0File(f));
         mkfifo(Level0File(f).c_str(), 0644);
     },
     Outcome::MissingLevel},
    {"a level file that is a symlink loop",
     [](const Folders& f) {
         fs::remove(Level0File(f));
         fs::create_symlink("earth00.dat", Level0File(f));
     },
     Outcome::MissingLevel},
    {"an empty level file", [](const Folders& f) { scenario::WriteFile(Level0File(f), ""); }, Outcome::PlaysFloor},
    {"a level file of NUL bytes", [](const Folders& f) { scenario::WriteFile(Level0File(f), std::string(2640, '\0')); },
     Outcome::PlaysFloor},
    // The reader takes what 40 rows can use, so the level at its start plays.
    {"a level file 100 MB long", [](const Folders& f) { fs::resize_file(Level0File(f), 100u << 20); },
     Outcome::ReachesLevel1},
    {"a user folder that is a file",
     [](const Folders& f) {
         fs::remove_all(f.user / "droidmaze");
         scenario::WriteFile(f.user / "droidmaze", "not a folder");
     },
     Outcome::SaveRefused},
    {"a user folder nobody may write", [](const Folders& f) { chmod(f.userLevels().c_str(), 0555); },
     Outcome::SaveRefused, RunAs::Nobody},
    {"a user folder on a full disk", [](const Folders&) {}, Outcome::SaveRefused, RunAs::SmallFiles},
};

struct GameRun {
    int exitCode = -1;
    bool hung = false;
    std::string output;
    std::vector<std::string> dump;
};

// Runs the game with its dump on a pipe, so that a limit on file sizes
// leaves the dump whole; a run that writes nothing for a minute has hung.
GameRun RunGame(const fs::path& folder, const Folders& f, RunAs runAs) {
    GameRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    const std::string binary = DROIDMAZE_BINARY_DIR "/droidmaze";
    const std::string keys = (folder / "keys.txt").string();
    const std::string output = (folder / "output.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (dup2(pipeEnds[1], 3) < 0) _exit(120);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(121);
        const int none = open("/dev/null", O_RDONLY);
        if (none < 0 || dup2(none, 0) < 0) _exit(122);
        setenv("XDG_DATA_HOME", f.user.c_str(), 1);
        if (runAs == RunAs::Nobody && geteuid() == 0) {
            // Root reads and writes whatever the modes say. The dump's pipe
            // is reopened through /dev/fd, so nobody must be let in.
            if (fchmod(3, 0666) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(123);
        }
        if (runAs == RunAs::SmallFiles) {
            // A disk with room for no more than a kilobyte in any one file.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {1000, 1000};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execl(binary.c_str(), binary.c_str(), "--data", f.data.c_str(), "--headless", "--no-title", "--play",
              keys.c_str(), "--dump-state", "/dev/fd/3", static_cast<char*>(nullptr));
        _exit(124);
    }
    close(pipeEnds[1]);
    std::string text;
    for (;;) {
        pollfd wait = {pipeEnds[0], POLLIN, 0};
        if (poll(&wait, 1, 60000) <= 0) {
            run.hung = true;
            kill(child, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        run.dump.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    run.output = scenario::ReadFile(output);
    return run;
}

TEST(DataFolderAbuse, EveryCasePlaysOnOrEndsWithTheMissingLevelMessage) {
    const std::string oldEdit = scenario::MakeLevel({"555", "5a5", "555"});
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        scenario::TempFolder folder;
        Folders f{folder.path / "data", folder.path / "user"};
        fs::create_directories(f.data / "level");
        for (const char* linked : {"gfx", "sounds"})
            fs::create_directory_symlink(fs::path(DROIDMAZE_DATA_DIR) / linked, f.data / linked);
        scenario::WriteFile(Level0File(f), scenario::MakeLevel(Level0));
        scenario::WriteFile(f.data / "level" / "earth01.dat", scenario::MakeLevel(Level1));
        scenario::WriteFile(f.data / "level" / "edit_01.dat", scenario::MakeLevel(Level1));
        // Where level 0 holds no level, the keys open the editor on it.
        scenario::WriteFile(f.data / "level" / "edit_00.dat", scenario::MakeLevel(Level1));
        scenario::WriteFile(f.userLevels() / "edit_01.dat", oldEdit);
        scenario::WriteFile(folder.path / "keys.txt", Keys());
        if (c.runAs == RunAs::Nobody) {
            // The game runs as nobody: it must reach its folders and the dump.
            for (const auto& entry : fs::recursive_directory_iterator(folder.path))
                if (entry.is_directory() && !entry.is_symlink()) chmod(entry.path().c_str(), 0777);
            chmod(folder.path.c_str(), 0777);
            chmod((folder.path / "keys.txt").c_str(), 0644);
        }
        c.prepare(f);

        const GameRun run = RunGame(folder.path, f, c.runAs);
        ASSERT_FALSE(run.hung) << run.output;
        for (const std::string& line : run.dump) {
            ASSERT_TRUE(line.size() > 2 && line.front() == '{' && line.back() == '}') << line;
        }
        const std::string edit = scenario::ReadFile(f.userLevels() / "edit_01.dat");
        switch (c.outcome) {
            case Outcome::MissingLevel:
                EXPECT_EQ(run.exitCode, 1) << run.output;
                EXPECT_NE(run.output.find(MissingLevelMessage), std::string::npos) << run.output;
                EXPECT_TRUE(run.dump.empty());
                break;
            case Outcome::PlaysFloor:
                EXPECT_EQ(run.exitCode, 0) << run.output;
                ASSERT_FALSE(run.dump.empty());
                EXPECT_EQ(scenario::Int(run.dump.back(), "level"), 0);
                EXPECT_EQ(scenario::Int(run.dump.back(), "exit"), 0);
                break;
            case Outcome::ReachesLevel1:
            case Outcome::SaveRefused:
                EXPECT_EQ(run.exitCode, 0) << run.output;
                ASSERT_EQ(run.dump.size(), 29u) << run.output;
                EXPECT_EQ(scenario::Int(run.dump[16], "exit"), 3);
                EXPECT_EQ(scenario::Int(run.dump[17], "level"), 1);
                EXPECT_EQ(scenario::Int(run.dump[24], "edit"), 1);
                EXPECT_EQ(scenario::Int(run.dump.back(), "edit"), 0);
                if (c.outcome == Outcome::ReachesLevel1) {
                    EXPECT_EQ(edit.size(), 40u * 66u) << "the editor's save of level 1";
                    EXPECT_EQ(run.output.find("could not save"), std::string::npos) << run.output;
                } else {
                    EXPECT_NE(run.output.find("could not save level\\edit_01.dat"), std::string::npos) << run.output;
                    if (fs::is_directory(f.userLevels())) {
                        EXPECT_EQ(edit, oldEdit) << "the old file stays";
                    }
                }
                break;
        }
        chmod(f.userLevels().c_str(), 0755);
    }
}

}  // namespace
