#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/World.h"

namespace decant::app {

// What a long run reads from level to level to see that nothing grows: the World's live objects and
// running sequences, and the bytes the process holds on its heap and in memory.
struct RunStats {
    std::size_t objects = 0;
    std::size_t boardObjects = 0;  // of those, the objects of the bottles on the board (they vary by level)
    std::size_t sequences = 0;
    std::uint64_t heapBytes = 0;  // allocated and not freed
    std::uint64_t residentBytes = 0;
    std::uint64_t peakResidentBytes = 0;
};

RunStats MeasureRunStats(engine::World& world);

// Appends one JSON line {"levels": n, "objects": ..., ...} to the file named by $DECANT_STATS_OUT, when
// that is set; does nothing otherwise. Answers false when the file could not be written.
bool AppendRunStats(engine::World& world, int levelsWon);

}  // namespace decant::app
