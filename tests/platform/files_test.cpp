// Game files: name mapping, the two folders, whole-file reads, atomic saves.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/kit.h"

namespace {

// A fresh folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override {
        char pattern[] = "/tmp/droidmaze-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::snprintf(DataFolder, sizeof DataFolder, "%s/data", root.c_str());
        std::snprintf(UserFolder, sizeof UserFolder, "%s/user", root.c_str());
    }
    void TearDown() override {
        std::string command = "chmod -R u+w '" + root + "' && rm -rf '" + root + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    void Put(const std::string& path, const std::string& text) {
        std::string folder = path.substr(0, path.rfind('/'));
        std::string command = "mkdir -p '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> Listing(const std::string& folder) {
        std::vector<std::string> names;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }
};

}  // namespace

TEST(GamePath, MapsBackslashesAndRefusesUnsafeNames) {
    struct Case {
        const char* name;
        const char* want;  // nullptr: refused
    } cases[] = {
        {"gfx\\play.pcx", "/d/gfx/play.pcx"},
        {"level\\earth00.dat", "/d/level/earth00.dat"},
        {"gfx/play.pcx", "/d/gfx/play.pcx"},
        {"a..b\\..c", "/d/a..b/..c"},  // dots inside a name climb nowhere
        {"..\\secret", nullptr},
        {"level\\..\\..\\etc\\passwd", nullptr},
        {"level/..", nullptr},
        {"\\etc\\passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        char out[64];
        bool ok = GamePath("/d", c.name, out, sizeof out);
        EXPECT_EQ(ok, c.want != nullptr) << c.name;
        if (ok && c.want) {
            EXPECT_STREQ(out, c.want) << c.name;
        }
    }
    char out[64];
    EXPECT_FALSE(GamePath("", "gfx\\play.pcx", out, sizeof out)) << "no folder";
    EXPECT_TRUE(GamePath("/d/", "x", out, sizeof out));
    EXPECT_STREQ(out, "/d/x");

    // "/d/gfx/play.pcx" is 15 characters: 16 bytes fit, 15 do not.
    EXPECT_TRUE(GamePath("/d", "gfx\\play.pcx", out, 16));
    EXPECT_FALSE(GamePath("/d", "gfx\\play.pcx", out, 15));
    std::string longName(5000, 'x');
    char big[4096];
    EXPECT_FALSE(GamePath("/d", longName.c_str(), big, sizeof big));
}

TEST_F(FilesTest, ReadsLookInTheUserFolderFirst) {
    Put(root + "/data/level/a.dat", "data");
    Put(root + "/data/level/b.dat", "only data");
    Put(root + "/user/level/a.dat", "user");
    uint8_t* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(ReadGameFile("level\\a.dat", &data, &size, 100));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "user");
    delete[] data;
    ASSERT_TRUE(ReadGameFile("level\\b.dat", &data, &size, 100));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "only data");
    delete[] data;

    EXPECT_FALSE(ReadGameFile("level\\b.dat", &data, &size, 8)) << "over the size limit";
    EXPECT_FALSE(ReadGameFile("level\\missing.dat", &data, &size, 100));
    EXPECT_FALSE(ReadGameFile("level", &data, &size, 100)) << "a folder is not a file";
    EXPECT_EQ(OpenGameFile("level\\missing.dat", "rb"), nullptr);
}

TEST_F(FilesTest, LoadPcxReadsTheGameFileAndKeepsThePaletteWhenMissing) {
    // A 1 x 1 picture of index 9 with palette entry i = (4i, 4i, 4i) mod 256.
    std::string file(128, '\0');
    file[0] = 0x0A, file[1] = 5, file[2] = 1, file[3] = 8, file[65] = 1, file[66] = 1;
    file += '\x09';
    file += '\x0C';
    for (int i = 0; i < 256; ++i) file += std::string(3, char(i * 4));
    Put(root + "/data/gfx/dot.pcx", file);

    PaletteEntries palette;
    std::memset(palette, 7, sizeof palette);
    EXPECT_EQ(LoadPcx("gfx\\missing.pcx", palette), nullptr);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(palette[i][0], 7);

    SpriteBlock* block = LoadPcx("gfx\\dot.pcx", palette);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->width, 1);
    EXPECT_EQ(block->height, 1);
    EXPECT_EQ(block->pixels[0], 9);
    EXPECT_EQ(palette[9][1], 9);
    EXPECT_EQ(palette[100][2], (100 * 4 % 256) >> 2);
}

