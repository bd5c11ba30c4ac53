// The extra-bottle placeholder in a real game scene: its badge, and a tap on it spending the bonus.

#include "../economy/EconomyTestSupport.h"
#include "app/BoardState.h"
#include "board/GhostBottle.h"

namespace decant::board {
namespace {

using economy::testing::EconomyScene;
namespace keys = common::keys;
using store::Prefs;

// Level 8 shows the extra bottle's button but not yet the mix button, and `owned` is stored before
// the scene draws the badge.
EconomyScene::Options Level8(int owned) {
    EconomyScene::Options o;
    o.level = 8;
    o.before = [owned] { Prefs::SetInt(keys::Bonus_0, owned); };
    return o;
}

// This relies on the placeholder being the last bottle of the level, with the badge component on
// its BonusObject.
GhostBottle* Badge(EconomyScene& s) {
    return s.levle->bottles.back()->BonusObject->GetComponent<GhostBottle>();
}

TEST(GhostBottle, ATapWithOneOwnedMakesThePlaceholderAPlayableBottle) {
    EconomyScene s(Level8(1));
    const int last = static_cast<int>(s.levle->bottles.size()) - 1;
    BottleController* extra = s.levle->bottles.back();
    GhostBottle* ghost = Badge(s);
    EXPECT_EQ(ghost->Text->text, "1");
    EXPECT_EQ(extra->SortingSprite[0]->color, ghost->color);
    // The tap has the same effects as the button: the count goes from 1 to 0, the level's use is
    // marked, and one event carries the count owned before.
    s.TapBottle(last);
    EXPECT_EQ(s.Stored(keys::Bonus_0), 0);
    EXPECT_FALSE(extra->ItsGhostBonus);
    EXPECT_FALSE(extra->BonusObject->activeSelf());
    EXPECT_EQ(extra->SortingSprite[0]->color, ghost->defcolor);
    EXPECT_TRUE(s.levle->Add_bottle_used);
    const auto presses = s.Events("add_tube_press");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].params, (sim::TextPairs{{"bottle", "1"}}));
    // A pour into it is accepted now.
    s.TapBottle(0);
    s.TapBottle(last);
    // The source is still Active while the target already counts one layer, so the count rises
    // before the pour has ended.
    EXPECT_TRUE(s.levle->bottles[0]->Active);
    EXPECT_EQ(extra->numberOfColorsInBottle, 1);
}

TEST(GhostBottle, WithNoneOwnedTheBadgeOffersAndATapOpensTheOffer) {
    EconomyScene s(Level8(0));
    GhostBottle* ghost = Badge(s);
    EXPECT_FALSE(ghost->TextObject->activeSelf());
    // Index 1 holds the pictures for nothing owned and index 0 those for an owned bonus, as the
    // grant below shows.
    EXPECT_EQ(ghost->Value->sprite, ghost->Header[1]);
    EXPECT_EQ(ghost->Plus->sprite, ghost->Center[1]);
    s.TapBottle(static_cast<int>(s.levle->bottles.size()) - 1);
    EXPECT_TRUE(s.bonusPanel->activeSelf());
    EXPECT_EQ(s.bonusPanel->GetComponent<economy::BonusPanel>()->Lable->text, "More Tube");
    // Opening the offer alone must not turn the placeholder into a bottle.
    EXPECT_TRUE(s.levle->bottles.back()->ItsGhostBonus);
    // A grant refreshes the badge: the count and the first pictures.
    s.bonus->AddBonus(economy::kExtraBottle, 1);
    EXPECT_TRUE(ghost->TextObject->activeSelf());
    EXPECT_EQ(ghost->Text->text, "1");
    EXPECT_EQ(ghost->Value->sprite, ghost->Header[0]);
    EXPECT_EQ(ghost->Plus->sprite, ghost->Center[0]);
}

TEST(BoardState, TheDriversStateCarriesTheCoinsAndTheFourCounts) {
    EconomyScene s(Level8(2));
    // These values are written after the scene has started, so the state has to be read from the
    // store at the time of the call.
    Prefs::SetInt(keys::Coins, 135);
    Prefs::SetInt(keys::Bonus_1, 4);
    Prefs::SetInt(keys::Bonus_2, 0);
    Prefs::SetInt(keys::Bonus_3, 7);
    nlohmann::json state;
    app::DescribeBoard(s.world, state);
    EXPECT_EQ(state["coins"], 135);
    // The counts are listed by type from 0 to 3, and a zero keeps its place. The leading 2 comes
    // from the scene's options.
    EXPECT_EQ(state["bonus"], nlohmann::json({2, 4, 0, 7}));
}

}  // namespace
}  // namespace decant::board
