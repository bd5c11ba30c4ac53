/*
 * Reads the bottles of the running scene for the driver and the bot: as JSON, as a short summary,
 * as a core board or as world positions. Each public function starts with FindBoard, which looks
 * for the game's level controller first and the tutorial step's level second, and gives no value
 * when neither is there. The found board holds pointers into live scene objects, so it is looked
 * up afresh on each call and dropped when the function returns.
 */
#include "app/BoardState.h"

#include <optional>
#include <vector>

#include "board/BottleController.h"
#include "common/Bonuses.h"
#include "common/PrefKeys.h"
#include "economy/HintGiver.h"
#include "levels/play/LevleGeneartor.h"
#include "levels/play/OutlookWatcher.h"
#include "platform/store/PrefStore.h"
#include "tutorial/TutorialBottle.h"
#include "tutorial/TutorialLevelInstance.h"

namespace decant::app {

namespace {
// The board of the scene: the game's level controller, or the tutorial step's level.
struct Board {
    int level = 0;
    // Points at a member of the scene's controller, so it is valid only while that object lives.
    // Both paths of FindBoard set it before they return a Board, which is why the callers use it
    // without a null check.
    const board::LiveBoard* live = nullptr;
    std::vector<const board::BottleController*> bottles;
};

std::optional<Board> FindBoard(engine::World& world) {
    Board b;
    if (auto* levle = world.FindObjectOfType<levels::LevleGeneartor>()) {
        b.level = levle->currentlevelNumberTemp;
        b.live = &levle->live;
        b.bottles.assign(levle->bottles.begin(), levle->bottles.end());
        return b;
    }
    if (auto* step = world.FindObjectOfType<tutorial::TutorialLevelInstance>()) {
        b.level = step->getCurrentLevelIndex();
        b.live = &step->live;
        // An entry that is null or has no BottleController is left out, so an index into the
        // result counts only the bottles kept.
        for (const tutorial::TutorialBottle* t : step->bottles)
            if (auto* c = t ? t->gameObject()->GetComponent<board::BottleController>() : nullptr)
                b.bottles.push_back(c);
        return b;
    }
    return std::nullopt;
}
}  // namespace

void DescribeBoard(engine::World& world, nlohmann::json& answer) {
    std::optional<Board> found = FindBoard(world);
    if (!found) return;
    answer["level"] = found->level;
    answer["bottle_fulled"] = found->live->value().bottlesCounted;
    answer["Numberofbottles_FilledToWin"] = found->live->value().filledToWin;
    nlohmann::json bottles = nlohmann::json::array();
    for (const board::BottleController* b : found->bottles) {
        nlohmann::json colors = nlohmann::json::array();
        // Every entry of bottleColors is written, whatever numberOfColorsInBottle says; that count
        // goes out beside the list.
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
    answer["coins"] = store::Prefs::GetInt(common::keys::Coins, 0);
    nlohmann::json counts = nlohmann::json::array();
    for (int code = 0; code < common::kButtonCount; ++code)
        counts.push_back(store::Prefs::GetInt(common::kBonuses[static_cast<std::size_t>(code)].countKey, 0));
    answer["bonus"] = std::move(counts);
    // Stays null, as distinct from false, when the scene has no OutlookWatcher or the watcher has
    // no verdict to give.
    answer["dead_end"] = nullptr;
    if (auto* watcher = world.FindObjectOfType<levels::OutlookWatcher>())
        if (std::optional<bool> dead = watcher->DeadEnd()) answer["dead_end"] = *dead;
    answer["hint"] = nullptr;
    if (auto* hint = world.FindObjectOfType<economy::HintGiver>())
        if (auto move = hint->shown()) answer["hint"] = {{"from", move->from}, {"to", move->to}};
}

std::optional<BoardSummary> SummariseBoard(engine::World& world) {
    std::optional<Board> found = FindBoard(world);
    if (!found) return std::nullopt;
    const core::Board& board = found->live->value();
    // Starts as idle, and one bottle with Active or Set is enough to clear it; an empty bottle
    // list therefore counts as idle.
    BoardSummary s{found->level, board.bottlesCounted, board.filledToWin, true};
    for (const board::BottleController* b : found->bottles)
        if (b->Active || b->Set) s.idle = false;
    return s;
}

std::optional<core::Board> CoreBoard(engine::World& world) {
    std::optional<Board> found = FindBoard(world);
    if (!found) return std::nullopt;
    // The optional takes a copy, so a caller can change its board without touching the scene.
    return found->live->value();
}

bool BottleCentre(engine::World& world, int index, engine::Vector3& centre) {
    std::optional<Board> found = FindBoard(world);
    // On false `centre` keeps the value it came with. With 5 bottles the valid indices are 0 to 4;
    // the negative test must come before the cast to size_t.
    if (!found || index < 0 || index >= static_cast<int>(found->bottles.size())) return false;
    centre = found->bottles[static_cast<size_t>(index)]->transform().position();
    return true;
}

std::vector<engine::Vector3> BottleCentres(engine::World& world) {
    std::vector<engine::Vector3> centres;
    if (std::optional<Board> found = FindBoard(world))
        for (const board::BottleController* b : found->bottles)
            centres.push_back(b->transform().position());
    return centres;
}

}  // namespace decant::app
