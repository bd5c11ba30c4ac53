#include "app/RunStats.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "board/BottleController.h"
#include "levels/play/LevleGeneartor.h"

#if defined(__SANITIZE_ADDRESS__)
#define DECANT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DECANT_ASAN 1
#endif
#endif
#ifdef DECANT_ASAN
// The sanitizer runtime's own count (its header is not installed with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace decant::app {

namespace {
// "VmRSS" and "VmHWM" of /proc/self/status, in bytes; 0 when unknown.
std::uint64_t StatusBytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10) * 1024;
    }
    return 0;
}

std::size_t SubtreeSize(engine::Transform& t) {
    std::size_t n = 1;
    for (int i = 0; i < t.childCount(); ++i)
        n += SubtreeSize(*t.GetChild(i));
    return n;
}

std::uint64_t HeapBytes() {
#ifdef DECANT_ASAN
    // The sanitizer's allocator keeps its own books; the C library's are empty then.
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    // mallinfo2 is the C library's of Linux; the web build's allocator answers the older form.
    struct mallinfo info = mallinfo();
    return static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
#endif
}
}  // namespace

RunStats MeasureRunStats(engine::World& world) {
    RunStats s;
    s.objects = world.liveObjectCount();
    if (auto* levle = world.FindObjectOfType<levels::LevleGeneartor>())
        for (board::BottleController* b : levle->bottles)
            s.boardObjects += SubtreeSize(b->transform());
    s.sequences = world.runningSequenceCount();
    s.heapBytes = HeapBytes();
    s.residentBytes = StatusBytes("VmRSS");
    s.peakResidentBytes = StatusBytes("VmHWM");
    return s;
}

bool AppendRunStats(engine::World& world, int levelsWon) {
    const char* path = std::getenv("DECANT_STATS_OUT");
    if (!path || !*path) return true;
    RunStats s = MeasureRunStats(world);
    nlohmann::json line = {{"levels", levelsWon},
                           {"objects", s.objects},
                           {"board_objects", s.boardObjects},
                           {"sequences", s.sequences},
                           {"heap_bytes", s.heapBytes},
                           {"resident_bytes", s.residentBytes},
                           {"peak_resident_bytes", s.peakResidentBytes}};
    std::ofstream out(path, std::ios::app);
    out << line.dump() << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace decant::app
