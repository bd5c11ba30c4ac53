#pragma once

// The authoring tool that makes catalogue levels: it picks distinct colours from a base palette, deals four
// layers of each over as many bottles as there are colours, following a budget of bottles with two, three and
// four runs of colour (no two neighbouring runs of one colour), shuffles the bottles and adds the empty ones.
// A bottle that cannot be dealt raises NotValue, which ends that bottle and schedules a full regeneration
// 0.2 s of game time later (one pending regeneration serves every failure until it runs). It also stores a
// candidate into the catalogue, repaints a colour throughout the catalogue and extends the catalogue. It
// lives in the authoring scene; play never calls it.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace decant::levels {

class LevelCreator : public engine::Component {
  public:
    // The failure of a bottle that cannot be dealt.
    class NotValue : public std::exception {
      public:
        const char* what() const noexcept override { return "NotValue"; }
    };

    // [SECTION] Settings, set by the authoring scene
    // The catalogue written by SaveLevel, SetUpColor and SetUp; shared with whoever makes it permanent.
    std::shared_ptr<common::GameLevelSettings> GameLevelSettings;
    std::vector<engine::Color> ColorsBase;  // the palette, distinct entries
    int Levels = 1;                         // the level number the candidate is made for, 1-based
    int BottleCount = 0;                    // coloured and empty bottles
    int CountColor = 0;                     // colours = coloured bottles = Numberofbottles_FilledToWin
    int twoSegments = 0;                    // the budget: coloured bottles with two, three and four runs
    int ThreeSegments = 0;
    int FourSegments = 0;
    engine::Color ColorChange{};    // SetUpColor repaints this colour ...
    engine::Color ColorToChange{};  // ... as this one

    // [SECTION] Working state
    int twoSegmentsTemp = 0;
    int ThreeSegmentsTemp = 0;
    int FourSegmentsTemp = 0;
    std::vector<engine::Color> Seconds;          // palette entries not chosen yet
    std::vector<engine::Color> ColorSelections;  // the chosen colours, in the order chosen
    std::vector<engine::Color> ColorsList;       // the pool: four copies of each chosen colour
    std::vector<common::Bottle> botlesTemp;      // the coloured bottles
    std::vector<common::Bottle> BottleSecond;    // every bottle of the candidate
    common::Level game_levels;                   // the candidate

    // The random source, random in [min, max): the World's uniform integers unless a test scripts the draws.
    std::function<int(int, int)> RandomRange;

    // [SECTION] Operations
    void Start() override;  // copies the budget into the working budget, then LevelSetUp()
    // Builds a new candidate into game_levels. Answers false, with a log line, when settings that cannot make
    // a level (a palette smaller than CountColor, fewer bottles than colours) end the pass.
    bool LevelSetUp();
    // Resets the working budget from the settings, empties the pool, then LevelSetUp().
    void RegenBottles();
    // Stores the candidate as level Levels of the catalogue; level length + 1 appends. Answers false, with a
    // log line, when there is no candidate or no such position.
    bool SaveLevel();
    // Repaints ColorChange as ColorToChange in every layer of every catalogue level; answers the layers
    // changed.
    int SetUpColor();
    // Copies catalogue positions 601 ... 669 over positions 701 ... 769, so levels 602 ... 670 repeat as
    // 702 ... 770. A catalogue of 701 to 769 levels is first grown to 770; a shorter one is refused.
    bool SetUp();

    // [SECTION] What the authoring tools and tests read
    int pendingRegenerations() const { return pendingRegenerations_; }
    int passes() const { return passes_; }                      // LevelSetUp calls so far
    int lastPassFailures() const { return lastPassFailures_; }  // NotValue raised in the last pass
    bool hasCandidate() const { return !game_levels.numberOfBottlesOnlevel.empty(); }

    static constexpr double kRegenerationDelay = 0.2;  // seconds of game time
    static constexpr int kFailuresPerBottle = 6;

  private:
    enum class Kind { None, Two, Three, Four };

    int Draw(int min, int max);
    const engine::Color& PoolAt(int a) const;
    void AddBottles(const std::string& name, int index);
    void SetUpColors(common::Bottle& bottle, int index);
    void DifferentFromBelow(int& a, const engine::Color& previous, int& failures);
    void DealPair(common::Bottle& bottle, int layer, int& a, engine::Color& previous);
    void DealSingle(common::Bottle& bottle, int layer, int& a, engine::Color& previous);
    engine::Sequence Regeneration();

    int pendingRegenerations_ = 0;
    int passes_ = 0;
    int lastPassFailures_ = 0;
};

}  // namespace decant::levels
