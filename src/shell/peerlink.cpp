// PLACEHOLDER: the peer-link helper replaces this file.
#include "shell/peerlink.h"
void PackActorRecord(int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t record[4]) { record[0] = record[1] = record[2] = record[3] = 0; }
uint32_t PackedActorWord(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
bool PeerLinkActive() { return false; }
void PeerLinkLevelStart() {}
void PeerLinkPublishPlayer() {}
void ReleasePeerLink() {}
