// A run repeats for its seed: the bot plays the first levels twice with one seed and everything it reports
// and stores is the same, gift boxes and prize wheel included; other seeds can shuffle the boxes otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../store/StoreTestSupport.h"
#include "../support/FrameRunner.h"
#include "app/Bot.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Scenes.h"
#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"

namespace decant::app {
namespace {

using testsupport::kStep;
// Through the gift boxes of levels 8, 13 and 20 (the bot takes the first box) and the wheel's first spins.
constexpr int kLevels = 21;

// The bot's line for every level won, then the stored ints, of a run from level 1 with `seed`.
std::vector<std::string> BotRun(unsigned long long seed) {
    store::testing::TempDir dir;
    store::ScopedPrefStore outerPrefs;
    device::ScopedHeadlessDevice device;
    store::testing::LogCapture quiet;
    Options options;
    options.command = "play";
    options.headless = true;
    options.bot = true;
    options.scene = kGameScene;
    options.dataDir = (dir.path() / "data").string();
    options.seed = seed;
    // The simulated network's adverts and their draws are part of what must repeat.
    options.sim = (std::filesystem::path(DECANT_SOURCE_DIR) / "data" / "sim.json").string();
    std::string error;
    auto game = GameApp::Create(options, &error);
    EXPECT_TRUE(game) << error;
    std::vector<std::string> lines;
    if (!game) return lines;
    game->prefs().SetInt(common::keys::Tutorial_Complete, 1);
    game->prefs().SetInt(common::keys::current_Level_Index, 1);
    game->Start();
    Bot bot(*game);
    bot.report = [&](const std::string& line) { lines.push_back(line); };
    for (long long frame = 0; frame < 60LL * 60 * 10 && bot.levelsWon() < kLevels; ++frame) {
        game->Frame(kStep);
        bot.Tick();
    }
    EXPECT_EQ(bot.levelsWon(), kLevels);
    for (const char* key : common::keys::AllKeys)
        if (game->prefs().HasKey(key))
            lines.push_back(std::string(key) + "=" + std::to_string(game->prefs().GetInt(key)));
    game->Quit();
    return lines;
}

TEST(RunSeed, TwoBotRunsWithOneSeedAnswerTheSameAndOtherSeedsCanDiffer) {
    const std::vector<std::string> first = BotRun(5);
    ASSERT_EQ(first.size() > kLevels, true);
    EXPECT_EQ(BotRun(5), first);
    std::set<std::vector<std::string>> runs{first};
    for (unsigned long long seed : {6, 7, 8})
        runs.insert(BotRun(seed));
    EXPECT_GT(runs.size(), 1u) << "four seeds, the same gift boxes and prizes every time";
}

TEST(RunSeed, ACommandLineWithoutASeedTakesOneFromTheClockAndSaysSo) {
    std::string error;
    const auto given = ParseOptions({"drive", "--seed", "42"}, &error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->seed, 42u);
    EXPECT_FALSE(given->seedFromClock);
    const auto none = ParseOptions({"play", "--headless"}, &error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->seedFromClock);

    store::testing::TempDir dir;
    store::ScopedPrefStore outerPrefs;
    device::ScopedHeadlessDevice device;
    store::testing::LogCapture log;  // puts the log back as it was, however the test ends
    Options options = *none;
    options.dataDir = dir.path().string();
    auto game = GameApp::Create(options, &error);
    ASSERT_TRUE(game) << error;
    const std::string want = "--seed " + std::to_string(options.seed) + " repeats this run";
    EXPECT_NE(log.All().find(want), std::string::npos) << want;
    game->Quit();
}

}  // namespace
}  // namespace decant::app
