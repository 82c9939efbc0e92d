// The peer link: packed records, the shared block, and another process
// following a game through it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "actors/actors.h"
#include "shell/peerlink.h"
#include "support/scenario.h"
#include "world/play.h"

namespace {

using Bytes = std::array<int, 4>;

Bytes Pack(int x, int y, int angle, int state, int laser) {
    uint8_t record[4];
    PackActorRecord(x, y, angle, state, laser, record);
    return {record[0], record[1], record[2], record[3]};
}

TEST(PeerRecord, PacksFieldsIntoFourBytes) {
    EXPECT_EQ(Pack(1000, 500, 300, 1, 0), (Bytes{0x63, 0xE8, 0xB1, 0xF4}));
    EXPECT_EQ(Pack(0, 0, 0, 0, 1), (Bytes{0x80, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Pack(2047, 1023, 359, 2, 2), (Bytes{0x07 | (5 << 3) | 0xC0, 0xFF, 0x03 | (39 << 2), 0xFF}));
}

TEST(PeerRecord, OutOfRangeValuesSpillIntoNeighbouringBits) {
    // x 2048: x >> 8 is 8, which lands on the angle's lowest bit.
    EXPECT_EQ(Pack(2048, 0, 0, 0, 0), (Bytes{0x08, 0x00, 0x00, 0x00}));
    // A robot's start y of -7: the high bits of y >> 8 fill byte 2 completely.
    EXPECT_EQ(Pack(8, -7, 45, 0, 0), (Bytes{0x00, 0x08, 0xFF, 0xF9}));
    // A negative x spills into every bit of byte 0.
    EXPECT_EQ(Pack(-12, 10, 0, 0, 0), (Bytes{0xFF, 0xF4, 0x00, 0x0A}));
}

TEST(PeerRecord, UnpackGivesInRangeFieldsBack) {
    const UnpackedActor cases[] = {
        {0, 0, 0, 0, 0}, {1000, 500, 300, 1, 0}, {2047, 1023, 359, 1, 1}, {288, 223, 45, 0, 1}};
    for (const UnpackedActor& c : cases) {
        uint8_t record[4];
        PackActorRecord(c.x, c.y, c.angle, c.state, c.laser, record);
        const UnpackedActor back = UnpackActorRecord(record);
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
        EXPECT_EQ(back.angle, c.angle);
        EXPECT_EQ(back.state, c.state);
        EXPECT_EQ(back.laser, c.laser);
    }
}

std::string UniqueName() { return "/droidmaze-test-" + std::to_string(getpid()); }

// Nothing opens the link at load time: once a program's statics are built
// (this test program's, as every tool's), no shared memory is mapped or open.
TEST(PeerLink, NothingOpensTheLinkAtLoadTime) {
    EXPECT_FALSE(PeerLinkActive());
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) EXPECT_EQ(line.find("/dev/shm/"), std::string::npos) << line;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        EXPECT_NE(target.rfind("/dev/shm/", 0), 0u) << target;
    }
}

// A tool run from start to end leaves no block behind under the game's name.
TEST(PeerLink, TheAssetToolLeavesNoBlock) {
    const std::string name = UniqueName() + "-tool";
    setenv("DROIDMAZE_PEERLINK_NAME", name.c_str(), 1);
    const int status = std::system("'" DROIDMAZE_BINARY_DIR "/droidmaze-assets' --help > /dev/null 2>&1");
    unsetenv("DROIDMAZE_PEERLINK_NAME");
    EXPECT_TRUE(WIFEXITED(status));  // its usage, without --out
    EXPECT_FALSE(std::filesystem::exists("/dev/shm" + name));
}

int RefCount() { return *reinterpret_cast<const int32_t*>(PeerLinkBlock() + PeerRefCountOffset); }

TEST(PeerLink, LevelStartAndPlayFramesWriteTheRecords) {
    const std::string name = UniqueName();
    ASSERT_TRUE(OpenPeerLink(name.c_str()));
    EXPECT_EQ(RefCount(), 1);

    Play.ActorTable[1].lower = {};
    Play.ActorTable[1].lower.x = 1000;
    Play.ActorTable[1].lower.y = 500;
    Play.ActorTable[1].lower.angle = 300;
    Play.ActorTable[1].lower.state = 1;
    Play.ActorTable[0].lower.x = 250;
    Play.ActorTable[0].lower.y = 300;
    Play.ActorTable[0].lower.angle = 45;
    PeerLinkPublishPlayer();
    PeerLinkLevelStart();
    const uint8_t* block = PeerLinkBlock();
    EXPECT_EQ(block[PlayerRecordOffset], 0x00);
    EXPECT_EQ(block[PlayerRecordOffset + 1], 0x30);
    EXPECT_EQ(block[PlayerRecordOffset + 3], 300 & 0xFF);  // untouched by the level start
    EXPECT_EQ((Bytes{block[8], block[9], block[10], block[11]}), (Bytes{0x63, 0xE8, 0xB1, 0xF4}));

    ReleasePeerLink();
    EXPECT_FALSE(PeerLinkActive());
    EXPECT_LT(shm_open(name.c_str(), O_RDONLY, 0), 0) << "the last user removes the block";
}

TEST(PeerLink, RefusesABlockOpenToOthers) {
    ReleasePeerLink();
    const std::string name = UniqueName() + "-open";
    const int file = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(file, 0);
    fchmod(file, 0666);
    ASSERT_EQ(ftruncate(file, PeerLinkSize), 0);
    EXPECT_FALSE(OpenPeerLink(name.c_str()));
    EXPECT_FALSE(PeerLinkActive());
    PeerLinkPublishPlayer();  // without a link nothing is written, nothing breaks
    close(file);
    shm_unlink(name.c_str());
}

TEST(PeerLink, AStaleBlockIsWipedAndReused) {
    ReleasePeerLink();
    const std::string name = UniqueName() + "-stale";
    const int file = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, PeerLinkSize), 0);
    auto* view = static_cast<int32_t*>(mmap(nullptr, PeerLinkSize, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0));
    view[0] = 3;  // three users that crashed long ago
    view[1] = 0x12345678;
    ASSERT_TRUE(OpenPeerLink(name.c_str()));
    EXPECT_EQ(view[0], 1);
    EXPECT_EQ(view[1], 0);
    ReleasePeerLink();
    munmap(view, PeerLinkSize);
    close(file);
}

