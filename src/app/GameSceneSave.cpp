#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/GameSceneParts.h"
#include "board/BottleController.h"
#include "economy/BonusBehuvior.h"
#include "levels/SaveLoadData.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "platform/store/PrefStore.h"
#include "shell/MainLevelListManager.h"

namespace decant::app {

namespace {

using board::BottleController;
using levels::LevleGeneartor;
using levels::SaveLoadData;

using engine::kDesignHeight;
using engine::kDesignWidth;
constexpr int kGlowOrder = 15;  // above the bottles, below the pour stream
constexpr float kGlowSize = 0.35f;
constexpr float kTrailWidth = 0.16f;

SaveLoadData::BottleState StateOf(const BottleController& b) {
    SaveLoadData::BottleState s;
    s.bottle = b.state;
    s.topColor = b.topColor;
    s.fillAmount = b.FillAmount();
    s.numberOfTopColorLayers = b.numberOfTopColorLayers;
    return s;
}

std::vector<SaveLoadData::BottleState> BoardOf(const LevleGeneartor& lg) {
    std::vector<SaveLoadData::BottleState> states;
    states.reserve(lg.bottles.size());
    for (const BottleController* b : lg.bottles)
        states.push_back(StateOf(*b));
    return states;
}

bool SaveBoard(LevleGeneartor& lg, SaveLoadData& save) {
    return save.Save(BoardOf(lg), lg.bottle_fulled, lg.Add_bottle_used);
}

// Rewrites the bottles that have a record from the file, then refreshes the bonus buttons and recounts.
void LoadBoard(LevleGeneartor& lg, SaveLoadData& save) {
    std::vector<SaveLoadData::BottleState> states = BoardOf(lg);
    const auto loaded = save.Load(states);
    if (!loaded) return;
    lg.Add_bottle_used = loaded->BootleIsUsed;
    lg.live.SetCounted(loaded->bottle_fulled_temp);
    for (std::size_t i = 0; i < lg.bottles.size() && i < loaded->applied.size(); ++i) {
        if (!loaded->applied[i]) continue;
        BottleController& b = *lg.bottles[i];
        const SaveLoadData::BottleState& s = states[i];
        lg.live.Change(static_cast<int>(i), [&s](core::Bottle& c) {
            c.layers = s.bottle.layers;
            c.count = s.bottle.count;
            c.hidden = s.bottle.hidden;
            c.placeholder = s.bottle.placeholder;
            c.revealed = s.bottle.revealed;
        });
        b.topColor = s.topColor;
        if (b.ShaderMat) b.ShaderMat->SetFloat("_FillAmount", s.fillAmount);
        b.numberOfTopColorLayers = s.numberOfTopColorLayers;
        b.MarkFull(s.bottle.full);
        b.Load(b.unlockedColor);
    }
    if (lg.bonusBehuvior) lg.bonusBehuvior->BonusEncounter();
    lg.checkFilled();
    // The count is that of the corked bottles, whatever the file said.
    lg.CheckFulled();
    // A board saved with no move left must show its way out at once, not only after a move it cannot make.
    if (!lg.WinIfComplete()) lg.CheckNoStepOnceStarted();
}

// The glow of the back step: a dot in the poured colour with a fading trail behind it.
engine::Template GlowTemplate() {
    engine::Template t;
    t.name = "Glow";
    t.build = [](engine::GameObject& root) {
        auto* sprite = root.AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "circle";
        sprite->size = {kGlowSize, kGlowSize};
        sprite->sortingOrder = kGlowOrder;
        engine::GameObject* trail = root.world().CreateObject("Trail", &root.transform());
        auto* line = trail->AddComponent<engine::LineRenderer>();
        line->startWidth = kTrailWidth;
        line->endWidth = 0;
        line->sortingOrder = kGlowOrder - 1;
        trail->SetActive(false);
    };
    return t;
}

// The stalemate panel, hidden: a plain background and its title. The economy's part adds its message and
// buttons.
engine::GameObject* BuildStaleMatePanel(engine::World& world, engine::Transform* parent) {
    engine::GameObject* panel = world.CreateObject("StaleMate", parent);
    panel->transform().setPosition({kDesignWidth / 2, kDesignHeight / 2, 0});
    panel->AddComponent<engine::UIRect>()->size = {kDesignWidth, kDesignHeight};
    panel->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.75f};
    // A card under the title and the buttons, so none of them sits on the bottles.
    engine::GameObject* card = world.CreateObject("Card", &panel->transform());
    // Tall enough for the title, the message and the three choices the economy part puts on it.
    card->transform().setPosition({kDesignWidth / 2, 680, 0});
    card->AddComponent<engine::UIRect>()->size = {600, 640};
    auto* face = card->AddComponent<engine::Image>();
    face->color = {0.16f, 0.18f, 0.3f, 1};
    face->cornerRadius = 32;
    face->raycastTarget = false;
    engine::GameObject* title = world.CreateObject("Title", &panel->transform());
    title->transform().setPosition({kDesignWidth / 2, 460, 0});
    title->AddComponent<engine::UIRect>()->size = {600, 90};
    auto* text = title->AddComponent<engine::Text>();
    // The check also stops at a board whose only pours move one layer: a question stays true there.
    text->text = "Stuck?";
    text->fontSize = 56;
    text->bold = true;
    panel->SetActive(false);
    return panel;
}

}  // namespace

// The save file of the level in progress, the back step's glow and the stalemate panel. Without a
// persistent data folder (a bare test scene) the level is played without a save file.
void BuildGameSceneSave(GameSceneParts& parts) {
    engine::World& world = parts.world;
    LevleGeneartor* levle = parts.levle;
    levle->Glow = GlowTemplate();
    levle->StaleMate = BuildStaleMatePanel(world, parts.panels);

    if (parts.context.dataDir.empty() || !parts.context.keepsProgress) {
        engine::Log::Info(
            "game scene: no persistent data folder to keep; the level in progress is not saved");
        return;
    }
    auto* save = world.CreateObject("SaveLoadData")->AddComponent<SaveLoadData>();
    save->persistentDataPath = parts.context.dataDir;
    levle->saveLoadData = save;
    const engine::Weak<SaveLoadData> file(save);
    // The board's revision as last written: asked again for the same board (and the file still stands for
    // it), the save writes nothing.
    using Written = std::pair<std::uint64_t, bool>;  // the revision, and whether the extra bottle was used
    auto written = std::make_shared<std::optional<Written>>();
    levle->hooks.saveBoard = [levle, file, written] {
        SaveLoadData* s = file.get();
        if (!s) return;
        const Written now{levle->Board().revision, levle->Add_bottle_used};
        if (*written == now && store::Prefs::GetInt(s->flagKey, 0) == 1) return;
        if (SaveBoard(*levle, *s)) *written = now;
    };
    levle->hooks.deleteSave = [file] {
        if (SaveLoadData* s = file.get()) s->DelSave();
    };
    levle->hooks.loadSave = [levle, file] {
        if (SaveLoadData* s = file.get()) LoadBoard(*levle, *s);
    };
    // Another level chosen than by winning: the board saved is the level being left's.
    parts.deleteMainSave = [dir = parts.context.dataDir] {
        SaveLoadData::DelSave(dir, SaveLoadData::kFileName, common::keys::DataIsSave);
    };
    if (parts.levelListPanel)
        if (auto* list = parts.levelListPanel->GetComponent<shell::MainLevelListManager>())
            list->deleteSave = parts.deleteMainSave;
}

}  // namespace decant::app
