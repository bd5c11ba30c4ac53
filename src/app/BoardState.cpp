#include "app/BoardState.h"

#include "board/BottleController.h"
#include "levels/LevleGeneartor.h"
#include "platform/store/PrefStore.h"
#include "shell/PrefKeys.h"

namespace decant::app {

namespace {
levels::LevleGeneartor* LevelController(engine::World& world) {
    return world.FindObjectOfType<levels::LevleGeneartor>();
}
}  // namespace

void DescribeBoard(engine::World& world, nlohmann::json& answer) {
    levels::LevleGeneartor* levle = LevelController(world);
    if (!levle) return;
    answer["level"] = levle->currentlevelNumberTemp;
    answer["bottle_fulled"] = levle->bottle_fulled;
    answer["Numberofbottles_FilledToWin"] = levle->m_currentLevel.Numberofbottles_FilledToWin;
    nlohmann::json bottles = nlohmann::json::array();
    for (const board::BottleController* b : levle->bottles) {
        nlohmann::json colors = nlohmann::json::array();
        for (const engine::Color& c : b->bottleColors)
            colors.push_back(c.ToHex());
        bottles.push_back({{"bottleColors", colors},
                           {"numberOfColorsInBottle", b->numberOfColorsInBottle},
                           {"numberOfTopColorLayers", b->numberOfTopColorLayers},
                           {"Full", b->Full},
                           {"Active", b->Active},
                           {"Set", b->Set},
                           {"HidenMode", b->HidenMode},
                           {"unlockedColor", b->unlockedColor},
                           {"ItsGhostBonus", b->ItsGhostBonus},
                           {"_FillAmount", b->FillAmount()}});
    }
    answer["bottles"] = std::move(bottles);
    answer["coins"] = store::Prefs::GetInt(shell::keys::Coins, 0);
    answer["bonus"] = {
        store::Prefs::GetInt(shell::keys::Bonus_0, 0), store::Prefs::GetInt(shell::keys::Bonus_1, 0),
        store::Prefs::GetInt(shell::keys::Bonus_2, 0), store::Prefs::GetInt(shell::keys::Bonus_3, 0)};
}

bool BottleCentre(engine::World& world, int index, engine::Vector3& centre) {
    levels::LevleGeneartor* levle = LevelController(world);
    if (!levle || index < 0 || index >= static_cast<int>(levle->bottles.size())) return false;
    centre = levle->bottles[static_cast<size_t>(index)]->transform().position();
    return true;
}

}  // namespace decant::app
