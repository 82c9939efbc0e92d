// The shared-memory peer link: the player's packed position, published every
// play frame for another process of the same user. The game creates or opens
// the block as the first step of its start-up and the teardown releases it;
// nothing opens it at load time, so tools and tests never touch it.
#pragma once
#include <cstdint>

constexpr int PeerLinkSize = 10004;
constexpr const char* PeerLinkName = "/CVorGMemShared";
// Offsets in the block.
constexpr int PeerRefCountOffset = 0;
constexpr int PlayerRecordOffset = 4;
constexpr int PartnerRecordOffset = 8;

// Writes the four packed bytes of an actor record, byte 0 first.
void PackActorRecord(int32_t x, int32_t y, int32_t angle, int32_t state, int32_t laser, uint8_t record[4]);
// The packed record as one 32-bit value (byte 0 lowest), for one aligned store.
uint32_t PackedActorWord(int32_t x, int32_t y, int32_t angle, int32_t state, int32_t laser);

struct UnpackedActor {
    int32_t x, y, angle, state, laser;
};
UnpackedActor UnpackActorRecord(const uint8_t record[4]);

// Opens (or creates) the block of that name and counts this process in.
// False, and no link, when it cannot be made or is not safely ours.
bool OpenPeerLink(const char* name);
// The game's link: the block named by DROIDMAZE_PEERLINK_NAME when that
// starts with '/', else PeerLinkName.
bool OpenGamePeerLink();
bool PeerLinkActive();
// The mapped block, or nullptr without a link.
const uint8_t* PeerLinkBlock();
// Level start: PlayerRecord bytes 0x00 0x30, PartnerRecord from actor 1.
void PeerLinkLevelStart();
// Every play frame: PlayerRecord from the player's lower part.
void PeerLinkPublishPlayer();
// Teardown: counts this process out and unmaps; the last user removes the block.
void ReleasePeerLink();
