// Level texts of any shape: the reader must stay inside the text, the map
// and the actor table, whatever the bytes are, and the mini-map is built
// from the level it gives. libFuzzer hands over an exact-size copy of the
// input, so reading one byte past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "platform/kit.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"

namespace {

// The mini-map's picture and tiles, made once as the sprite loader makes them.
void MakeMiniMapPictures() {
    if (MiniMapImage != nullptr) return;
    MiniMapImage = NewBlock(196, 84);
    for (int tile = 0; tile < 11; ++tile) {
        MiniMapTiles[tile] = NewBlock(4, 4);
        std::memset(MiniMapTiles[tile]->pixels, tile + 1, 16);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    MakeMiniMapPictures();
    ParseLevel(size ? data : nullptr, size);
    if (Play.ActorCount < 1 || Play.ActorCount > MaxActors) std::abort();
    for (int i = 0; i < GridColumns * GridRows; ++i) {
        // Only the file's own codes, with the path bits clear.
        const uint32_t word = Play.MapGrid[i];
        if ((word & ~CellCodeMask) != 0 || word == RobotMarker || word == PlayerStart) std::abort();
    }
    // The mini-map shows rows 9 on, and every row takes at least 65
    // characters: a shorter text leaves that part of the map floor, and its
    // mini-map is the same whatever the text holds.
    if (size > 9 * (GridColumns + 1)) BuildMiniMap();
    return 0;
}