TEST_F(FilesTest, AtomicSaveCreatesAndReplaces) {
    char error[256] = "unset";
    ASSERT_TRUE(WriteGameFileAtomically("level\\edit_00.dat", "first", 5, error, sizeof error)) << error;
    EXPECT_EQ(Get(root + "/user/level/edit_00.dat"), "first");
    ASSERT_TRUE(WriteGameFileAtomically("level\\edit_00.dat", "second save", 11, error, sizeof error)) << error;
    EXPECT_EQ(Get(root + "/user/level/edit_00.dat"), "second save");
    std::vector<std::string> left = Listing(root + "/user/level");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"edit_00.dat", "edit_00.dat.bak"})) << "temporary file left";

    // And the read side finds it before the data folder's copy.
    Put(root + "/data/level/edit_00.dat", "shipped");
    uint8_t* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(ReadGameFile("level\\edit_00.dat", &data, &size, 100));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "second save");
    delete[] data;

    EXPECT_FALSE(WriteGameFileAtomically("..\\escape.dat", "x", 1, error, sizeof error));
    EXPECT_STRNE(error, "");
}

// Every save over an existing file keeps the file it replaces as NAME.bak,
// one generation deep; the first save of a name has nothing to keep.
TEST_F(FilesTest, SavesKeepOneBackup) {
    struct Step {
        const char* text;
        const char* level;   // the level file after the save
        const char* backup;  // NAME.bak after it, nullptr for none
    } steps[] = {
        {"one", "one", nullptr},
        {"two", "two", "one"},
        {"three", "three", "two"},
        {"three", "three", "three"},
    };
    std::string level = root + "/user/level/edit_05.dat";
    char error[256] = "";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        ASSERT_TRUE(
            WriteGameFileAtomically("level\\edit_05.dat", step.text, std::strlen(step.text), error, sizeof error))
            << error;
        EXPECT_EQ(Get(level), step.level);
        struct stat info;
        if (step.backup == nullptr) EXPECT_NE(stat((level + ".bak").c_str(), &info), 0);
        else EXPECT_EQ(Get(level + ".bak"), step.backup);
    }
    // The backup is a file of its own: the next save leaves it as it was
    // until it replaces it in one rename.
    struct stat levelInfo, backupInfo;
    ASSERT_EQ(stat(level.c_str(), &levelInfo), 0);
    ASSERT_EQ(stat((level + ".bak").c_str(), &backupInfo), 0);
    EXPECT_NE(levelInfo.st_ino, backupInfo.st_ino);
    std::vector<std::string> left = Listing(root + "/user/level");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"edit_05.dat", "edit_05.dat.bak"})) << "temporary file left";
}

// A backup that cannot be made fails the save before anything is replaced.
TEST_F(FilesTest, SaveFailsWhenTheBackupCannotBeKept) {
    char error[256] = "";
    ASSERT_TRUE(WriteGameFileAtomically("level\\edit_06.dat", "old", 3, error, sizeof error)) << error;
    // A folder where the backup should go cannot be renamed over.
    std::string level = root + "/user/level/edit_06.dat";
    ASSERT_EQ(mkdir((level + ".bak").c_str(), 0755), 0);
    Put(level + ".bak/keep", "x");
    EXPECT_FALSE(WriteGameFileAtomically("level\\edit_06.dat", "new", 3, error, sizeof error));
    EXPECT_NE(std::string(error).find("backup"), std::string::npos) << error;
    EXPECT_EQ(Get(level), "old");
    std::vector<std::string> left = Listing(root + "/user/level");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"edit_06.dat", "edit_06.dat.bak"})) << "temporary file left";
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
    char error[256] = "";
    ASSERT_TRUE(WriteGameFileAtomically("level\\edit_03.dat", "old level", 9, error, sizeof error)) << error;

    // A file size limit makes the write itself fail, even for root.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    std::string big(1000, 'n');
    bool ok = WriteGameFileAtomically("level\\edit_03.dat", big.data(), big.size(), error, sizeof error);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(ok);
    EXPECT_STRNE(error, "");
    EXPECT_EQ(Get(root + "/user/level/edit_03.dat"), "old level");
    EXPECT_EQ(Listing(root + "/user/level"), std::vector<std::string>{"edit_03.dat"}) << "temporary file left";
}

