#pragma once

// The prize wheel of the game scene: opens by itself on level 11 and once per launch from level 12, then
// offers a spin icon for 60 s each time a cooldown has passed during play. One free spin per opening, one
// more for a rewarded ad; the wheel lands on one of up to eight prizes.

#include <array>
#include <functional>
#include <string>

#include "common/Bonuses.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"

namespace decant::levels {
class LevleGeneartor;
}

namespace decant::economy {

class SpinningWheel : public engine::Component {
  public:
    static constexpr int kRewardCode = 8;               // the rewarded-ad dispatcher's code of the ad spin
    static constexpr int kAutoOpenLevel = 11;           // the wheel exists from this level on
    static constexpr float kIconSeconds = 60;           // the icon countdown
    static constexpr float kAfterSpinSeconds = 30;      // the panel closes this long after an ad spin began
    static constexpr float kDefaultAwaitCounter = 180;  // when no remote configuration is running

    // One prize: the bonus code shown in the pop-up (6 for coins) and the count.
    struct Prize {
        int type = -1;
        int count = 0;
    };
    // The prize of a sector index; index 0 and indices beyond the table pay nothing (type -1).
    static Prize PrizeOf(int index);
    // The short caption a sector shows ("Bottle", "10", ...), named as the bonus buttons' pictures read;
    // empty for an index without a prize.
    static std::string PrizeCaption(int index);
    // What the prize card calls a prize of that bonus code ("Extra bottle", ..., "Coins" for 6).
    static std::string PrizeName(int type);
    // "{0:00} : {1:00}" of the whole minutes and seconds of a countdown.
    static std::string FormatCountdown(float remaining);

    // [SECTION] Peers, bound by the scene builder. Unbound calls fall back as noted.
    struct RewardedManagerLink {
        // Writes the pending reward code, then asks the ad manager for a rewarded ad; unbound: no ad spin.
        std::function<void(int code)> RequestReward;
    };
    struct CoinsBehuviorLink {
        std::function<void(int)> AddCoins;  // unbound: adds to the stored "Coins"
        std::function<void()> GetCoins;     // shows the balance; unbound: nothing
    };
    struct BonusBehuviorLink {
        std::function<void(int type, int count)> AddBonus;  // unbound: adds to the stored "Bonus_{type}"
        // The pop-up picture of each bonus code (6 is the coin).
        std::array<std::string, common::kBonuses.size()> BonusSpriteCollections = common::BonusIcons();
    };
    struct GameScMangerLink {
        std::function<bool()> InGame;  // the manager's InGame; unbound: always in play
    };

    RewardedManagerLink rewardedManager;
    CoinsBehuviorLink coinsBehuvior;
    BonusBehuviorLink bonusBehuvior;
    levels::LevleGeneartor* levleGeneartor = nullptr;  // its BackColorCheck gates the icon; none: idle
    GameScMangerLink gameScManger;

    // [SECTION] State, in the order the behaviour describes it
    float LastWatch = 0;  // the cooldown's reference time, seconds of the game clock
    static constexpr float CIRCLE = 360;
    float AngleGift = 45;  // degrees per sector
    float minutes = 0;
    float seconds = 0;
    engine::AnimationCurve curveWheel;          // 0..1 over normalised spin time 0..1; empty: linear
    engine::GameObject* BonusRewImg = nullptr;  // the prize pop-up (shown and filled, not copied)
    engine::Text* BonusRewName = nullptr;       // on the pop-up: what was won (may be absent)
    engine::Button* CancleBtn = nullptr;
    engine::Button* RewardSpinBtn = nullptr;
    engine::Button* SpinBtn = nullptr;
    engine::GameObject* SpinIcon = nullptr;
    engine::Text* Times = nullptr;  // the icon's countdown text
    engine::GameObject* SpinPanel = nullptr;
    engine::Transform* Wheel = nullptr;  // turns; its sectors are its children
    engine::Text* TextSpin = nullptr;    // the countdown shown after the ad spin
    std::array<std::string, 2> BtnSpites{"icon:spin", "icon:spin_spent"};         // ready, spent
    std::array<std::string, 2> CancleSprites{"icon:close", "icon:close_locked"};  // usable, locked
    bool OnceSpin = false;                      // the free spin of this opening is unused
    bool StartAwaitTrigger = false;             // waiting for the cooldown
    bool StartTimer = false;                    // the icon countdown runs
    float AwaitCounter = kDefaultAwaitCounter;  // the cooldown, seconds
    float AwaitCounterText = 0;
    float TimeToEnd = 0;  // seconds left of the icon countdown (and of the after-spin text)
    float TimeToRotate = 4;
    float startAngle = 0;  // the wheel's rest angle, degrees
    float timeRotation = 0;
    int NumberCircle = 5;
    int NumberGift = 8;
    bool afterReward = false;  // the ad spin of this opening has started
    float awaiter = 0;         // seconds since the ad spin started
    bool OpenAgain = false;    // mirrors "OpenSpinAgain"
    bool Hiden = false;        // another panel covers the icon
    // StartCheck runs from this component's Start; the game scene manager clears this when it calls
    // StartCheck itself, in its own scene start.
    bool startCheckOnStart = true;
    int lastPrizeIndex = 0;  // the index drawn by the last spin (0 before any)

    // [SECTION] Operations
    void Awake() override;
    void Start() override;
    void Update() override;

    void StartCheck();
    void StartTrigger();
    void TimerStart();
    void TimerEnd();
    void PauseTrigger();
    void HideSpinIcon();
    void ShowSpinIcon();
    void OpenSpinPanel();
    void StartOpen();
    void RotateNow();
    void RewardSpin();
    void GetRewardSpin();
    void Cancle();
    void GetSpinReward(int id);
    void BonusPopUp(int type, int count);
    engine::Sequence Spin();

    bool spinning() const { return !spin_.done(); }

  private:
    void Open(const char* event);
    bool InGame() const { return !gameScManger.InGame || gameScManger.InGame(); }
    static void Send(const std::string& event);
    static void SetShown(engine::Button* button, bool shown);
    static void SetLook(engine::Button* button, const std::string& sprite);
    static void Fire(engine::Button* button, const std::string& trigger);
    engine::SequenceHandle spin_;
};

}  // namespace decant::economy
