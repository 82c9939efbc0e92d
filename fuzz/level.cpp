// Level texts of any shape: the reader must stay inside the text, the map
// and the actor table, whatever the bytes are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "actors/actors.h"
#include "world/level.h"
#include "world/play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ParseLevel(data, size);
    if (Play.ActorCount < 1 || Play.ActorCount > MaxActors) std::abort();
    for (int i = 0; i < GridColumns * GridRows; ++i) {
        if (Play.CellVariant[i] > 9) std::abort();
        // Only the file's own codes, with the path bits clear.
        const uint32_t word = Play.MapGrid[i];
        if ((word & ~CellCodeMask) != 0 || word == RobotMarker || word == PlayerStart) std::abort();
    }
    char text[40 * 66];
    FormatLevel(text);
    // A level written back reads back to the same map.
    uint32_t grid[GridColumns * GridRows];
    for (int i = 0; i < GridColumns * GridRows; ++i) grid[i] = Play.MapGrid[i];
    const int8_t count = Play.ActorCount;
    ParseLevel(reinterpret_cast<const uint8_t*>(text), sizeof text);
    for (int i = 0; i < GridColumns * GridRows; ++i)
        if (Play.MapGrid[i] != grid[i]) std::abort();
    // Letters become floor on the way out unless the editor marks them.
    if (Play.ActorCount != 1 || count < 1) std::abort();
    return 0;
}