TEST_F(FilesTest, FailsWhenTheFolderCannotBeMade) {
    Put(root + "/plain", "a file, not a folder");
    std::snprintf(UserFolder, sizeof UserFolder, "%s/plain/droidmaze", root.c_str());
    char error[256] = "";
    EXPECT_FALSE(WriteGameFileAtomically("level\\edit_00.dat", "x", 1, error, sizeof error));
    EXPECT_STRNE(error, "");
    EXPECT_EQ(Get(root + "/plain"), "a file, not a folder");
}

TEST_F(FilesTest, FailsInAReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    char error[256] = "";
    ASSERT_TRUE(WriteGameFileAtomically("level\\edit_01.dat", "old", 3, error, sizeof error)) << error;
    std::string folder = root + "/user/level";
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    EXPECT_FALSE(WriteGameFileAtomically("level\\edit_01.dat", "new", 3, error, sizeof error));
    chmod(folder.c_str(), 0755);
    EXPECT_STRNE(error, "");
    EXPECT_EQ(Get(folder + "/edit_01.dat"), "old");
}

TEST_F(FilesTest, SweepRemovesOnlyStaleTemporaryFiles) {
    std::string folder = root + "/user/level/";
    std::string mine = ".edit_00.dat.tmp-" + std::to_string(getpid()) + "-3";
    Put(folder + mine, "half a save");
    Put(folder + "edit_00.dat", "level");
    Put(folder + ".edit_00.dat.tmp-", "not ours");
    Put(folder + "notes.tmp-1-2", "not hidden, not ours");
    SweepStaleTemporaryFiles();
    std::vector<std::string> left = Listing(folder);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".edit_00.dat.tmp-", "edit_00.dat", "notes.tmp-1-2"}));
}

TEST(Folders, UserFolderFromTheEnvironment) {
    setenv("XDG_DATA_HOME", "/x/share", 1);
    setenv("HOME", "/home/someone", 1);
    InitFolders(nullptr, "/nonexistent-data");
    EXPECT_STREQ(UserFolder, "/x/share/droidmaze");
    setenv("XDG_DATA_HOME", "relative/share", 1);  // relative: ignored
    InitFolders(nullptr, "/nonexistent-data");
    EXPECT_STREQ(UserFolder, "/home/someone/.local/share/droidmaze");
    unsetenv("XDG_DATA_HOME");
    InitFolders(nullptr, "/nonexistent-data");
    EXPECT_STREQ(UserFolder, "/home/someone/.local/share/droidmaze");
    unsetenv("HOME");
    InitFolders(nullptr, "/nonexistent-data");
    EXPECT_STREQ(UserFolder, "");
}

TEST(Folders, DataFolderFromTheOptionOrBesideTheProgram) {
    EXPECT_FALSE(InitFolders(nullptr, "/nonexistent-data"));
    EXPECT_STREQ(DataFolder, "/nonexistent-data");
    EXPECT_TRUE(InitFolders(nullptr, "/tmp"));
    EXPECT_STREQ(DataFolder, "/tmp");
    // The test program sits in the build folder, beside the generated data.
    InitFolders(nullptr, nullptr);
    EXPECT_EQ(std::string(DataFolder), std::string(DROIDMAZE_BINARY_DIR) + "/data");
}

