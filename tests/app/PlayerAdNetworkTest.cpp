// A player's run has no ad network unless --sim names one: the bot plays from start-up to levels won and no
// advert is ever drawn, while every request is answered unfilled; the driver keeps the simulated network.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../store/StoreTestSupport.h"
#include "../support/FrameRunner.h"
#include "app/Bot.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Scenes.h"
#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/sdk/Sdks.h"

namespace decant::app {
namespace {

using testsupport::kStep;

// What one bot run leaves behind for the tests to check, copied out because the game is gone by
// the time they look.
struct PlayedRun {
    int levelsWon = 0;
    bool advertDrawn = false;
    std::size_t simulatedLoads = 0, unfilledLoads = 0;
    bool noNetworkInstalled = false;
};

// Plays one whole game under the given command and optional sim file. The scratch folder, prefs
// and device are declared before the game, so they are destroyed after it.
PlayedRun PlayFromStartup(const std::string& command, std::optional<std::string> simFile) {
    store::testing::TempDir dir;
    store::ScopedPrefStore outerPrefs;
    device::ScopedHeadlessDevice device;
    store::testing::LogCapture quiet;
    Options options;
    options.command = command;
    options.headless = true;
    options.bot = true;
    options.scene = kStartupScene;
    options.dataDir = (dir.path() / "data").string();
    options.sim = simFile;
    options.seed = 3;
    std::string error;
    auto game = GameApp::Create(options, &error);
    PlayedRun run;
    EXPECT_TRUE(game) << error;
    // EXPECT rather than ASSERT, since ASSERT cannot return a value; the default run that comes
    // back has no wins, so the caller's level check fails too.
    if (!game) return run;
    // Both prefs are written before Start, so they are already in place when the startup scene
    // runs.
    game->prefs().SetInt(common::keys::Tutorial_Complete, 1);
    game->prefs().SetInt(common::keys::current_Level_Index, 1);
    game->Start();
    // Compares addresses: true only when the installed ad network is this game's own noAds object.
    run.noNetworkInstalled = sdk::Installed().ads == &game->sdks().noAds;
    Bot bot(*game);
    // Ends at the third win, or after 60 * 60 * 5 = 18,000 frames so that a stuck bot fails the
    // test instead of hanging it.
    for (long long frame = 0; frame < 60LL * 60 * 5 && bot.levelsWon() < 3; ++frame) {
        game->Frame(kStep);
        bot.Tick();
        // Looked for after every frame and never reset, so an advert that has closed by the end
        // still counts.
        if (game->world().Find("AdOverlay") || game->world().Find("AdBanner")) run.advertDrawn = true;
    }
    run.levelsWon = bot.levelsWon();
    run.simulatedLoads = game->sdks().ads.loads.size();
    run.unfilledLoads = game->sdks().noAds.loads.size();
    game->Quit();
    return run;
}

TEST(PlayerAdNetwork, APlayersRunWinsLevelsWithNoAdvertDrawnAndEveryRequestUnfilled) {
    const PlayedRun run = PlayFromStartup("play", std::nullopt);
    EXPECT_TRUE(run.noNetworkInstalled);
    EXPECT_EQ(run.levelsWon, 3);
    EXPECT_FALSE(run.advertDrawn);
    EXPECT_EQ(run.simulatedLoads, 0u);
    // Without this, a game that never asked for an advert would also pass the checks above.
    EXPECT_GT(run.unfilledLoads, 0u) << "the game still asks for its banner and full-screen ads";
}

TEST(PlayerAdNetwork, TheSimulatedNetworkComesWithSimOrTheDriver) {
    const std::string simFile = (std::filesystem::path(DECANT_SOURCE_DIR) / "data" / "sim.json").string();
    for (const auto& [command, sim] :
         {std::pair<std::string, std::optional<std::string>>{"play", simFile}, {"drive", std::nullopt}}) {
        // Names the command in any failure, as both cases share these checks.
        SCOPED_TRACE(command);
        const PlayedRun run = PlayFromStartup(command, sim);
        EXPECT_FALSE(run.noNetworkInstalled);
        EXPECT_EQ(run.levelsWon, 3);
        EXPECT_TRUE(run.advertDrawn);
        EXPECT_GT(run.simulatedLoads, 0u);
        EXPECT_EQ(run.unfilledLoads, 0u);
    }
}

}  // namespace
}  // namespace decant::app
