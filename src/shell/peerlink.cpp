// The peer link lives in POSIX shared memory. It is made exclusively with mode
// 0600, so only the same user's processes share it, and an existing block is
// used only when it is this user's, closed to others and of the right size.
// Every live user holds a shared lock on it; whoever finds it can take the
// lock exclusively knows nobody else is there: a block left by a crashed game
// is then wiped and reused, and the last user to leave removes the name.
#include "shell/peerlink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "actors/actors.h"
#include "world/play.h"

namespace {

uint8_t* Block;  // null without a link
int BlockFile = -1;
char BlockName[256];

uint32_t* Word(int offset) { return reinterpret_cast<uint32_t*>(Block + offset); }

// Records are stored as one aligned 32-bit write, so a reader never sees half
// of an old and half of a new record.
void StoreRecord(int offset, uint32_t word) { __atomic_store_n(Word(offset), word, __ATOMIC_RELEASE); }

bool OursAndClosed(const struct stat& info) { return info.st_uid == getuid() && (info.st_mode & 077) == 0; }

bool SafelyOurs(int file) {
    struct stat info;
    return fstat(file, &info) == 0 && OursAndClosed(info) && info.st_size == PeerLinkSize;
}

// A game killed between making the block and sizing it leaves it empty. Its
// creator held the shared lock before sizing, so an empty block that can be
// locked exclusively has nobody behind it and is sized here.
void SizeAbandonedBlock(int file) {
    struct stat info;
    if (fstat(file, &info) != 0 || !OursAndClosed(info) || info.st_size != 0) return;
    if (flock(file, LOCK_EX | LOCK_NB) != 0) return;
    if (ftruncate(file, PeerLinkSize) != 0) {
        flock(file, LOCK_UN);
        return;
    }
    flock(file, LOCK_UN);
}

void CloseFile() {
    if (BlockFile >= 0) close(BlockFile);
    BlockFile = -1;
}

}  // namespace

bool OpenPeerLink(const char* name) {
    if (Block) return true;
    if (std::strlen(name) >= sizeof BlockName) return false;
    bool created = true;
    int file = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (file >= 0) {
        flock(file, LOCK_SH);
        if (ftruncate(file, PeerLinkSize) != 0) {
            shm_unlink(name);
            close(file);
            return false;
        }
    } else {
        created = false;
        file = shm_open(name, O_RDWR, 0);
        if (file < 0) return false;
        // A creator may still be sizing the block: give it a moment.
        for (int attempt = 0; attempt < 50 && !SafelyOurs(file); ++attempt) usleep(1000);
        if (!SafelyOurs(file)) SizeAbandonedBlock(file);
    }
    if (!SafelyOurs(file)) {
        close(file);
        return false;
    }
    void* view = mmap(nullptr, PeerLinkSize, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (view == MAP_FAILED) {
        close(file);
        return false;
    }
    Block = static_cast<uint8_t*>(view);
    BlockFile = file;
    std::strcpy(BlockName, name);
    if (!created) {
        if (flock(file, LOCK_EX | LOCK_NB) == 0) std::memset(Block, 0, PeerLinkSize);  // nobody alive: stale
        flock(file, LOCK_SH);
    }
    __atomic_add_fetch(reinterpret_cast<int32_t*>(Word(PeerRefCountOffset)), 1, __ATOMIC_ACQ_REL);
    return true;
}

bool OpenGamePeerLink() {
    const char* name = std::getenv("DROIDMAZE_PEERLINK_NAME");
    return OpenPeerLink(name && name[0] == '/' ? name : PeerLinkName);
}

bool PeerLinkActive() { return Block != nullptr; }

const uint8_t* PeerLinkBlock() { return Block; }

void PeerLinkLevelStart() {
    if (!Block) return;
    // Only the first two bytes change: 0x00 and the character '0'.
    const uint32_t old = __atomic_load_n(Word(PlayerRecordOffset), __ATOMIC_ACQUIRE);
    StoreRecord(PlayerRecordOffset, (old & 0xFFFF0000u) | 0x3000u);
    const ActorPart& partner = Play.ActorTable[1].lower;
    StoreRecord(PartnerRecordOffset,
                PackedActorWord(partner.x, partner.y, partner.angle, partner.state, partner.laser));
}

void PeerLinkPublishPlayer() {
    if (!Block) return;
    const ActorPart& player = Play.ActorTable[0].lower;
    StoreRecord(PlayerRecordOffset, PackedActorWord(player.x, player.y, player.angle, player.state, player.laser));
}

void ReleasePeerLink() {
    if (!Block) return;
    __atomic_sub_fetch(reinterpret_cast<int32_t*>(Word(PeerRefCountOffset)), 1, __ATOMIC_ACQ_REL);
    munmap(Block, PeerLinkSize);
    Block = nullptr;
    if (flock(BlockFile, LOCK_EX | LOCK_NB) == 0) shm_unlink(BlockName);  // we were the last
    CloseFile();
}
