#include "app/GameSceneParts.h"
#include "economy/BonusBehuvior.h"
#include "economy/CoinsBehuvior.h"
#include "economy/RewardedManager.h"
#include "economy/ShopList.h"
#include "economy/ShopListPanel.h"
#include "economy/SpinningWheel.h"
#include "economy/SpinningWheelPanel.h"
#include "economy/WinningLogic.h"
#include "levels/play/LevleGeneartor.h"
#include "services/settings/ProfilePan.h"

namespace decant::app {

// The prize wheel (its icon on the board's interface, its panel over the board) and the cosmetics shop,
// wired to the level controller, the economy's inventory, wallet and rewarded-ad dispatcher (made by the
// economy's part, which runs first), and to the settings panel, which covers the wheel's icon while open.
void BuildGameSceneWheelShop(GameSceneParts& parts) {
    engine::World& world = parts.world;
    const common::GeneralGameSettings* settings = &parts.context.data->settings;

    economy::SpinningWheel* wheel =
        economy::BuildSpinningWheel(world, parts.hud, parts.panels, settings).wheel;
    wheel->levleGeneartor = parts.levle;
    parts.levle->hooks.pauseWheel = [wheel] { wheel->PauseTrigger(); };
    if (economy::BonusBehuvior* bonus = parts.bonus) {
        wheel->bonusBehuvior.AddBonus = [bonus](int type, int count) { bonus->AddBonus(type, count); };
        bonus->spinningWheel.PauseTrigger = [wheel] { wheel->PauseTrigger(); };
    }
    if (auto* coins = world.FindObjectOfType<economy::CoinsBehuvior>()) {
        wheel->coinsBehuvior.AddCoins = [coins](int n) { coins->AddCoins(n); };
        wheel->coinsBehuvior.GetCoins = [coins] { coins->GetCoins(); };
    }
    if (auto* rewarded = world.FindObjectOfType<economy::RewardedManager>()) {
        wheel->rewardedManager.RequestReward = [rewarded](int code) {
            rewarded->status_reward = code;
            rewarded->ShowRewarded();
        };
        rewarded->spinningWheel.GetRewardSpin = [wheel] { wheel->GetRewardSpin(); };
    }

    economy::ShopList* shop = economy::BuildShopList(world, parts.hud, parts.panels, settings).shop;
    shop->spinningWheel = wheel;
    shop->levleGeneartor = parts.levle;
    shop->BackgroundImage = parts.levle->BackgroundImage;
    // The win screen (made by the win flow's part, before this one) covers the board's interface, so it
    // carries a shop button of its own; the shop opens while it shows.
    if (auto* win = world.FindObjectOfType<economy::WinningLogic>(); win && win->winPanel) {
        shop->winningLogic.winPanel = win->winPanel;
        engine::GameObject* button = world.CreateObject("clickOnShopbtn_win", &win->winPanel->transform());
        button->transform().setPosition({60, 110, 0});
        auto* rect = button->AddComponent<engine::UIRect>();
        rect->size = {90, 90};
        rect->anchor = engine::Anchor::Top;
        // Under the bonus card and the gift boxes: their shades dim it like the rest of the win screen.
        if (win->BonusPanelGlobal)
            button->transform().SetSiblingIndex(win->BonusPanelGlobal->transform().GetSiblingIndex());
        button->AddComponent<engine::Image>()->sprite = "icon:shop";
        button->AddComponent<engine::Button>()->onClick.Add([shop] { shop->clickOnShopbtn(); });
    }

    if (parts.settingsPanel) {
        if (auto* pan = parts.settingsPanel->GetComponent<services::settings::ProfilePan>()) {
            pan->spinningWheel.HideSpinIcon = [wheel] { wheel->HideSpinIcon(); };
            pan->spinningWheel.ShowSpinIcon = [wheel] { wheel->ShowSpinIcon(); };
        }
    }
}

}  // namespace decant::app
