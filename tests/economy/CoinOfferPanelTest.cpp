/*
 * Checks how the ad's reward is worked out from the remote text reward_offer_coin_1: a usable
 * count is taken, anything else gives 50 coins.
 */
#include "economy/CoinOfferPanel.h"

#include <gtest/gtest.h>

#include "../services/FakeRemoteConfig.h"
#include "../store/StoreTestSupport.h"
#include "platform/sdk/Sdks.h"

namespace decant::economy {
namespace {

TEST(CoinOfferPanel, TheAdGivesTheRemoteAmountInWholeCoinsOrFiftyWhenItIsNoCount) {
    struct Case {
        const char* text;
        int coins;
        bool logged;
    };
    // The fraction is cut off, so 75.9 gives 75, and 100000 is the largest count taken. An empty
    // text falls back to 50 without a warning, unlike the other refused texts.
    for (const Case c :
         {Case{"75", 75, false}, Case{"75.9", 75, false}, Case{"0", 0, false}, Case{"", 50, false},
          Case{"lots", 50, true}, Case{"-5", 50, true}, Case{"1e12", 50, true}, Case{"20 coins", 50, true},
          Case{"100000", 100000, false}, Case{"100001", 50, true}, Case{"2147483647", 50, true}}) {
        SCOPED_TRACE(c.text);
        store::testing::LogCapture log;
        services::testing::FakeRemoteConfig remote;
        remote.values["reward_offer_coin_1"] = c.text;
        sdk::SdkSet set;
        set.remoteConfig = &remote;
        sdk::ScopedSdks sdks(set);
        EXPECT_EQ(CoinOfferPanel::RemoteReward(), c.coins);
        EXPECT_EQ(log.Warnings(), c.logged ? 1u : 0u);
    }
    // With no remote config installed, the fallback applies too.
    sdk::ScopedSdks none(sdk::SdkSet{});
    EXPECT_EQ(CoinOfferPanel::RemoteReward(), 50);
}

}  // namespace
}  // namespace decant::economy
