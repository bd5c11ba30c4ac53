/*
 * Keeps a sliding window of numbered sounds, dropping the oldest when full: after 5000 calls to
 * Record, Since(0) starts at number 904, not 0.
 */
#include "platform/engine/SoundLog.h"

#include <algorithm>

namespace decant::engine {

void SoundLog::Record(std::string clip, std::string channel, std::uint64_t frame) {
    if (entries_.size() >= kKeep) entries_.pop_front();
    entries_.push_back({next_++, std::move(clip), std::move(channel), frame});
}

std::vector<SoundLog::Entry> SoundLog::Since(std::uint64_t since) const {
    auto first =
        std::find_if(entries_.begin(), entries_.end(), [since](const Entry& e) { return e.index >= since; });
    return {first, entries_.end()};
}

}  // namespace decant::engine
