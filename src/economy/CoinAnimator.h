#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/World.h"

namespace decant::economy {

// A burst of coins flying to the coin counter: spawns them all at once, launches one every 0.03 s and tells
// its screen 0.03 s after the last launch. One copy per payout; it stays with the scene.
class CoinAnimator : public engine::Component {
  public:
    static constexpr int kCoinsPerPoint = 11;
    static constexpr float kLaunchInterval = 0.03f;  // seconds of scaled time

    // The screens a burst reports to; bound by whoever spawns the burst.
    struct WinningLogicLink {
        std::function<void()> Transition;  // go on to the next level
    };
    struct GiftLogicLink {
        std::function<void()> EndChoose;
    };

    WinningLogicLink winningLogic;
    GiftLogicLink giftLogic;
    engine::Transform* Target = nullptr;
    std::deque<engine::GameObject*> tempObjs;  // spawned, not launched yet; first in, first out
    engine::Template CoinObj;                  // one coin; given a CoinMover when it has none

    // The win-screen burst: eleven coins at SpawnPos.
    void Spawn(WinningLogicLink winning, engine::Transform* targetPos, engine::Transform* SpawnPos);
    // The gift burst: eleven passes over the spawn points, one coin at each point per pass.
    void Spawn(GiftLogicLink gift, engine::Transform* targetPos,
               const std::vector<engine::Transform*>& Targets);

    engine::Sequence Launch();

  private:
    void SpawnCoinAt(engine::Transform* at);
};

// A coin for the bursts: a UI picture "coin" of `sizePx` design pixels.
engine::Template CoinTemplate(float sizePx = 56);

}  // namespace decant::economy
