/*
 * Reports the stalemate panel's use to analytics and carries out its choices. Closing only hides
 * the panel, while a restart or a granted skip also deletes the level save. A skip takes two
 * steps: Skip requests the ad, and SkipRew, called by RewardedManager, moves the level on.
 */
#include "economy/NoStep.h"

#include "economy/BonusBehuvior.h"
#include "economy/RewardedManager.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Object.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::economy {

using services::analytics::AnalyticsManager;

void NoStep::OnEnable() {
    AnalyticsManager::SendCustom("stalemate_show");
}

void NoStep::ClosedPanel() {
    AnalyticsManager::SendCustom("stalemate_close");
    gameObject()->SetActive(false);
}

void NoStep::Skip() {
    AnalyticsManager::SendCustom("stalemate_next");
    if (!rewardedManager) return;
    // The code must be set before the ad is asked for, because RewardedManager picks the reward
    // from it.
    rewardedManager->status_reward = RewardedManager::kStalemateSkip;
    rewardedManager->ShowRewarded();
}

void NoStep::Restart() {
    if (levleGeneartor) levleGeneartor->DelSave();
    AnalyticsManager::SendCustom("stalemate_restart");
    if (bonusBehuvior) bonusBehuvior->restartBtnCLikcedInerstitial();
    gameObject()->SetActive(false);
}

void NoStep::SkipRew() {
    if (levleGeneartor) {
        levleGeneartor->DelSave();
        levleGeneartor->Skip_Level();
    }
    gameObject()->SetActive(false);
}

}  // namespace decant::economy
