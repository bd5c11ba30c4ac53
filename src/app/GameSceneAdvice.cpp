/*
 * Builds the parts of the game scene that advise the player, plus the record of how the level is
 * being played. One search runner feeds one watcher, and the watcher's two events are passed on to
 * the no-win notice and then to the hint, so both work from the same answers. The build order
 * matters: the hint looks up the notice, the bonus offer and the rewarded ads by type, so they
 * have to exist before it. The play tracker stands apart from the searches; it hooks into the
 * level controller, the level list and the win panel. The daily part, built later, finds the
 * search runner and the tracker made here and changes the tracker's settings.
 */
#include <algorithm>
#include <memory>

#include "app/GameSceneParts.h"
#include "common/PrefKeys.h"
#include "economy/BonusBehuvior.h"
#include "economy/BonusOfferHolder.h"
#include "economy/BonusPanel.h"
#include "economy/HintGiver.h"
#include "economy/NoWinNotice.h"
#include "economy/RewardedManager.h"
#include "economy/WinningLogic.h"
#include "levels/SearchJobs.h"
#include "levels/play/LevleGeneartor.h"
#include "levels/play/OutlookWatcher.h"
#include "levels/play/PlayTracker.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "platform/store/PrefStore.h"
#include "shell/MainLevelListManager.h"

