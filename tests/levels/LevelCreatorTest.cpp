// The generator in a World of its own, stepped at the fixed step: its start-up pass, the deal of each kind of
// bottle, NotValue and the regeneration 0.2 s of game time later, and the settings that cannot make a level.

#include "levels/LevelCreator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/FrameRunner.h"
#include "levels/Shaffle.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace decant::levels {

using common::Bottle;
using common::GameLevelSettings;
using common::kBottleCapacity;
using common::kEmptySlotColor;
using common::Level;
using common::LiquidKey;
using engine::Color;
namespace {

using testsupport::kStep;

Color Hex(const char* hex) {
    return *Color::FromHex(hex);
}

const Color kRed = Hex("E53935FF"), kGreen = Hex("43A047FF"), kBlue = Hex("1E88E5FF");

std::vector<Color> Palette(int n) {
    const char* all[] = {"E53935FF", "FB8C00FF", "FDD835FF", "43A047FF", "1E88E5FF",
                         "8E24AAFF", "EC407AFF", "26C6DAFF", "C0CA33FF", "6D4C41FF"};
    std::vector<Color> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Hex(all[i]));
    return out;
}

bool Same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Runs of one colour in a bottle of four liquid layers, bottom first.
int Runs(const Bottle& b) {
    int runs = 1;
    for (std::size_t i = 1; i < kBottleCapacity; ++i)
        runs += Same(b.bottleColors[i], b.bottleColors[i - 1]) ? 0 : 1;
    return runs;
}

const Bottle* Named(const Level& level, const std::string& name) {
    for (const Bottle& b : level.numberOfBottlesOnlevel)
        if (b.Bottlename == name) return &b;
    return nullptr;
}

// A World with one generator and the engine log captured.
struct Fixture {
    engine::World world;
    LevelCreator* creator = nullptr;
    std::vector<std::string> log;
    engine::Log::Sink previous;

    explicit Fixture(std::uint64_t seed = 1) {
        previous =
            engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
        world.random().Seed(seed);
        Shaffle::Seed(seed);
        creator = world.CreateObject("LevelCreator")->AddComponent<LevelCreator>();
        creator->GameLevelSettings = std::make_shared<GameLevelSettings>();
    }
    ~Fixture() { engine::Log::SetSink(previous); }

    void Budget(int colours, int bottles, int two, int three, int four) {
        creator->CountColor = colours;
        creator->BottleCount = bottles;
        creator->twoSegments = two;
        creator->ThreeSegments = three;
        creator->FourSegments = four;
    }
    // Runs frames until no regeneration is pending; answers the game time it took.
    double Settle() {
        const double start = world.time().time;
        for (int i = 0; i < 60 * 60 && creator->pendingRegenerations() > 0; ++i)
            world.Frame(kStep);
        return world.time().time - start;
    }
    int Lines(const std::string& prefix) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // Scripted draws: a range of one value answers it without a script entry; an empty script falls back to
    // the World's random source.
    void Script(std::vector<int> draws) {
        auto queue = std::make_shared<std::deque<int>>(draws.begin(), draws.end());
        engine::World* w = &world;
        creator->RandomRange = [queue, w](int min, int max) {
            if (max - min <= 1) return min;
            if (queue->empty()) return w->random().Range(min, max);
            const int v = queue->front();
            queue->pop_front();
            return v;
        };
    }
};

TEST(LevelCreator, FourColoursInSixBottlesFollowTheBudget) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Fixture f(seed);
        f.creator->ColorsBase = Palette(10);
        f.creator->Levels = 5;
        f.Budget(4, 6, 1, 2, 1);
        f.world.Frame(kStep);  // start-up pass
        f.Settle();
        const Level& level = f.creator->game_levels;
        ASSERT_EQ(f.creator->lastPassFailures(), 0) << seed;
        EXPECT_EQ(level.level_name, "new Level_v3_5");
        EXPECT_EQ(level.Numberofbottles_FilledToWin, 4);
        ASSERT_EQ(level.numberOfBottlesOnlevel.size(), 6u);

        std::map<std::uint32_t, int> counts;
        std::multiset<int> runs;
        std::set<std::string> names;
        for (int i = 0; i < 4; ++i) {
            const Bottle& b = level.numberOfBottlesOnlevel[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.numberOfColorsInBottle, 4);
            for (const Color& c : b.bottleColors)
                ++counts[LiquidKey(c)];
            runs.insert(Runs(b));
            names.insert(b.Bottlename);
        }
        for (int i = 4; i < 6; ++i) {
            const Bottle& b = level.numberOfBottlesOnlevel[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.Bottlename, "Empty");
            EXPECT_EQ(b.numberOfColorsInBottle, 0);
        }
        EXPECT_EQ(counts.size(), 4u) << seed;
        EXPECT_EQ(counts.count(LiquidKey(kEmptySlotColor)), 0u) << seed;
        for (const auto& [key, n] : counts)
            EXPECT_EQ(n, 4) << seed;
        // Runs counted as maximal: two neighbouring runs of one colour would merge and lower a count.
        EXPECT_EQ(runs, (std::multiset<int>{2, 3, 3, 4})) << seed;
        EXPECT_EQ(names, (std::set<std::string>{"bottle_0", "bottle_1", "bottle_2", "bottle_3"}));
        EXPECT_EQ(f.Lines("Range = "), 2 * f.creator->passes()) << seed;  // one per three-run bottle
    }
}

