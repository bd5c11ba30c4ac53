#pragma once

// Each level's personal bests: the fewest pours and the shortest play time it was won in. Kept in
// "bests.json" in the persistent data folder, replaced atomically like the save file; a file that cannot be
// read is logged once, kept aside as "bests.json.corrupt", and the bests start empty. Nothing here throws.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace decant::levels {

struct LevelBest {
    int pours = 0;       // finished pours of the best win by pours
    double seconds = 0;  // play time of the best win by time
    bool operator==(const LevelBest&) const = default;
};

class PersonalBests {
  public:
    static constexpr std::string_view kFileName = "bests.json";

    // Reads the file of `folder` (a missing file is no bests yet).
    explicit PersonalBests(std::filesystem::path folder);

    std::optional<LevelBest> Best(int level) const;
    // A win of `level` in `pours` pours and `seconds` of play: each figure is kept when it beats the stored
    // one. Answers whether either improved; the file is written when one did.
    bool Record(int level, int pours, double seconds);
    const std::map<int, LevelBest>& all() const { return bests_; }
    std::filesystem::path path() const { return folder_ / kFileName; }

  private:
    void Load();
    bool Write() const;

    std::filesystem::path folder_;
    std::map<int, LevelBest> bests_;
};

// "Best: 14 pours" and "Best time: 1:05".
std::string BestPoursText(const LevelBest& best);
std::string BestTimeText(const LevelBest& best);

}  // namespace decant::levels
