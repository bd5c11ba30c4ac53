#include <string>

#include "app/AuthoringSession.h"
#include "app/GameSceneParts.h"
#include "common/PrefKeys.h"
#include "economy/CoinsBehuvior.h"
#include "economy/NoStep.h"
#include "levels/SaveLoadData.h"
#include "levels/SearchJobs.h"
#include "levels/play/LevleGeneartor.h"
#include "levels/play/PlayTracker.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "shell/DailyBehuvior.h"
#include "shell/GameScManger.h"
#include "shell/SceanLoader.h"

namespace decant::app {

namespace {
namespace keys = common::keys;

const engine::Color kDark{0.08f, 0.1f, 0.16f, 0.88f};
const engine::Color kGreen{0.12f, 0.45f, 0.25f, 1};  // white text on it reads at about 5.9:1
constexpr const char* kDailySaveFile = "DailyLine.json";

// The generator's board for a date and attempt, by the daily recipe, in an authoring scene of its own.
std::optional<common::Level> MakeDailyCandidate(const levels::GameData& data, levels::CivilDate date,
                                                int attempt) {
    levels::GameData palette;
    palette.settings = data.settings;
    AuthoringSession session(std::move(palette), levels::DailySeed(date, attempt));
    using R = levels::DailyRecipe;
    if (!session.Generate(
            {R::kLevelNumber, R::kColours, R::kBottles, R::kTwoRuns, R::kThreeRuns, R::kFourRuns}))
        return std::nullopt;
    common::Level level = session.candidate();
    level.level_name = "Daily " + levels::DateText(date);
    return level;
}

// The daily win panel: the coins, the streak and the strip of the last seven days.
void BuildDailyPanel(engine::World& world, engine::Transform* panels, shell::DailyBehuvior* daily) {
    engine::GameObject* panel = UiObject(world, "DailyPanel", panels, {360, 640}, {720, 1280});
    panel->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.7f};
    engine::Transform* p = &panel->transform();
    auto* card = Picture(world, "Card", p, {360, 620}, {600, 700}, "", engine::Color{0.16f, 0.2f, 0.28f, 1});
    card->cornerRadius = 28;
    Label(world, "DailyTitle", p, {360, 340}, {560, 80}, "Daily puzzle solved!", 46);
    Picture(world, "DailyCoin", p, {290, 470}, {70, 70}, "coin");
    daily->CoinsText = Label(world, "DailyCoins", p, {470, 470}, {260, 70}, "+50", 48);
    daily->StreakText = Label(world, "DailyStreak", p, {360, 570}, {560, 60}, "", 38);
    for (int k = 0; k < shell::DailyBehuvior::kStripDays; ++k) {
        const engine::Vector2 at{360 + (static_cast<float>(k) - 3) * 76, 690};
        daily->Strip[static_cast<std::size_t>(k)] = Picture(
            world, "DailyDay_" + std::to_string(k), p, at, {60, 60}, "circle", engine::Color{1, 1, 1, 0.18f});
        daily->StripDays[static_cast<std::size_t>(k)] =
            Label(world, "DailyDayText_" + std::to_string(k), p, at, {60, 60}, "", 24);
    }
    engine::Button* go =
        MakeButton(world, "DailyContinue", p, {360, 860}, {360, 100}, kGreen, "Continue", 40);
    go->onClick.Add([daily] { daily->Continue(); });
    panel->SetActive(false);
    daily->Panel = panel;
}
}  // namespace

void LoadGameScene(engine::World& world) {
    if (shell::SceanLoader* loader = shell::SceanLoader::Instance.get()) {
        loader->LoadScene(kGameScene, shell::SceanLoader::LoadMode::Fade);
    } else {
        world.LoadScene(kGameScene);
    }
}

// The daily puzzle: in the main game its button; in the daily game the level controller plays the daily
// board with its own save slot and win, and the controls that lead to other levels are put away.
void BuildGameSceneDaily(GameSceneParts& parts) {
    engine::World& world = parts.world;
    PlaySession* session = parts.context.session;
    levels::LevleGeneartor* levle = parts.levle;
    auto* daily = world.CreateObject("DailyBehuvior")->AddComponent<shell::DailyBehuvior>();
    daily->searchJobs = world.FindObjectOfType<levels::SearchJobs>();
    daily->levleGeneartor = levle;
    daily->coinsBehuvior = world.FindObjectOfType<economy::CoinsBehuvior>();
    BuildDailyPanel(world, parts.panels, daily);
    daily->Status = Label(world, "DailyStatus", parts.hud, {360, 300}, {600, 50}, "", 30);

    const bool dailyGame = session && session->daily;
    // In the top bar, beside the hint.
    constexpr float x = 446;
    engine::Button* button =
        MakeButton(world, dailyGame ? "DailyLeave" : "Daily", parts.hud, {x, kTopRowY}, {90, 80}, kDark);
    Picture(world, "Icon", &button->transform(), {x, kTopRowY - 10}, {50, 50},
            dailyGame ? "icon:close" : "icon:daily");
    Label(world, "DailyLabel", &button->transform(), {x, kTopRowY + 26}, {90, 26},
          dailyGame ? "Leave" : "Daily", 20);
    // A one-off puzzle leads nowhere but back: no daily from it.
    if (!session || session->puzzle) {
        button->gameObject()->SetActive(false);
        return;
    }
    daily->today = session->today;
    const levels::GameData* data = parts.context.data;
    daily->makeCandidate = [data](levels::CivilDate date, int attempt) {
        return MakeDailyCandidate(*data, date, attempt);
    };
    engine::World* w = &world;
    daily->play = [session, w](const common::Level& level, levels::CivilDate date) {
        session->daily = level;
        session->dailyDate = date;
        LoadGameScene(*w);
    };
    daily->leave = [session, w] {
        session->daily.reset();
        LoadGameScene(*w);
    };
    if (!dailyGame) {
        button->onClick.Add([daily] { daily->OpenDaily(); });
        daily->DailyButton = button->gameObject();
        return;
    }
    button->onClick.Add([daily] { daily->Continue(); });

    // The daily game.
    daily->dailyMode = true;
    daily->date = session->dailyDate;
    levle->playLevel = &*session->daily;
    levle->saveFlag = keys::Daily_IsSave;
    if (levels::SaveLoadData* save = levle->saveLoadData) {
        save->file = kDailySaveFile;
        save->flagKey = keys::Daily_IsSave;
    }
    levle->hooks.winLevel = [daily] { daily->DailyWon(); };
    levle->hooks.completeGame = [daily] { daily->DailyWon(); };
    if (parts.gameScManger) parts.gameScManger->dailyGame = true;
    if (auto* tracker = world.FindObjectOfType<levels::PlayTracker>()) {
        tracker->bests.reset();
        tracker->poursKey = keys::Daily_Pours;
        tracker->timeKey = keys::Daily_Time;
    }
    // Nothing leads from the daily game to another level but its own way back.
    for (const char* name : {"openLevelList", "Skip"})
        if (engine::GameObject* o = world.Find(name)) o->SetActive(false);
}

}  // namespace decant::app