TEST(LevelCreator, TheColouredBottlesAreShuffled) {
    std::set<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Fixture f(seed);
        f.creator->ColorsBase = Palette(10);
        f.Budget(4, 6, 1, 2, 1);
        f.world.Frame(kStep);
        f.Settle();
        firsts.insert(f.creator->game_levels.numberOfBottlesOnlevel[0].Bottlename);
    }
    EXPECT_EQ(firsts.size(), 4u);
}

// A two-run bottle that draws a colour with one copy left fails, keeps what it was dealt, logs "--------",
// and the whole candidate is made again 0.2 s of game time later from an emptied pool.
TEST(LevelCreator, ASingleCopyLeftFailsWithNotValueAndRegeneratesLater) {
    Fixture f;
    f.creator->ColorsBase = {kRed, kGreen, kBlue};
    f.Budget(2, 3, 2, 0, 0);
    f.creator->ColorsList = {kBlue};  // a copy left over from an earlier pass
    // Red, then green, are chosen; bottle 0 draws the lone blue; bottle 1 deals red then green.
    f.Script({0, 0, 0, 1, 5, 0});
    f.world.Frame(kStep);
    const double failedAt = f.world.time().time;
    EXPECT_EQ(f.creator->passes(), 1);
    EXPECT_EQ(f.creator->lastPassFailures(), 1);
    EXPECT_EQ(f.Lines("--------"), 1);
    EXPECT_EQ(f.creator->pendingRegenerations(), 1);
    const Bottle* failed = Named(f.creator->game_levels, "bottle_0");
    ASSERT_NE(failed, nullptr);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Same(failed->bottleColors[i], i < 2 ? kBlue : kEmptySlotColor)) << i;
    EXPECT_EQ(f.creator->twoSegmentsTemp, 0);  // the failed bottle spent its budget too

    f.creator->RandomRange = {};
    double regeneratedAt = 0;
    while (f.creator->passes() == 1 && f.world.time().time < failedAt + 1) {
        f.world.Frame(kStep);
        regeneratedAt = f.world.time().time;
    }
    EXPECT_GE(regeneratedAt - failedAt, LevelCreator::kRegenerationDelay - 1e-9);
    EXPECT_LT(regeneratedAt - failedAt, LevelCreator::kRegenerationDelay + 2 * kStep);
    EXPECT_EQ(f.creator->passes(), 2);
    EXPECT_EQ(f.creator->lastPassFailures(), 0);
    std::map<std::uint32_t, int> counts;
    for (const Bottle& b : f.creator->game_levels.numberOfBottlesOnlevel)
        for (int i = 0; i < b.numberOfColorsInBottle; ++i)
            ++counts[LiquidKey(b.bottleColors[static_cast<std::size_t>(i)])];
    // Two colours chosen afresh, four copies each: the leftover blue is gone with the emptied pool.
    ASSERT_EQ(counts.size(), 2u);
    for (const auto& [key, n] : counts)
        EXPECT_EQ(n, 4);
}

// Two failing bottles in one pass share one regeneration: one each would multiply the passes whenever a
// pass fails more than once on average, and the generator would never come to rest.
TEST(LevelCreator, FailuresOfOnePassShareOneRegeneration) {
    Fixture f;
    f.creator->ColorsBase = {kRed, kGreen, kBlue, Hex("FDD835FF")};
    f.Budget(2, 2, 2, 0, 0);
    f.creator->ColorsList = {kBlue, Hex("FDD835FF")};
    // Red, then green, are chosen; bottle 0 draws the lone blue, bottle 1 the lone yellow.
    f.Script({0, 0, 0, 0, 1});
    f.world.Frame(kStep);
    EXPECT_EQ(f.creator->lastPassFailures(), 2);
    EXPECT_EQ(f.Lines("--------"), 2);
    EXPECT_EQ(f.creator->pendingRegenerations(), 1);
    f.creator->RandomRange = {};
    f.Settle();
    for (int i = 0; i < 30; ++i)
        f.world.Frame(kStep);
    EXPECT_EQ(f.creator->passes(), 2);
}

// A budget of three-run bottles only fails most passes; the generator still comes to rest with a level.
TEST(LevelCreator, AFailingBudgetStillComesToRest) {
    Fixture f(3);
    f.creator->ColorsBase = Palette(10);
    f.Budget(10, 12, 0, 10, 0);
    f.world.Frame(kStep);
    while (f.creator->pendingRegenerations() > 0 && f.creator->passes() < 500 && f.world.time().time < 60)
        f.world.Frame(kStep);
    EXPECT_EQ(f.creator->pendingRegenerations(), 0) << f.creator->passes() << " passes so far";
    EXPECT_GT(f.creator->passes(), 1);  // it did fail
    EXPECT_LT(f.creator->passes(), 500);
    EXPECT_EQ(f.creator->lastPassFailures(), 0);
    EXPECT_TRUE(f.creator->hasCandidate());
}