namespace decant::app {

namespace {
constexpr int kHandOrder = 30;   // above the bottles, as the tutorial's hand
constexpr int kGlowOrder = -10;  // behind the bottles, above the background
const engine::Color kGlowColor{1.0f, 0.86f, 0.3f, 0.35f};
const engine::Color kRingColor{1.0f, 0.86f, 0.3f, 0.5f};
const engine::Color kDark{0.08f, 0.1f, 0.16f, 0.88f};

// The notice near the bonus row, and the ring over the bonus button that leads out.
void BuildNoWinNotice(GameSceneParts& parts, levels::OutlookWatcher* watcher) {
    engine::World& world = parts.world;
    // The component lives on an object of its own, apart from the picture it shows, so hiding the
    // picture does not switch off the logic.
    auto* notice = world.CreateObject("NoWinNotice_Logic")->AddComponent<economy::NoWinNotice>();
    notice->watcher = watcher;
    notice->levleGeneartor = parts.levle;
    notice->bonusBehuvior = parts.bonus;
    engine::Image* back = Picture(world, "NoWinNotice", parts.hud, {360, 960}, {560, 64}, "", kDark);
    back->cornerRadius = 28;
    Label(world, "NoWinText", &back->transform(), {360, 960}, {540, 60}, economy::NoWinNotice::kText, 32);
    back->gameObject()->SetActive(false);
    notice->Notice = back->gameObject();
    engine::Image* ring =
        Picture(world, "WayOutHighlight", parts.hud, {360, 1080}, {150, 150}, "circle", kRingColor);
    ring->gameObject()->SetActive(false);
    notice->Highlight = ring->gameObject();
}

// A sprite placed in the world among the bottles, sized in world units and not in the HUD's layout
// units. It starts hidden; whoever receives it decides when to show it.
engine::GameObject* BoardSprite(engine::World& world, const std::string& name, const std::string& sprite,
                                engine::Vector2 size, int order, engine::Color color) {
    engine::GameObject* o = world.CreateObject(name);
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sortingOrder = order;
    sr->color = color;
    o->SetActive(false);
    return o;
}

void BuildHint(GameSceneParts& parts, levels::OutlookWatcher* watcher) {
    engine::World& world = parts.world;
    auto* hint = world.CreateObject("HintGiver")->AddComponent<economy::HintGiver>();
    hint->watcher = watcher;
    hint->levleGeneartor = parts.levle;
    hint->gameController = parts.game;
    hint->noWinNotice = world.FindObjectOfType<economy::NoWinNotice>();
    auto* holder = world.FindObjectOfType<economy::BonusOfferHolder>();
    hint->bonusOfferHolder = holder;
    // A hint can be paid for in two ways, coins here and an ad below. Both end in Paid, which is
    // told the source; a way whose owner is absent from the scene is left unconnected.
    if (holder && holder->BonusPanel)
        if (auto* panel = holder->BonusPanel->GetComponent<economy::BonusPanel>())
            panel->onHintBought = [hint] { hint->Paid("coins"); };
    if (auto* rewarded = world.FindObjectOfType<economy::RewardedManager>())
        rewarded->hint.HintRewarded = [hint] { hint->Paid("ad"); };

    // In the top bar, between the level list's button and the coins.
    constexpr float x = 334;
    // Positions are centres: this button spans x 289 to 379 and the daily one, centred on 446,
    // starts at 401, which leaves 22 between them.
    engine::Button* button = MakeButton(world, "Hint", parts.hud, {x, kTopRowY}, {90, 80}, kDark);
    Picture(world, "Icon", &button->transform(), {x, kTopRowY - 10}, {50, 50}, "icon:hint");
    Label(world, "HintLabel", &button->transform(), {x, kTopRowY + 26}, {90, 26}, "Hint", 20);
    button->onClick.Add([hint] { hint->Hint(); });
    hint->HintButton = button->gameObject();

    hint->Hand = BoardSprite(world, "HintHand", "hand", {1.1f, 1.1f}, kHandOrder, engine::Color::White());
    hint->GlowFrom = BoardSprite(world, "HintGlow_From", "rrect:48", {1.5f, 3.2f}, kGlowOrder, kGlowColor);
    hint->GlowTo = BoardSprite(world, "HintGlow_To", "rrect:48", {1.5f, 3.2f}, kGlowOrder, kGlowColor);
    // Takes the same place and size as the no-win notice, so showing both at once would stack one
    // text on the other.
    engine::Image* message = Picture(world, "HintMessage", parts.hud, {360, 960}, {560, 64}, "", kDark);
    message->cornerRadius = 28;
    hint->Message = Label(world, "HintMessageText", &message->transform(), {360, 960}, {540, 60}, "", 32);
    // The text shows and hides with its backing.
    message->gameObject()->SetActive(false);
    // The text's own flag stays on, so switching the backing is enough to show or hide both.
    hint->Message->gameObject()->SetActive(true);
    hint->MessageBack = message->gameObject();
}

// Pours and play time of the level in progress, and the personal bests on the win screen.
void BuildPlayTracker(GameSceneParts& parts) {
    engine::World& world = parts.world;
    auto* tracker = world.CreateObject("PlayTracker")->AddComponent<levels::PlayTracker>();
    tracker->levleGeneartor = parts.levle;
    tracker->panels = parts.panels;
    tracker->blocked = parts.blocked;
    // The keys of the ordinary game; the daily game replaces them with its own, so the two counts
    // stay apart.
    tracker->poursKey = common::keys::Play_Pours;
    tracker->timeKey = common::keys::Play_Time;
    parts.levle->hooks.boardWon = [tracker] { tracker->Won(); };
    // Without a folder this run may write, bests stays null, and the level list gets no best
    // labels.
    if (!parts.context.dataDir.empty() && parts.context.keepsProgress)
        tracker->bests = std::make_shared<levels::PersonalBests>(parts.context.dataDir);
    // The level list shows each level's fewest pours under its number.
    auto* list =
        parts.levelListPanel ? parts.levelListPanel->GetComponent<shell::MainLevelListManager>() : nullptr;
    if (list && tracker->bests) {
        // The list holds its own share of the records, so they outlive the tracker's pointer,
        // which the daily game resets. One pour reads "1 pour", twelve read "12 pours", and a
        // level without a best gets an empty text.
        list->bestLabel = [bests = tracker->bests](int level) {
            const auto best = bests->Best(level);
            return best ? std::to_string(best->pours) + (best->pours == 1 ? " pour" : " pours")
                        : std::string();
        };
    }
    if (parts.winningLogic && parts.winningLogic->winPanel) {
        engine::Transform* win = &parts.winningLogic->winPanel->transform();
        tracker->BestText = Label(world, "BestText", win, {360, 250}, {600, 40}, "", 30);
        tracker->BestTimeText = Label(world, "BestTimeText", win, {360, 281}, {600, 30}, "", 22);
        // Under the screens that open over the win screen (the gift boxes, the bonus card): their shades
        // cover the bests as they cover the rest.
        int under = win->childCount();
        // A screen with another parent is skipped, as its index counts among other siblings.
        for (engine::GameObject* over : {parts.winningLogic->GiftPanel, parts.winningLogic->BonusPanelGlobal})
            if (over && over->transform().parent() == win)
                under = std::min(under, over->transform().GetSiblingIndex());
        // Both go to the same index, the time first, so the pours end up just before it. With the
        // gift screen at 4 and the bonus card at 5, the pours land at 4, the time at 5, and the
        // screens move to 6 and 7.
        tracker->BestTimeText->transform().SetSiblingIndex(under);
        tracker->BestText->transform().SetSiblingIndex(under);
    }
}
}  // namespace

// The board's searches and what they feed: the no-win notice, the hint; and the play tracker with the bests.
void BuildGameSceneAdvice(GameSceneParts& parts) {
    engine::World& world = parts.world;
    auto* jobs = world.CreateObject("SearchJobs")->AddComponent<levels::SearchJobs>();
    jobs->mode = parts.context.searchOnWorker ? levels::SearchMode::Worker : levels::SearchMode::Sliced;
    auto* watcher = world.CreateObject("OutlookWatcher")->AddComponent<levels::OutlookWatcher>();
    watcher->levleGeneartor = parts.levle;
    watcher->searchJobs = jobs;
    // Read anew at each call, so a changed setting counts without rebuilding the scene; a setting
    // never stored counts as on.
    watcher->warningsOn = [] { return store::Prefs::GetInt(common::keys::Warnings_Set, 1) == 1; };
    BuildNoWinNotice(parts, watcher);
    BuildHint(parts, watcher);
    // Forwarded through weak handles: the scene's objects go in no stated order at its end.
    const engine::Weak<economy::NoWinNotice> notice(world.FindObjectOfType<economy::NoWinNotice>());
    const engine::Weak<economy::HintGiver> hint(world.FindObjectOfType<economy::HintGiver>());
    watcher->onAnswer.Add([notice, hint] {
        if (auto* n = notice.get()) n->OnAnswer();
        if (auto* h = hint.get()) h->OnAnswer();
    });
    watcher->onChanged.Add([notice, hint] {
        if (auto* n = notice.get()) n->OnChanged();
        if (auto* h = hint.get()) h->OnChanged();
    });
    BuildPlayTracker(parts);
}

}  // namespace decant::app
