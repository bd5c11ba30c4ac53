/*
 * Spawns a burst of coins into a queue and launches them one by one. Launch waits, takes the front
 * coin, points its CoinMover at Target and starts itself again; once the queue is empty it calls
 * the bound screen link instead and ends.
 */
#include "economy/CoinAnimator.h"

#include "economy/CoinMover.h"
#include "platform/engine/UI.h"

namespace decant::economy {

void CoinAnimator::Spawn(WinningLogicLink winning, engine::Transform* targetPos,
                         engine::Transform* SpawnPos) {
    winningLogic = std::move(winning);
    giftLogic = {};
    Target = targetPos;
    for (int i = 0; i < kCoinsPerPoint; ++i)
        SpawnCoinAt(SpawnPos);
    StartSequence(Launch());
}

void CoinAnimator::Spawn(GiftLogicLink gift, engine::Transform* targetPos,
                         const std::vector<engine::Transform*>& Targets) {
    giftLogic = std::move(gift);
    // Launch tries Transition first, so one left from a win burst would be called in place of
    // EndChoose.
    winningLogic = {};
    Target = targetPos;
    for (int pass = 0; pass < kCoinsPerPoint; ++pass) {
        for (engine::Transform* at : Targets)
            SpawnCoinAt(at);
    }
    StartSequence(Launch());
}

void CoinAnimator::SpawnCoinAt(engine::Transform* at) {
    // Even when nothing is spawned, Launch finds the queue empty after one interval and still
    // reports.
    if (!at || !CoinObj.build) return;
    engine::GameObject* coin = world().Instantiate(CoinObj, at->position(), 0, &transform());
    tempObjs.push_back(coin);
}

engine::Sequence CoinAnimator::Launch() {
    // Eleven coins leave at about 0.03 s to 0.33 s and the report follows at 0.36 s, without
    // waiting for the last ones to land.
    co_await engine::Wait(kLaunchInterval);
    if (tempObjs.empty()) {
        if (winningLogic.Transition) {
            winningLogic.Transition();
        } else if (giftLogic.EndChoose) {
            giftLogic.EndChoose();
        }
        co_return;
    }
    engine::GameObject* coin = tempObjs.front();
    tempObjs.pop_front();
    auto* mover = coin->GetComponent<CoinMover>();
    if (!mover) mover = coin->AddComponent<CoinMover>();
    mover->Init(Target);
    StartSequence(Launch());
}

engine::Template CoinTemplate(float sizePx) {
    engine::Template t;
    t.name = "Coin";
    t.build = [sizePx](engine::GameObject& root) {
        root.AddComponent<engine::UIRect>()->size = {sizePx, sizePx};
        auto* image = root.AddComponent<engine::Image>();
        image->sprite = "coin";
        image->raycastTarget = false;
        root.AddComponent<CoinMover>();
    };
    return t;
}

}  // namespace decant::economy
