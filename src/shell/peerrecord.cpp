// The packed actor record of the peer link, kept apart from the link itself
// so that a reader can decode records without opening a link of its own.
#include "shell/peerlink.h"

#include "actors/actors.h"

uint32_t PackedActorWord(int32_t x, int32_t y, int32_t angle, int32_t state, int32_t laser) {
    // Logical shifts of the unsigned values; each byte keeps the low 8 bits of
    // its expression, so values out of range spill into the neighbouring bits.
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uy = static_cast<uint32_t>(y);
    const uint32_t ua = static_cast<uint32_t>(angle);
    const uint32_t byte0 = ((ux >> 8) | ((ua >> 6) << 3) | (state != ActorStates::Normal ? 0x40u : 0u) |
                            (laser != LaserStates::Ready ? 0x80u : 0u)) &
                           0xFF;
    const uint32_t byte1 = ux & 0xFF;
    const uint32_t byte2 = ((uy >> 8) | ((ua & 0x3F) << 2)) & 0xFF;
    const uint32_t byte3 = uy & 0xFF;
    return byte0 | (byte1 << 8) | (byte2 << 16) | (byte3 << 24);
}

void PackActorRecord(int32_t x, int32_t y, int32_t angle, int32_t state, int32_t laser, uint8_t record[4]) {
    const uint32_t word = PackedActorWord(x, y, angle, state, laser);
    for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(word >> (8 * i));
}

UnpackedActor UnpackActorRecord(const uint8_t record[4]) {
    UnpackedActor actor;
    actor.x = ((record[0] & 0x07) << 8) | record[1];
    actor.angle = (((record[0] >> 3) & 0x07) << 6) | (record[2] >> 2);
    actor.state = (record[0] >> 6) & 1;
    actor.laser = (record[0] >> 7) & 1;
    actor.y = ((record[2] & 0x03) << 8) | record[3];
    return actor;
}