// Failures count for the whole bottle: two before each of three runs make six, and the sixth raises
// NotValue; with five the bottle is dealt.
TEST(LevelCreator, SixFailuresInOneBottleNotInARowRaiseNotValue) {
    struct Case {
        int lastDraw;  // pool position of the draw after the fifth failure: red fails again, green does not
        bool fails;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        Fixture f;
        f.creator->ColorsBase = {kRed, kGreen};
        f.Budget(2, 2, 0, 0, 2);
        // Pool R R R R G G G G. Layer 0 red; layer 1 after failures 1 and 2; layer 2 after 3 and 4; layer 3
        // after failure 5 and the last draw. Each failure is followed by its superseded extra draw.
        f.Script({0, 0, 0, 1, 6, 2, 6, 3, 3, 4, 0, 5, 0, 0, 0, 1, 0, c.lastDraw});
        f.world.Frame(kStep);
        const Bottle* b = Named(f.creator->game_levels, "bottle_0");
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(Same(b->bottleColors[0], kRed));
        EXPECT_TRUE(Same(b->bottleColors[1], kGreen));
        EXPECT_TRUE(Same(b->bottleColors[2], kRed));
        EXPECT_TRUE(Same(b->bottleColors[3], c.fails ? kEmptySlotColor : kGreen)) << c.fails;
        if (c.fails) {
            EXPECT_GE(f.creator->pendingRegenerations(), 1);
            EXPECT_GE(f.Lines("--------"), 1);
        }
        f.creator->RandomRange = {};
        f.Settle();
    }
}

TEST(LevelCreator, ABudgetSmallerThanTheColoursLeavesBlackBottles) {
    Fixture f;
    f.creator->ColorsBase = Palette(6);
    f.Budget(4, 5, 1, 1, 0);
    f.world.Frame(kStep);
    f.Settle();
    int black = 0;
    for (const Bottle& b : f.creator->game_levels.numberOfBottlesOnlevel) {
        if (b.Bottlename == "Empty") continue;
        EXPECT_EQ(b.numberOfColorsInBottle, 4);
        if (std::all_of(b.bottleColors.begin(), b.bottleColors.end(),
                        [](const Color& c) { return Same(c, kEmptySlotColor); })) {
            ++black;
        }
    }
    EXPECT_EQ(black, 2);
}

// The original draw would index an empty palette; here the pass ends with a log line and no candidate, and
// nothing is saved.
TEST(LevelCreator, APaletteTooSmallMakesNoLevel) {
    Fixture f;
    f.creator->ColorsBase = Palette(3);
    f.Budget(4, 6, 1, 2, 1);
    f.creator->Levels = 1;
    f.world.Frame(kStep);
    EXPECT_FALSE(f.creator->hasCandidate());
    EXPECT_TRUE(std::any_of(f.log.begin(), f.log.end(), [](const std::string& l) {
        return l.find("ColorsBase has 3 colours, fewer than the 4 of CountColor") != std::string::npos;
    }));
    EXPECT_FALSE(f.creator->SaveLevel());
    EXPECT_TRUE(f.creator->GameLevelSettings->game_levels.empty());
}

TEST(LevelCreator, SaveRecolourAndExtendChangeTheCatalogue) {
    Fixture f;
    f.creator->ColorsBase = Palette(10);
    f.Budget(3, 5, 3, 0, 0);
    auto& list = f.creator->GameLevelSettings->game_levels;
    list.resize(701);
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].level_name = "L" + std::to_string(i + 1);
    f.world.Frame(kStep);
    f.Settle();

    f.creator->Levels = 3;
    ASSERT_TRUE(f.creator->SaveLevel());
    EXPECT_EQ(list[2].numberOfBottlesOnlevel.size(), 5u);
    f.creator->Levels = 703;  // beyond the end + 1
    EXPECT_FALSE(f.creator->SaveLevel());

    f.creator->ColorChange = list[2].numberOfBottlesOnlevel[0].bottleColors[0];
    f.creator->ColorToChange = Hex("123456FF");
    EXPECT_EQ(f.creator->SetUpColor(), 4);
    EXPECT_EQ(list[2].numberOfBottlesOnlevel[0].bottleColors[0].ToHex(), "123456FF");

    ASSERT_TRUE(f.creator->SetUp());
    ASSERT_EQ(list.size(), 770u);
    EXPECT_EQ(list[700].level_name, "L701");  // not copied over
    EXPECT_EQ(list[701].level_name, "L602");
    EXPECT_EQ(list[769].level_name, "L670");
    list.resize(700);
    EXPECT_FALSE(f.creator->SetUp());  // level 701 would be missing
}

}  // namespace
}  // namespace decant::levels
