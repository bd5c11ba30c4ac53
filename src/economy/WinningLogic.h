#pragma once

// The win screen, from the won level to the next: the result panel, the rating prompt of fixed levels, the
// two progress bars, the bonus card of bonus levels, the gift boxes of gift levels and, last, the earned
// panel that pays 10 coins or more for a rewarded ad (the needle's amount in the first variant, 160 in the
// second). Paying out flies the coins to the counter and then loads the next level.

#include <array>
#include <string>

#include "economy/HubLink.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::levels {
class LevleGeneartor;
}
namespace decant::economy {

class BonusBehuvior;
class CoinsBehuvior;
class FilledBarContol;
class MultiplHolder;
class RewardedManager;

class WinningLogic : public engine::Component {
  public:
    static constexpr int kEarned = 10;             // coins without the ad
    static constexpr int kSecondVariantPay = 160;  // coins the second variant's ad pays
    static constexpr int kFreeCardUpTo = 16;       // cards of later levels need a rewarded ad
    static constexpr float kClaimCountSeconds = 0.5f;
    static constexpr float kAfterRewardDelay = 0.2f;  // second variant: the ad's pay-out goes on by itself
    static constexpr int kAltButtonFrom = 5;          // second variant's alternative next-level control
    static constexpr int kAltButtonEvery = 3;

    // [SECTION] Collaborators
    RewardedManager* rewardedManager = nullptr;
    CoinsBehuvior* coinsBehuvior = nullptr;
    BonusBehuvior* bonusBehuvior = nullptr;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    HubLink gameScManger;  // its Blocked overlay and the settings
    FilledBarContol* filledBar = nullptr;
    MultiplHolder* multiplHolder = nullptr;

    // [SECTION] The bonus card of this level
    int CountBonusInt = 0;
    int TypeBonus = 0;  // a bonus code

    // [SECTION] Panels and controls
    engine::GameObject* GiftPanel = nullptr;
    engine::GameObject* EarnedPanel = nullptr;   // first variant
    engine::GameObject* EarnedPanel2 = nullptr;  // second variant
    engine::GameObject* LevelText = nullptr;
    engine::GameObject* LevelTex2 = nullptr;  // its first child's text shows the result word
    engine::GameObject* NextLevelButton = nullptr;
    std::array<engine::GameObject*, 2> NextLevelButton2{};
    engine::GameObject* RewButton = nullptr;          // the earned panel's ad button
    engine::GameObject* RewButton2 = nullptr;         // the same on the second variant's panel
    engine::Template CoinAnimatorObj;                 // holds a CoinAnimator
    engine::Transform* CoinAnimatorParent = nullptr;  // where its copies go (under a canvas)
    engine::Transform* TargetCoins = nullptr;
    engine::Transform* SpawnPos = nullptr;
    engine::Transform* SpawnPos2 = nullptr;
    engine::GameObject* winPanel = nullptr;       // its first child shows the chosen background
    engine::GameObject* win_all_panel = nullptr;  // likewise
    engine::GameObject* NexLvlButton = nullptr;
    engine::GameObject* RatePanel = nullptr;
    engine::GameObject* RatePanelSecond = nullptr;
    engine::Text* ClaimTxt = nullptr;
    engine::Text* ClaimTxt2 = nullptr;
    engine::GameObject* BonusPanel = nullptr;        // the card's content
    engine::GameObject* NextBonusPanel = nullptr;    // shown once the card is collected
    engine::GameObject* BonusPanelGlobal = nullptr;  // the card as a whole

    // [SECTION] State
    int curLvl = 0;
    int EarnetCount = 0;
    bool ActivatedBonus = false;   // cleared by the bars when they open the card
    bool ActivatedGift = false;    // cleared by the bars when they open the gift boxes
    bool loadAfterReward = false;  // the next level loads with a plain fade, no interstitial
    bool SecondVariant = false;
    const std::array<std::string, 10> WinText{"Awesome!",   "Congratulations!", "Perfect!", "Excellent!",
                                              "Completed!", "Wanderful!",       "Great!",   "Marvelous!",
                                              "Amazing!",   "Magnificent!"};

    // [SECTION] Operations
    void InitWin();
    void AddActiveBonus(int curLvl);
    void ActiveBonus();
    void SetActiveGiftPanel();
    void Claim();
    void ClaimCardReward();
    void LoseItLogic();
    void GetGift(int CoinsSetter);
    void GetRewarded();
    void ClaimReward();
    void LoadGame();
    void Transition();
    void CompleteGame();
    void InitBonus();

    // The bonus code of a bonus record's gift.
    static int BonusCodeOf(int bonusType);
    bool payingOut() const { return payingOut_; }

  private:
    engine::Sequence CountClaim(engine::Text* text, int target);
    void ShowBackground(engine::GameObject* panel);
    void PlayWinSound();
    void HideCard();
    void HoldForGift();       // shows the input block while gift boxes are still due after the card
    bool payingOut_ = false;  // LoadGame ran: a second press (or the ad's delayed call) pays nothing more
};

}  // namespace decant::economy