// A game killed between making the block and sizing it leaves an empty block
// of this user: nobody holds it, so the next game sizes it and uses it. A block
// of another size is some other program's and is left alone.
TEST(PeerLink, AnEmptyBlockLeftBehindIsSizedAndReused) {
    ReleasePeerLink();
    const std::string name = UniqueName() + "-empty";
    int file = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    ASSERT_TRUE(OpenPeerLink(name.c_str()));
    EXPECT_EQ(RefCount(), 1);
    struct stat info;
    ASSERT_EQ(fstat(file, &info), 0);
    EXPECT_EQ(info.st_size, PeerLinkSize);
    ReleasePeerLink();
    close(file);

    const std::string other = UniqueName() + "-other";
    file = shm_open(other.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, 4096), 0);
    EXPECT_FALSE(OpenPeerLink(other.c_str()));
    ASSERT_EQ(fstat(file, &info), 0);
    EXPECT_EQ(info.st_size, 4096);
    close(file);
    shm_unlink(other.c_str());
}

// The reader run once with --once, its exit code and everything it printed.
struct ReaderRun {
    int exitCode;
    std::string output;
};

ReaderRun RunReaderOnce(const std::string& name) {
    scenario::TempFolder folder;
    const std::string out = (folder.path / "reader.txt").string();
    const std::string command =
        "'" DROIDMAZE_BINARY_DIR "/droidmaze-peer' --once --name '" + name + "' > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), scenario::ReadFile(out)};
}

// Without a live game the reader says so and fails, also when a killed game
// left its block behind with a count that never went back to 0; the block it
// looked at is left exactly as it was.
TEST(PeerReader, ExitsWithAMessageWhenNoGameRuns) {
    ReleasePeerLink();
    const std::string missing = UniqueName() + "-none";
    ReaderRun run = RunReaderOnce(missing);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("no game is running"), std::string::npos) << run.output;

    const std::string stale = UniqueName() + "-left";
    const int file = shm_open(stale.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, PeerLinkSize), 0);
    auto* view = static_cast<int32_t*>(mmap(nullptr, PeerLinkSize, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0));
    view[0] = 1;  // a game that was killed mid-play
    view[1] = 0x12345678;
    run = RunReaderOnce(stale);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("no game is running"), std::string::npos) << run.output;
    EXPECT_EQ(view[0], 1);
    EXPECT_EQ(view[1], 0x12345678);
    munmap(view, PeerLinkSize);
    close(file);
    shm_unlink(stale.c_str());

    // A game that holds the block is seen at once.
    const std::string live = UniqueName() + "-live";
    ASSERT_TRUE(OpenPeerLink(live.c_str()));
    run = RunReaderOnce(live);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.rfind("refs 1 player x 0 y 0", 0), 0u) << run.output;
    ReleasePeerLink();
}

// A real game run while this process holds the block too, followed by the
// reader in a third process.
TEST(PeerLink, AnotherProcessFollowsTheGame) {
    ReleasePeerLink();
    const std::string name = UniqueName() + "-game";
    ASSERT_TRUE(OpenPeerLink(name.c_str()));
    setenv("DROIDMAZE_PEERLINK_NAME", name.c_str(), 1);

    scenario::TempFolder folder;
    const std::string readerOutput = (folder.path / "reader.txt").string();
    const pid_t reader = fork();
    if (reader == 0) {
        const std::string binary = DROIDMAZE_BINARY_DIR "/droidmaze-peer";
        freopen(readerOutput.c_str(), "w", stdout);
        execl(binary.c_str(), binary.c_str(), "--name", name.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    const std::string level = scenario::MakeLevel({"a0000000"});
    const scenario::Result run = scenario::Play(level, "400 Right\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    usleep(100000);
    kill(reader, SIGTERM);
    waitpid(reader, nullptr, 0);
    unsetenv("DROIDMAZE_PEERLINK_NAME");

    const std::string seen = scenario::ReadFile(readerOutput);
    EXPECT_NE(seen.find("refs 1 "), std::string::npos) << seen;
    EXPECT_NE(seen.find("refs 2 "), std::string::npos) << seen;
    // The player starts at column 16 (lower x 308) and walks east 2 pixels a
    // frame; the reader, polling, sees some of the positions on the way.
    std::set<long> xs;
    for (std::size_t at = seen.find("player x "); at != std::string::npos; at = seen.find("player x ", at + 1))
        xs.insert(std::strtol(seen.c_str() + at + 9, nullptr, 10));
    xs.erase(0);
    xs.erase(0x30);  // the level start's bytes 0x00 0x30 read as x 48
    EXPECT_GE(xs.size(), 2u) << seen;
    for (long x : xs) EXPECT_TRUE(x >= 308 && x <= 308 + 2 * 400 && x % 2 == 0) << x;
    EXPECT_EQ(RefCount(), 1) << "the game counted itself out";
    ReleasePeerLink();
}

}  // namespace
