#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace decant::engine {

// Every sound an audio source started in one World, numbered from 0 in the order played, so a tester can
// ask what was heard since a given point. Only the most recent entries are kept; their numbers stay.
class SoundLog {
  public:
    static constexpr std::size_t kKeep = 4096;

    struct Entry {
        std::uint64_t index = 0;
        std::string clip;
        std::string channel;  // the source's channel name (AudioSource::channel)
        std::uint64_t frame = 0;
    };

    void Record(std::string clip, std::string channel, std::uint64_t frame);
    // The kept entries numbered `since` or later, oldest first.
    std::vector<Entry> Since(std::uint64_t since) const;
    std::uint64_t next() const { return next_; }  // the number the next sound gets

  private:
    std::deque<Entry> entries_;
    std::uint64_t next_ = 0;
};

}  // namespace decant::engine
