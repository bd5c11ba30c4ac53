#include "app/LevelVisit.h"

#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "economy/SpinningWheel.h"
#include "levels/SaveLoadData.h"

namespace decant::app {

namespace keys = common::keys;

void PrepareLevelVisit(GameApp& app, int level, bool panels) {
    store::PrefStore& prefs = app.prefs();
    // A run that keeps nothing writes nothing, a removal included.
    if (app.keepsProgress() && !app.dataDir().empty())
        levels::SaveLoadData::DelSave(app.dataDir(), levels::SaveLoadData::kFileName, keys::DataIsSave);
    prefs.SetInt(keys::DataIsSave, 0);
    prefs.DeleteKey(keys::Play_Pours);
    prefs.DeleteKey(keys::Play_Time);
    prefs.SetInt(keys::current_Level_Index, level);
    app.session().daily.reset();
    if (panels) return;
    for (const char* shown : {keys::StyleGrant_3, keys::StyleGrant_10, keys::StyleGrant_15,
                              keys::BonusTutorial_7, keys::BonusTutorial_9}) {
        const std::string name(shown);
        if (name.ends_with("_" + std::to_string(level))) prefs.SetInt(shown, 1);
    }
}

void SettleLevelVisit(GameApp& app, bool panels) {
    if (panels) return;
    if (auto* wheel = app.world().FindObjectOfType<economy::SpinningWheel>())
        wheel->CancelInvoke(&economy::SpinningWheel::StartOpen);
}

bool GoToLevel(GameApp& app, int level, bool panels, std::string* error) {
    const int count = static_cast<int>(app.data().levels.game_levels.size());
    if (level < 1 || level > count) {
        *error = "no level " + std::to_string(level) + " in the catalogue, which has levels 1 to " +
                 std::to_string(count);
        return false;
    }
    PrepareLevelVisit(app, level, panels);
    engine::World& world = app.world();
    world.LoadScene(common::kGameScene);
    app.Frame(app.options().step);  // the load happens at the end of this frame
    app.Frame(app.options().step);  // the new scene's Start runs here
    SettleLevelVisit(app, panels);
    app.Frame(app.options().step);  // the bottles take taps from the frame after their Start
    return true;
}

}  // namespace decant::app
