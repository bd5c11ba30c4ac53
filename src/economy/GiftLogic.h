#pragma once

// The gift-box screen of gift levels: four boxes show their coin amounts, close and are shuffled; the player
// picks one, may open one more for each rewarded ad (up to all four) and collects the open boxes' coins,
// which fly to the counter before the sum goes back to the win screen.

#include <array>
#include <vector>

#include "economy/HubLink.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::economy {

class CoinsBehuvior;
class RewardedManager;
class WinningLogic;

class GiftLogic : public engine::Component {
  public:
    static constexpr int kBoxes = 4;
    static constexpr float kRevealSeconds = 2.9f;  // from showing to the shuffle
    static constexpr float kWiggleMin = 1.5f;      // seconds between wiggles of the closed boxes
    static constexpr float kWiggleMax = 3.0f;
    static constexpr float kCountSeconds = 0.5f;
    static constexpr int kCountHead = 10;       // the screen's count starts this far above the balance
    static constexpr float kCloseDelay = 0.8f;  // from the burst's end to the hand-back

    // [SECTION] Collaborators
    CoinsBehuvior* coinsBehuvior = nullptr;
    WinningLogic* winningLogic = nullptr;
    RewardedManager* rewardedManager = nullptr;
    HubLink gameScManger;  // its Blocked overlay and the settings

    // [SECTION] Scene objects
    engine::Template CoinMover;  // holds a CoinAnimator, spawned for the burst
    engine::Animator* GlobalBoxAmim = nullptr;
    engine::GameObject* CollectText = nullptr;
    engine::GameObject* RewardButton = nullptr;
    engine::GameObject* CollectButton = nullptr;
    std::array<engine::GameObject*, kBoxes> BoxHolders{};
    std::array<engine::GameObject*, kBoxes> CoinGraphics{};
    engine::Image* Bg = nullptr;
    std::array<engine::Animator*, kBoxes> BoxHoldersAnimator{};
    std::array<engine::Button*, kBoxes> BoxButton{};
    std::array<engine::Text*, kBoxes> CoinText{};
    engine::Text* GlobalCoinText = nullptr;
    std::array<int, kBoxes> CoinReward{10, 20, 30, 40};
    engine::Transform* CoinTarget = nullptr;
    std::array<engine::Transform*, kBoxes> CoinSpawn{};

    // [SECTION] State
    std::vector<engine::Transform*> SpawnPoints;  // the picked boxes' spawn points, in pick order
    std::array<bool, kBoxes> BoxOpen{};
    bool BoxShaffle = false;
    float timer = 0;
    float timerRandom = 0;
    int EarnetCount = 0;

    // [SECTION] Operations
    void OnEnable() override;  // the screen is shown: reveal the boxes
    void Update() override;    // the wiggle
    void StartSuffle();
    void GiftSelected(int selected);
    void MoreButtons();
    void GiftRewarded();
    void Collect();
    void EndChoose();
    void BackToMenu();

    bool collecting() const { return collecting_; }

  private:
    engine::Sequence CountCoins(int from, int to);
    float DrawWait();
    void SetBoxesPickable();
    std::array<engine::Event<>::Token, kBoxes> pickTokens_{};
    bool collecting_ = false;  // Collect ran: a second press pays nothing more
};

}  // namespace decant::economy
