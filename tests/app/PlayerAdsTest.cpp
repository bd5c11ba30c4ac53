// A player's run has no ad network unless a tester names one: the bot plays on through levels whose win
// screens, gift boxes and prize wheel ask for adverts, and no stand-in advert is ever drawn; the same run
// with the simulated network (--sim) draws them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../store/StoreTestSupport.h"
#include "../support/FrameRunner.h"
#include "app/Bot.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Scenes.h"
#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/store/PrefStore.h"
#include "services/ads/AdsManager.h"

namespace decant::app {
namespace {

using testsupport::kStep;
constexpr int kLevels = 9;  // through level 8's gift boxes, with an interstitial due after several wins

struct Seen {
    int won = 0;
    bool advert = false;  // a full-screen advert or a banner drawn at any frame
    bool rewardedReady = false;
};

Seen PlayFromLevel1(std::optional<std::string> simFile) {
    store::testing::TempDir dir;
    store::ScopedPrefStore outerPrefs;
    device::ScopedHeadlessDevice device;
    store::testing::LogCapture quiet;
    Options options;
    options.command = "play";
    options.headless = true;
    options.bot = true;
    options.scene = kStartupScene;  // as a player opens the game: the ad service set up, the loader
    options.dataDir = (dir.path() / "data").string();
    options.seed = 3;
    options.sim = simFile;
    std::string error;
    auto game = GameApp::Create(options, &error);
    EXPECT_TRUE(game) << error;
    Seen seen;
    if (!game) return seen;
    game->prefs().SetInt(common::keys::Tutorial_Complete, 1);
    game->Start();
    Bot bot(*game);
    bot.report = [](const std::string&) {};
    for (long long frame = 0; frame < 60LL * 60 * 5 && bot.levelsWon() < kLevels; ++frame) {
        game->Frame(kStep);
        bot.Tick();
        seen.advert = seen.advert || game->world().Find("AdOverlay") || game->world().Find("AdBanner");
        if (auto* ads = services::ads::AdsManager::PeekInstance())
            seen.rewardedReady =
                seen.rewardedReady || ads->IsReady(services::ads::AdsManager::AdType::Rewarded);
    }
    seen.won = bot.levelsWon();
    game->Quit();
    return seen;
}

TEST(PlayerAds, APlayersRunDrawsNoStandInAdvertAndPlaysOn) {
    const Seen player = PlayFromLevel1(std::nullopt);
    EXPECT_EQ(player.won, kLevels);
    EXPECT_FALSE(player.advert);
    EXPECT_FALSE(player.rewardedReady) << "every load answers not filled";

    const Seen tester = PlayFromLevel1(std::string(DECANT_SOURCE_DIR) + "/data/sim.json");
    EXPECT_EQ(tester.won, kLevels);
    EXPECT_TRUE(tester.advert);
    EXPECT_TRUE(tester.rewardedReady);
}

}  // namespace
}  // namespace decant::app
