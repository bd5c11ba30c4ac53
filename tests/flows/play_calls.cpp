// The sounds, analytics events and peer calls of a moment of play, in a real game scene driven through taps
// and presses: what a player hears and what the game reports.

#include <string>
#include <vector>

#include "../economy/EconomyTestSupport.h"
#include "../support/SoundsHeard.h"
#include "economy/SpinningWheel.h"
#include "services/audio/AudioManager.h"
#include "services/small/ButtonClick.h"

namespace decant::economy {
namespace {

using services::audio::AudioManager;
using testing::EconomyScene;
using testing::MakeLevel;
using testsupport::Count;
using testsupport::Heard;
namespace keys = common::keys;
using store::Prefs;

TEST(PlayCalls, TheExtraBottleByEitherRouteSoundsOnceAndIsReportedOnce) {
    for (bool byPlaceholder : {true, false}) {
        SCOPED_TRACE(byPlaceholder ? "a tap on the placeholder" : "the bonus button");
        EconomyScene::Options o;
        o.level = 8;
        o.before = [] { Prefs::SetInt(keys::Bonus_0, 1); };
        EconomyScene s(o);
        const std::uint64_t since = s.world.sounds().next();
        if (byPlaceholder) {
            s.TapBottle(static_cast<int>(s.levle->bottles.size()) - 1);
        } else {
            ASSERT_TRUE(s.Click("DelAndUseBonus_0"));
        }
        ASSERT_TRUE(s.levle->Add_bottle_used);
        EXPECT_EQ(Count(Heard(s.world, since), "add_bottle@bonus"), 1);
        const auto added = s.Events("bonus_item_Add_Tube_reward");
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].params, (sim::TextPairs{{"item", "Add_Tube"}}));
    }
}

TEST(PlayCalls, AMixSoundsItsSwitchAndIsReportedWithTheLevel) {
    EconomyScene::Options o;
    o.level = 9;
    o.before = [] { Prefs::SetInt(keys::Bonus_1, 1); };
    EconomyScene s(o);
    ASSERT_TRUE(s.Click("DelAndUseBonus_1"));
    const std::uint64_t since = s.world.sounds().next();
    s.TapBottle(0);  // [R B] becomes [B R]
    EXPECT_EQ(s.levle->bottles[0]->topColor.r, board::testing::Paint('R').r);
    EXPECT_EQ(Heard(s.world, since), std::vector<std::string>{"switch_sound@bonus"});
    const auto mixed = s.Events("mix_colours_press");
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_EQ(mixed[0].params, (sim::TextPairs{{"level", "9"}}));
}

// The winning pour: the wheel stops its cooldown at once, the full-bottle sound follows 0.7 s after the
// completion, and the music is lowered when the win screen comes 2.2 s after it.
TEST(PlayCalls, AWinningPourPausesTheWheelSoundsTheFullBottleAndLowersTheMusic) {
    EconomyScene::Options o;
    o.level = 2;
    o.length = 5;
    o.board = MakeLevel({"RRR", "R", ""}, 1);
    EconomyScene s(o);
    AudioManager* audio = AudioManager::PeekInstance();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->BG_AS->isPlaying());  // a fresh install starts its music with the first scene
    EXPECT_FLOAT_EQ(audio->BG_AS->volume, AudioManager::kMusicVolume);
    auto* wheel = s.world.FindObjectOfType<SpinningWheel>();
    ASSERT_NE(wheel, nullptr);
    wheel->StartAwaitTrigger = true;
    const std::uint64_t since = s.world.sounds().next();
    s.TapBottle(1);
    s.TapBottle(0);
    ASSERT_TRUE(s.RunUntil([&] { return s.levle->bottles[0]->Full; }));
    EXPECT_FALSE(wheel->StartAwaitTrigger);
    EXPECT_EQ(Count(Heard(s.world, since), "full_bottle@bonus"), 0);
    s.Run(0.7);
    EXPECT_EQ(Count(Heard(s.world, since), "full_bottle@bonus"), 1);
    EXPECT_EQ(Count(Heard(s.world, since), "pouring@bottle"), 1);
    EXPECT_FLOAT_EQ(audio->BG_AS->volume, AudioManager::kMusicVolume);
    s.Run(levels::LevleGeneartor::kWinDelay - 0.7 + 0.1);
    EXPECT_FLOAT_EQ(audio->BG_AS->volume, AudioManager::kLoweredMusicVolume);
}

