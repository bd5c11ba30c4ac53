#pragma once

#include <array>
#include <functional>
#include <string>

#include "board/BoardLinks.h"
#include "common/Bonuses.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::levels {
class LevleGeneartor;
}

// The bonus inventory of the game scene: the four consumable bonuses (counts in the preference store), their
// buttons, carrying one out, the mix mode, the one grant operation of every reward, and the reward pop-up.
namespace decant::economy {

class BonusOfferHolder;

// The bonus codes and their facts are the bonus table's.
using enum common::BonusCode;
using common::BonusCode;
using common::kButtonCount;
using common::kCodeCount;

class BonusBehuvior : public engine::Component, public board::BonusLink {
  public:
    // What the inventory needs of peers in other parts of the scene, bound by the scene builder; each is
    // skipped while unbound.
    struct SpinningWheelLink {
        std::function<void()> PauseTrigger;
    };
    struct GameScMangerLink {
        engine::GameObject* Blocked = nullptr;  // the input-blocking overlay
    };
    struct SceanLoaderLink {
        // Loads a scene through the transitions, with an interstitial or with the fade only.
        std::function<void(int scene, bool withInterstitial)> LoadScene;
    };
    struct BackStepLink {
        // Undoes the newest pour of the level controller's history; answers whether one was undone.
        std::function<bool()> NextStepBackColor;
    };

    // [SECTION] Peers, wired by the scene builder
    SpinningWheelLink spinningWheel;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    GameScMangerLink gameScManger;
    BonusOfferHolder* bonusOfferHolder = nullptr;
    SceanLoaderLink sceanLoader;
    BackStepLink backStep;

    // [SECTION] Scene objects
    engine::GameObject* AddBonusMenu = nullptr;     // the win screen's bonus card (the win flow shows it)
    engine::GameObject* AddBottleSprite = nullptr;  // over the extra-bottle button once it is used here
    engine::GameObject* AnimSwitcher = nullptr;     // shown while the mix mode is armed
    engine::Template BonusRewImg;                   // the reward pop-up
    engine::Transform* BonusRewParent = nullptr;    // where pop-ups go (a canvas)
    engine::GameObject* CountBonus = nullptr;       // the bonus card's count badge (win flow)
    engine::GameObject* LoseIt = nullptr;           // the bonus card's lose-it button (win flow)
    engine::Image* UiColorSwitch = nullptr;         // the mix button's image
    std::array<engine::Image*, kButtonCount> AddBottleSwitch{};        // the four buttons, by code
    std::array<engine::GameObject*, kButtonCount> BonusRewFlapIcon{};  // "+" badge, count 0
    std::array<engine::GameObject*, kButtonCount> BonusTextIcon{};     // count badge, count above 0
    std::array<engine::GameObject*, 2> CollectButton{};  // the bonus card's free and ad collect (win flow)
    std::array<engine::GameObject*, 2> switchButton{};   // shown only while the mix mode is armed
    engine::Image* BonusSprite = nullptr;                // the bonus card's picture (win flow)
    // Button looks: [1] normal, [0] the extra-bottle button after its use in this level.
    std::array<std::string, 2> ActiveDeactive{"slot:used", "slot:bonus"};
    // One picture per bonus code (6: coins).
    std::array<std::string, kCodeCount> BonusSpriteCollections = common::BonusIcons();
    std::array<std::string, 2> UiSwitherSprite{"icon:mix", "icon:mix_armed"};  // [0] normal, [1] armed
    std::array<engine::Text*, kButtonCount> BonusText{};

    // [SECTION] Scene-lived state
    bool BonusActivated = false;  // the mix mode is armed
    bool bs = false;              // the next extra-bottle use was started by a tap on the placeholder

    // [SECTION] Operations
    void Start() override;  // the button set-up by level

    // The one grant: codes 0..3 add to their count, 4, 5 and 7 to the shop's unlock counters; then refresh.
    void AddBonus(int type, int count);
    // The reward pop-up: the code's picture and the count. Grants nothing.
    void AddBonusReward(int type, int count);
    // Refreshes the four buttons and the placeholder's badge.
    void BonusEncounter() override;
    // Carries out a bonus of code 0..3, or opens its offer when none is owned; bound to the four buttons.
    void DelAndUseBonus(int type);
    // Toggles the mix mode (disarms after a successful mix).
    void BonusButtonSwitch() override;
    // Leaves an armed mix mode and gives the mix back (none for the level 9 prompt's own); does nothing while
    // disarmed.
    void CancelSwitch() override;
    void restartBtnCLikced();
    void restartBtnCLikcedInerstitial();

    bool MixArmed() const override { return BonusActivated; }
    void UseExtraBottle() override;
    void OfferExtraBottle() override;

    // Tutorial hooks of levels 7 and 9. Level 7 lifts the extra slot (the last bottle and its badge) above
    // the prompt's shade; the prompt's tap on it spends the extra bottle. Level 9's prompt arms a free mix
    // (the mixes owned stay as they were) and lifts bottle 1, whose tap mixes it. What a hook lifts goes
    // back down once: 0.6 s after the tap, or at once when no prompt shows.
    void StartTutAdd() override;
    void AddBottleTutorial();
    void TutorialSwitch();
    void TutorialSwitchSetter();
    void awaitDisableAdd();
    void awaitDisable();
    // The extra slot still waits for its bonus (the level 7 prompt has something to show).
    bool ExtraBottleStands() const;
    // The bottle the mix prompt mixes, when it can be mixed now (or nullptr).
    board::BottleController* TutorialMixBottle() const;

    static std::string CountKey(int type) { return common::keys::BonusKey(type); }
    static int Count(int type);

  private:
    void Restart(bool withInterstitial);
    void ShowCount(int type, int n);
    // A press with `n` left: one is used, stored and shown.
    void TakeOne(int type, int n);
    // A press with none left: the offer of more, when there is one.
    void OfferMore(int type);
    void ShowArmed();
    void ShowDisarmed();
    void DelSave();

    bool extraLifted_ = false;  // the extra slot is lifted above the level 7 prompt
    bool mixLifted_ = false;    // bottle 1 is lifted above the level 9 prompt
    bool tutorialMix_ = false;  // the armed mix is the level 9 prompt's, not one of the player's
};

}  // namespace decant::economy
