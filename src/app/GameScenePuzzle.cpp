#include <string>

#include "app/GameSceneParts.h"
#include "common/PrefKeys.h"
#include "levels/PuzzleCheck.h"
#include "levels/SaveLoadData.h"
#include "levels/play/LevleGeneartor.h"
#include "levels/play/PlayTracker.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "platform/store/PrefStore.h"
#include "shell/GameScManger.h"

namespace decant::app {

namespace {
namespace keys = common::keys;
using store::Prefs;

const engine::Color kDark{0.08f, 0.1f, 0.16f, 0.88f};
const engine::Color kGreen{0.12f, 0.45f, 0.25f, 1};
constexpr const char* kPuzzleSaveFile = "PuzzleLine.json";

// The slot's board, by its code: FNV-1a folded into the preference's int.
std::int32_t BoardHash(const std::string& code) {
    std::uint32_t h = 2166136261u;
    for (char c : code)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<std::int32_t>(h & 0x7FFFFFFFu);
}

}  // namespace

std::string OpenPuzzle(PlaySession& session, const std::string& code, engine::World* world) {
    auto checked = levels::CheckPuzzleCode(code);
    if (auto* why = std::get_if<std::string>(&checked)) {
        engine::Log::Warning(*why);
        return *why;
    }
    PlayPuzzle(session, std::get<common::Puzzle>(std::move(checked)), world);
    return {};
}

void PlayPuzzle(PlaySession& session, common::Puzzle puzzle, engine::World* world) {
    session.puzzleCode = common::PuzzleCodeOf(puzzle.level, puzzle.hidden);
    session.puzzle = std::move(puzzle);
    session.daily.reset();
    if (world) LoadGameScene(*world);
}

// A one-off puzzle: the level controller plays the code's board in its own save slot; its win pays nothing
// and fills no bar, and the controls that lead to other levels are put away.
void BuildGameScenePuzzle(GameSceneParts& parts) {
    PlaySession* session = parts.context.session;
    if (!session || !session->puzzle) return;
    engine::World& world = parts.world;
    levels::LevleGeneartor* levle = parts.levle;
    engine::World* w = &world;
    auto leave = [session, w] {
        session->puzzle.reset();
        session->puzzleCode.clear();
        LoadGameScene(*w);
    };

    constexpr float x = 446;  // where the daily's button stands, in the top bar
    engine::Button* button = MakeButton(world, "PuzzleLeave", parts.hud, {x, kTopRowY}, {90, 80}, kDark);
    Picture(world, "Icon", &button->transform(), {x, kTopRowY - 10}, {50, 50}, "icon:close");
    Label(world, "PuzzleLabel", &button->transform(), {x, kTopRowY + 26}, {90, 26}, "Leave", 20);
    button->onClick.Add(leave);

    engine::GameObject* panel = UiObject(world, "PuzzlePanel", parts.panels, {360, 640}, {720, 1280});
    panel->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.7f};
    engine::Transform* p = &panel->transform();
    auto* card = Picture(world, "Card", p, {360, 620}, {600, 520}, "", engine::Color{0.16f, 0.2f, 0.28f, 1});
    card->cornerRadius = 28;
    Label(world, "PuzzleTitle", p, {360, 440}, {560, 80}, "Puzzle solved!", 46);
    engine::Text* pours = Label(world, "PuzzlePours", p, {360, 560}, {560, 60}, "", 38);
    engine::Button* go =
        MakeButton(world, "PuzzleContinue", p, {360, 760}, {360, 100}, kGreen, "Continue", 40);
    go->onClick.Add(leave);
    panel->SetActive(false);

    // A slot that holds another puzzle's board is not this one's.
    const std::int32_t hash = BoardHash(session->puzzleCode);
    if (Prefs::GetInt(keys::Puzzle_Board, 0) != hash) {
        Prefs::SetInt(keys::Puzzle_IsSave, 0);
        Prefs::SetInt(keys::Puzzle_Pours, 0);
        Prefs::SetFloat(keys::Puzzle_Time, 0);
        Prefs::SetInt(keys::Puzzle_Board, hash);
    }
    levle->playLevel = &session->puzzle->level;
    levle->playHidden = session->puzzle->hidden;
    levle->saveFlag = keys::Puzzle_IsSave;
    if (levels::SaveLoadData* save = levle->saveLoadData) {
        save->file = kPuzzleSaveFile;
        save->flagKey = keys::Puzzle_IsSave;
    }
    auto* tracker = world.FindObjectOfType<levels::PlayTracker>();
    if (tracker) {
        tracker->bests.reset();
        tracker->poursKey = keys::Puzzle_Pours;
        tracker->timeKey = keys::Puzzle_Time;
    }
    // The win pays no coins and fills no bar: it shows the pours and leads back.
    auto won = [panel, pours, tracker] {
        if (tracker) {
            const int n = tracker->pours();
            pours->text = std::to_string(n) + (n == 1 ? " pour" : " pours");
        }
        panel->SetActive(true);
    };
    levle->hooks.winLevel = won;
    levle->hooks.completeGame = won;
    if (parts.gameScManger) parts.gameScManger->dailyGame = true;
    for (const char* name : {"openLevelList", "Skip"})
        if (engine::GameObject* o = world.Find(name)) o->SetActive(false);
}

}  // namespace decant::app
