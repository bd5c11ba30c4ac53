#include "app/Bot.h"

#include <map>

#include "app/BoardState.h"
#include "app/Scenes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"

namespace decant::app {

namespace {
// The pour's completion step runs 0.15 s after the return; the bot leaves a little more.
constexpr double kSettleSeconds = 0.25;
// Between looks at the board: reading it every frame would cost more than the game itself.
constexpr double kPollSeconds = 0.1;
// Buttons that lead on from the screens around the board, in the order the bot tries them.
const std::vector<std::string> kLeadOnButtons = {
    "AdCloseButton", "NextLevelButton", "Claim", "ClaimReward", "LoseIt", "Collect", "Cancle", "Accept",
    "StartGame", "CloseSpin", "NoThanks", "Cancle_1", "Later", "GiftSelected_0", "openMainMenu", "CancleBtn",
    "NextLevelButton2_1",
    // the level-numbered prompts: the style ones close, the bonus ones are done as they ask
    "DisableThisGameObj", "DisableThisGameObj_1", "DisableThisGameObj_4", "AddBottleTutorial",
    "TutorialSwitch", "TutorialSwitchSetter"};

}  // namespace

// The same liquid in every bottle (flags of the pour phases aside).
static bool SameLiquid(const core::Board& a, const core::Board& b) {
    if (a.bottles.size() != b.bottles.size()) return false;
    for (size_t i = 0; i < a.bottles.size(); ++i) {
        const core::Bottle &x = a.bottles[i], &y = b.bottles[i];
        if (x.count != y.count || x.placeholder != y.placeholder) return false;
        for (int k = 0; k < x.count; ++k)
            if (common::LiquidKey(x.layers[static_cast<size_t>(k)]) !=
                common::LiquidKey(y.layers[static_cast<size_t>(k)]))
                return false;
    }
    return true;
}

bool Bot::Replan(const core::Board& board) {
    // The order the catalogue's stored solutions came from: the bot's games (and the traces recorded from
    // them) stay as they were.
    levels::SolveOptions options;
    options.order = levels::SearchOrder::Catalogue;
    levels::SolveResult result = levels::Solve(board, options);
    plan_ = result.solution;
    next_ = 0;
    if (result.status != levels::SolveStatus::Solvable) {
        engine::Log::Warning(std::string("bot: the board is ") + levels::SolveStatusName(result.status));
        return false;
    }
    return true;
}

bool Bot::BoardCovered() const {
    auto* camera = engine::Camera::main();
    if (!camera) return false;
    std::vector<engine::Vector2> points;
    for (const engine::Vector3& centre : BottleCentres(app_.world()))
        points.push_back(camera->WorldToScreenPoint(centre));
    return engine::UI::RaycastAny(app_.world(), points);
}

void Bot::TapBottle(int index) {
    engine::Vector3 centre;
    if (!BottleCentre(app_.world(), index, centre)) return;
    auto* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vector2 p = camera->WorldToScreenPoint(centre);
    app_.world().QueuePress(p);
    app_.world().QueueRelease(p);
}

bool Bot::ClickFirstShown(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        engine::GameObject* o = app_.world().Find(name);
        if (!o || !o->activeInHierarchy()) continue;
        auto* rect = o->GetComponent<engine::UIRect>();
        auto* button = o->GetComponent<engine::Button>();
        if (!rect || !button || !button->interactable) continue;
        // Only a button that a tap would reach: nothing shown on top of it.
        if (engine::UI::Raycast(app_.world(), rect->Center()) != o &&
            engine::UI::Raycast(app_.world(), rect->Center())->GetComponentInParent<engine::Button>() !=
                button)
            continue;
        app_.world().QueuePress(rect->Center());
        app_.world().QueueRelease(rect->Center());
        return true;
    }
    return false;
}

void Bot::Tick() {
    double now = app_.world().time().time;
    if (pendingTarget_ >= 0) {
        TapBottle(pendingTarget_);
        pendingTarget_ = -1;
        quietUntil_ = now + kSettleSeconds;
        return;
    }
    if (now < quietUntil_) return;
    quietUntil_ = now + kPollSeconds;
    std::optional<BoardSummary> state = SummariseBoard(app_.world());
    if (!state) {
        if (ClickFirstShown(kLeadOnButtons)) quietUntil_ = now + kSettleSeconds;
        return;
    }
    int level = state->level;
    if (level != level_) {
        level_ = level;
        plan_.clear();
        next_ = 0;
        moves_ = 0;
        levelStart_ = now;
        wonReported_ = false;
        sawUnwon_ = false;
    }
    int fulled = state->bottle_fulled, target = state->filledToWin;
    if (target > 0 && fulled >= target) {
        // A won board counts once it was seen unwon: the tutorial names its next step while the won board
        // of the last one still stands.
        if (!wonReported_ && sawUnwon_) {
            wonReported_ = true;
            // The tutorial's steps come before the game's level 1 and are not game levels.
            const bool tutorial = app_.world().activeScene() == kTutorialScene;
            if (!tutorial) ++levelsWon_;
            if (report) {
                char line[160];
                if (tutorial) {
                    std::snprintf(line, sizeof line, "tutorial step %d done: %d moves, %.2f s", level, moves_,
                                  now - levelStart_);
                } else {
                    std::snprintf(line, sizeof line, "level %d won: %d moves, %.2f s, %d coins", level,
                                  moves_, now - levelStart_, store::Prefs::GetInt("Coins"));
                }
                report(line);
            }
        }
        if (ClickFirstShown(kLeadOnButtons)) quietUntil_ = now + kSettleSeconds;
        return;
    }
    sawUnwon_ = true;
    // A panel over the board (an advert, the prize wheel, an offer) is passed first.
    if (BoardCovered()) {
        if (ClickFirstShown(kLeadOnButtons)) quietUntil_ = now + kSettleSeconds;
        return;
    }
    if (!state->idle) return;
    // Follow the plan while the board is the one it expects, else plan afresh. A fresh plan at every pour
    // could undo the last pour (the solver finds a solution, not the shortest).
    std::optional<core::Board> board = CoreBoard(app_.world());
    if (!board) return;
    const bool planHolds = next_ < plan_.size() && SameLiquid(*board, expected_) &&
                           core::PlanPour(*board, plan_[next_].from, plan_[next_].to);
    if (!planHolds) {
        if (!Replan(*board) || plan_.empty()) {
            // No way on from here: take the stalemate panel's way out, or wait for the level to change.
            if (ClickFirstShown({"Restart", "Skip"})) quietUntil_ = now + kSettleSeconds;
            return;
        }
    }
    // The board the plan expects next: the pour as the core makes it, settled.
    expected_ = *board;
    const common::Move& m = plan_[next_++];
    core::MakePour(expected_, m.from, m.to);
    TapBottle(m.from);
    pendingTarget_ = m.to;
    ++moves_;
}

}  // namespace decant::app