// Where the game finds its data without --data, over the layouts it is
// built and installed in.
TEST_F(FilesTest, DataFolderIsFoundBesideTheProgramThenTheInstallThenXdg) {
    const auto game = [&](const std::string& folder) {
        Put(root + folder + "/gfx/play.pcx", "");
        Put(root + folder + "/level/earth00.dat", "");
    };
    game("/build/data");
    game("/usr/share/droidmaze");
    game("/opt/dm/share/droidmaze");
    game("/prefix/share/droidmaze");
    game("/xdg2/droidmaze");
    Put(root + "/xdg1/droidmaze/gfx/play.pcx", "");  // no levels: not the game's data
    for (const char* program : {"/build", "/usr/bin", "/opt/dm/bin", "/elsewhere/bin"})
        Put(root + program + "/droidmaze", "");
    struct Case {
        const char* exe;       // the program's folder
        const char* install;   // the folder the build meant to install into
        const char* xdg;       // XDG_DATA_DIRS, "R" standing for the root
        const char* expected;  // nullptr: no data found
    } cases[] = {
        {"/build", "/prefix/share/droidmaze", "", "/build/data"},
        {"/usr/bin", "/prefix/share/droidmaze", "", "/usr/share/droidmaze"},
        {"/opt/dm/bin", "/usr/share/droidmaze", "", "/opt/dm/share/droidmaze"},
        {"/elsewhere/bin", "/prefix/share/droidmaze", "R/xdg2", "/prefix/share/droidmaze"},
        {"/elsewhere/bin", "/missing", "R/xdg1:R/xdg2", "/xdg2/droidmaze"},
        {"/elsewhere/bin", "/missing", "relative:R/xdg1::R/xdg2:", "/xdg2/droidmaze"},
        {"/elsewhere/bin", "/missing", "R/xdg1", nullptr},
        {"", "", "R/none", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exe) + " | " + c.install + " | " + c.xdg);
        std::string xdg = c.xdg;
        for (std::size_t at = 0; (at = xdg.find('R', at)) != std::string::npos; at += root.size())
            xdg.replace(at, 1, root);
        const std::string exe = c.exe[0] ? root + c.exe : "";
        const std::string install = c.install[0] ? root + c.install : "";
        char out[4096] = "unset";
        const bool found = ResolveDataFolder(exe.c_str(), install.c_str(), xdg.c_str(), out, sizeof out);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << out;
            continue;
        }
        EXPECT_TRUE(found);
        char expected[PATH_MAX];
        ASSERT_NE(realpath((root + c.expected).c_str(), expected), nullptr);
        EXPECT_STREQ(out, expected);
    }
}

TEST_F(FilesTest, StartUpSweepsTheUserLevelFolder) {
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    std::string stale = root + "/droidmaze/level/.edit_09.dat.tmp-" + std::to_string(getpid()) + "-1";
    Put(stale, "half a save");
    Put(root + "/data/gfx/x", "");
    EXPECT_TRUE(InitFolders(nullptr, (root + "/data").c_str()));
    EXPECT_EQ(std::string(UserFolder), root + "/droidmaze");
    EXPECT_EQ(Listing(root + "/droidmaze/level"), std::vector<std::string>{});
    unsetenv("XDG_DATA_HOME");
}

// Something that is not a plain file where a game file should be (here a
// FIFO nobody writes to) is skipped at once: the read goes on to the data
// folder instead of waiting in the open for a writer that never comes.
TEST_F(FilesTest, AFifoInPlaceOfAFileIsSkippedWithoutWaiting) {
    Put(root + "/data/level/a.dat", "data");
    Put(root + "/user/level/keep", "");
    std::string fifo = root + "/user/level/a.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Should the open wait after all, a writer comes by after 1.5 seconds so
    // that the test ends and reports the wait.
    std::thread rescuer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    });
    auto start = std::chrono::steady_clock::now();
    uint8_t* data = nullptr;
    std::size_t size = 0;
    bool read = ReadGameFile("level\\a.dat", &data, &size, 100);
    auto waited = std::chrono::steady_clock::now() - start;
    rescuer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "data");
    delete[] data;
    EXPECT_LT(waited, std::chrono::milliseconds(1000)) << "the open waited for a writer";
}

// A writer's number that no process id can have (here one that would read
// as -1, "every process", if cut down to a process id) marks a stale file,
// not a save in progress; a live writer's file stays.
TEST_F(FilesTest, SweepTreatsImpossibleWritersAsGone) {
    std::string folder = root + "/user/level/";
    Put(folder + ".edit_01.dat.tmp-4294967295-1", "half a save");
    Put(folder + ".edit_02.dat.tmp-99999999999999999999999-1", "half a save");
    pid_t parent = getppid();
    std::string live = ".edit_03.dat.tmp-" + std::to_string(parent) + "-1";
    Put(folder + live, "another game saving now");
    SweepStaleTemporaryFiles();
    EXPECT_EQ(Listing(folder), std::vector<std::string>{live});
}
