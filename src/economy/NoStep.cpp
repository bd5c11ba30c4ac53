#include "economy/NoStep.h"

#include "economy/BonusBehuvior.h"
#include "economy/RewardedManager.h"
#include "levels/LevleGeneartor.h"
#include "platform/engine/Object.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::economy {

namespace {
void Send(const char* name) {
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->custom_string(name);
}
}  // namespace

void NoStep::OnEnable() {
    Send("stalemate_show");
}

void NoStep::ClosedPanel() {
    Send("stalemate_close");
    gameObject()->SetActive(false);
}

void NoStep::Skip() {
    Send("stalemate_next");
    if (!rewardedManager) return;
    rewardedManager->status_reward = RewardedManager::kStalemateSkip;
    rewardedManager->ShowRewarded();
}

void NoStep::Restart() {
    if (levleGeneartor) levleGeneartor->DelSave();
    Send("stalemate_restart");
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
