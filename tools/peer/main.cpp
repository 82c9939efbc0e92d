// droidmaze-peer: follows a running game through its peer link. It only
// reads the block: a line whenever the reference count or a record changes.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/peerlink.h"

namespace {

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: droidmaze-peer [--wait] [--once] [--name /NAME]\n"
                 "  --wait   wait for a game to start instead of failing at once\n"
                 "  --once   print the current values and exit\n"
                 "  --name   the shared-memory name (default %s)\n",
                 PeerLinkName);
}

// Opens the block read-only; only a block of this user, closed to others and
// of the game's size is read. The file stays open for the liveness test.
const uint8_t* OpenBlock(const char* name, int* file) {
    *file = shm_open(name, O_RDONLY, 0);
    if (*file < 0) return nullptr;
    struct stat info;
    const bool ours = fstat(*file, &info) == 0 && info.st_uid == getuid() && (info.st_mode & 077) == 0 &&
                      info.st_size == PeerLinkSize;
    void* view = ours ? mmap(nullptr, PeerLinkSize, PROT_READ, MAP_SHARED, *file, 0) : MAP_FAILED;
    if (view == MAP_FAILED) {
        close(*file);
        *file = -1;
        return nullptr;
    }
    return static_cast<const uint8_t*>(view);
}

// Every running game holds a shared lock on the block, so a block that can be
// locked exclusively is one a crashed game left behind: nobody is playing,
// whatever its count says. The lock is let go at once.
bool GameAlive(int file) {
    if (flock(file, LOCK_EX | LOCK_NB) != 0) return true;
    flock(file, LOCK_UN);
    return false;
}

void CloseBlock(const uint8_t*& block, int& file) {
    if (block) munmap(const_cast<uint8_t*>(block), PeerLinkSize);
    if (file >= 0) close(file);
    block = nullptr;
    file = -1;
}

void PrintRecord(const char* label, uint32_t word) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    const UnpackedActor actor = UnpackActorRecord(bytes);
    std::printf(" %s x %d y %d angle %d state %d laser %d", label, actor.x, actor.y, actor.angle, actor.state,
                actor.laser);
}

}  // namespace

int main(int argc, char** argv) {
    bool wait = false;
    bool once = false;
    const char* name = PeerLinkName;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wait") == 0) {
            wait = true;
        } else if (std::strcmp(argv[i], "--once") == 0) {
            once = true;
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc && argv[i + 1][0] == '/') {
            name = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "droidmaze-peer: unknown option '%s'\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }

    int file = -1;
    const uint8_t* block = nullptr;
    for (;;) {
        block = OpenBlock(name, &file);
        if (block && !GameAlive(file)) CloseBlock(block, file);
        if (block || !wait) break;
        usleep(20000);
    }
    if (!block) {
        std::fprintf(stderr, "droidmaze-peer: no game is running (no live peer link %s of this user)\n", name);
        return 1;
    }

    const auto* words = reinterpret_cast<const uint32_t*>(block);
    uint32_t last[3] = {0, 0, 0};
    bool first = true;
    unsigned polls = 0;
    for (;;) {
        uint32_t now[3];
        for (int i = 0; i < 3; ++i) now[i] = __atomic_load_n(words + i, __ATOMIC_ACQUIRE);
        if (first || std::memcmp(now, last, sizeof now) != 0) {
            std::printf("refs %d", static_cast<int32_t>(now[0]));
            PrintRecord("player", now[1]);
            PrintRecord("partner", now[2]);
            std::printf("\n");
            std::fflush(stdout);
            std::memcpy(last, now, sizeof now);
            first = false;
        }
        if (once) return 0;
        // The game is gone once nobody counts themselves in any more.
        if (static_cast<int32_t>(now[0]) <= 0) return 0;
        // A game that was killed never counts itself out: look for it now and then.
        if (++polls % 200 == 0 && !GameAlive(file)) return 0;
        usleep(5000);
    }
}