// The hand's sounds: a lift when a bottle stays up, a put-down when it is tapped again, a knock for a
// refused pour, all on their own channel; a bottle that cannot be lifted bobs silently, a pour that runs
// is heard as a pour; the effects switch silences them all.
TEST(PlayCalls, TheHandSoundsALiftAPutDownAndARefusedPour) {
    struct Case {
        const char* what;
        std::vector<int> taps;  // board: 0 [R B], 1 [B R], 2 empty, 3 [R B]
        bool effects;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a lift", {0}, true, {"lift@hand"}},
        {"a put-down", {0, 0}, true, {"lift@hand", "put_down@hand"}},
        {"a refused pour", {0, 1}, true, {"lift@hand", "refuse@hand"}},
        {"an empty bottle", {2}, true, {}},
        {"a pour", {0, 2}, true, {"lift@hand", "pouring@bottle"}},
        {"effects off", {0, 0, 0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyScene s;
        if (!c.effects) AudioManager::PeekInstance()->SwitchEffects();  // the settings' switch
        ASSERT_EQ(Prefs::GetInt(keys::Volume_Effects_set), c.effects ? 1 : 0);
        const std::uint64_t since = s.world.sounds().next();
        for (int bottle : c.taps) {
            s.TapBottle(bottle);
            s.Run(0.3);
        }
        s.Run(2);
        EXPECT_EQ(Heard(s.world, since), c.heard);
    }
}

// A count-up clinks on its own channel once for each figure it shows, no two closer than the cap, within
// its half second; the effects switch silences it.
TEST(PlayCalls, ACoinCountUpClinksPerCountedStepCappedOnItsOwnChannel) {
    struct Case {
        int coins;
        bool effects;
        int least, most;  // clinks
    };
    const int capped = 1 + static_cast<int>(CoinsBehuvior::kCountSeconds / AudioManager::kCoinGapSeconds);
    for (const Case c : {Case{1, true, 1, 1}, Case{3, true, 3, 3}, Case{500, true, capped - 1, capped},
                         Case{500, false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.effects ? "" : ", effects off"));
        EconomyScene s;
        if (!c.effects) AudioManager::PeekInstance()->SwitchEffects();  // the settings' switch
        ASSERT_EQ(Prefs::GetInt(keys::Volume_Effects_set), c.effects ? 1 : 0);
        const std::uint64_t since = s.world.sounds().next();
        s.coins->AddCoins(c.coins);
        s.coins->GetCoins();
        s.Run(1);
        const std::vector<std::string> heard = Heard(s.world, since);
        const int clinks = Count(heard, "coin@coin");
        EXPECT_EQ(clinks, static_cast<int>(heard.size())) << "a clink on another channel, or another sound";
        EXPECT_GE(clinks, c.least);
        EXPECT_LE(clinks, c.most);
        std::vector<std::uint64_t> frames;
        for (const auto& e : s.world.sounds().Since(since))
            frames.push_back(e.frame);
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_GE(static_cast<double>(frames[i] - frames[i - 1]) * testsupport::kStep,
                      AudioManager::kCoinGapSeconds - 1e-9);
        if (!frames.empty()) {
            EXPECT_LE(static_cast<double>(frames.back() - frames.front()) * testsupport::kStep,
                      CoinsBehuvior::kCountSeconds + 1e-9);
        }
    }
}

// Every button of the scene's panels carries the click behaviour, the ad network's own controls none; a
// press on a button whose handler plays its own click is still heard once.
TEST(PlayCalls, EveryButtonOfTheGameClicksOncePerPress) {
    EconomyScene::Options o;
    o.level = 9;
    o.before = [] { Prefs::SetInt(keys::Bonus_1, 0); };
    EconomyScene s(o);
    int buttons = 0;
    for (const auto& obj : s.world.objects()) {
        auto* button = obj->GetComponent<engine::Button>();
        if (!button || !button->playsClick) continue;
        ++buttons;
        EXPECT_NE(obj->GetComponent<services::small::ButtonClick>(), nullptr) << obj->name();
    }
    EXPECT_GT(buttons, 20);
    // The mix button with none owned opens its offer; the offer's ad button plays its own click.
    for (const char* name : {"clickOnShopbtn", "closeSHopPanel", "DelAndUseBonus_1", "RewardCall"}) {
        SCOPED_TRACE(name);
        const std::uint64_t since = s.world.sounds().next();
        ASSERT_TRUE(s.Click(name));
        EXPECT_EQ(Count(Heard(s.world, since), "click_sound@def"), 1);
        s.Run(0.5);
    }
    // The simulated ad's controls are not the game's.
    if (auto* close = s.world.Find("AdCloseButton")) {
        EXPECT_FALSE(close->GetComponent<engine::Button>()->playsClick);
    }
}

}  // namespace
}  // namespace decant::economy
