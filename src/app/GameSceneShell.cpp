#include "app/BoardFit.h"
#include "app/GameSceneParts.h"
#include "app/TurnPhoneHint.h"
#include "common/Scenes.h"
#include "levels/play/LevleGeneartor.h"
#include "services/rating/RateUs.h"
#include "services/settings/ProfilePan.h"
#include "services/small/CameraConstantWidth.h"
#include "shell/MainLevelListManager.h"
#include "shell/SceanLoader.h"

namespace decant::app {

// The shell's part: scene transitions behind the fade, the camera fits (the designed width on any screen,
// then the board to the free band), and the hidden panels the game scene manager opens (level list, settings,
// rating prompts).
void BuildGameSceneShell(GameSceneParts& parts) {
    engine::World& world = parts.world;
    parts.camera->gameObject()->AddComponent<services::small::CameraConstantWidth>();
    // After the constant-width fit: the bottles then fill the band between the top rows and the bonus row.
    auto* fit = parts.camera->gameObject()->AddComponent<BoardFit>();
    levels::LevleGeneartor* levle = parts.levle;
    fit->slots = [levle] {
        std::vector<engine::Vector3> at;
        for (engine::Transform* slot : levle->bottlesPositions)
            at.push_back(slot->position());
        return at;
    };
    fit->backdrop = levle->BackgroundImage;

    BuildTurnPhoneHint(world);
    shell::SceanLoader* loader = shell::BuildSceanLoader(world, parts.levle->BackgroundImage);
    parts.sceanLoader = loader;
    parts.levle->hooks.loadGameScene = [loader](bool fadeOnly) {
        loader->LoadScene(common::kGameScene, fadeOnly ? shell::SceanLoader::LoadMode::Fade
                                                       : shell::SceanLoader::LoadMode::FadeWithInterstitial);
    };

    parts.levelListPanel = shell::BuildLevelListPanel(world, parts.panels, &parts.context.data->levels).panel;
    parts.settingsPanel = services::settings::BuildProfilePanPanel(world, parts.panels).panel;
    parts.ratePanel = services::rating::BuildRateUsPanel(world, parts.panels, 1, parts.blocked).panel;
    parts.ratePanelSecond = services::rating::BuildRateUsPanel(world, parts.panels, 2, parts.blocked).panel;
}

}  // namespace decant::app
