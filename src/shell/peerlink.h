// The shared-memory peer link: the player's packed position, published every
// play frame for another process of the same user.
#pragma once
#include <cstdint>

constexpr int PeerLinkSize = 10004;
constexpr const char* PeerLinkName = "/CVorGMemShared";

// Writes the four packed bytes of an actor record, byte 0 first.
void PackActorRecord(int32_t x, int32_t y, int32_t angle, int32_t state, int32_t laser, uint8_t record[4]);
// The packed record as one 32-bit value (byte 0 lowest), for one aligned store.
uint32_t PackedActorWord(int32_t x, int32_t y, int32_t angle, int32_t state, int32_t laser);

bool PeerLinkActive();
// Level start: PlayerRecord bytes 0x00 0x30, PartnerRecord from actor 1.
void PeerLinkLevelStart();
// Every play frame: PlayerRecord from the player's lower part.
void PeerLinkPublishPlayer();
// Teardown: counts this process out and unmaps.
void ReleasePeerLink();
