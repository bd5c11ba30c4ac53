/*
 * Builds a level's bottles and carries the board from pour to pour until it is won or stuck.
 * `live` holds the state of the board and `bottles` the scene objects that draw it; both are
 * filled in slot order, so one index serves for them and for `bottlesPositions`. LateUpdate steps
 * the board, and each event leads to a save and a stalemate check. AddColor records the two
 * bottles of a pour, and BackColor takes the latest record back. Each hook is tested before it is
 * called, so the controller also works with none set.
 */
#include "levels/play/LevleGeneartor.h"

#include <algorithm>

#include "board/BottleController.h"
#include "board/BottleTemplate.h"
#include "board/GameController.h"
#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "levels/TintoraSolver.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"

namespace decant::levels {

using common::Bottle;
using common::BottleStyle;
using common::ClampLevelNumber;
using common::IsHiddenLevelNumber;
using common::Level;
using common::LiquidLayers;
using common::TubeBack;
using common::WorkingCopy;

using board::BottleController;
using store::Prefs;
namespace keys = common::keys;

namespace {
constexpr int kLastNumberedLevel = 700;  // the level whose next-level label reads "END"
constexpr int kOkayOpenLevels = 771;
constexpr int kOkayLevel = 20;
constexpr int kLevelAfterLastLevel = 10;
constexpr float kFallbackSpacing = 1.9f;  // world units between bottles of a fallback layout row
constexpr int kFallbackRow = 5;
constexpr int kTrailPoints = 8;  // positions the glow's trail keeps
}  // namespace

LevleGeneartor::LevleGeneartor() = default;
LevleGeneartor::~LevleGeneartor() = default;

// [SECTION] Start-up

void LevleGeneartor::Awake() {
    // With an empty catalogue getCurrentLevelIndex still answers 1, so going on could read entry 0
    // of an empty list.
    if (catalogueLength() == 0 || !generalGameSettings) {
        engine::Log::Error("level controller: no level catalogue or game settings; the board stays empty");
        return;
    }
    const int stored = Prefs::GetInt(keys::current_Level_Index, 1);
    ClampLevelNumber(stored, catalogueLength());  // one log line when the stored number is out of range
    // The hidden flag and the bottle template must be ready before any bottle is spawned:
    // generateBottles copies the flag into each slot, and SpawnBottle instantiates the template.
    CheckHiddenLevel();
    setupBottlle_back();
    // Level numbers start at 1 and the catalogue at 0, so level 1 is entry 0.
    m_currentLevel = WorkingCopy(
        playLevel ? *playLevel : levelSettings->game_levels[static_cast<size_t>(getCurrentLevelIndex() - 1)]);
    current_levelBottlesNumber = static_cast<int>(m_currentLevel.numberOfBottlesOnlevel.size());
    // Comes before the bottles are made, since SpawnBottle reads its place from
    // `bottlesPositions`.
    SetUpPositions(current_levelBottlesNumber);
    generateLevel(m_currentLevel);
    updateGameUi(getCurrentLevelIndex());
    if (Filled) Filled->fillAmount = 0;
    // Read unclamped, and as 0 when nothing is stored, so the extra slot comes with stored numbers
    // from 7 up and StartTutAdd runs at 7 alone.
    const int n = Prefs::GetInt(keys::current_Level_Index, 0);
    if (n > 6) {
        addAnotherBottle();
        if (n == 7 && bonusBehuvior) bonusBehuvior->StartTutAdd();
    }
    // Runs last, when the bottles and any extra slot are there for the hook to work on. `resumed`
    // is set first, so it is already true while the hook runs.
    if (Prefs::GetInt(saveFlag, 0) == 1 && hooks.loadSave) {
        resumed = true;
        hooks.loadSave();
    }
}

int LevleGeneartor::catalogueLength() const {
    return levelSettings ? static_cast<int>(levelSettings->game_levels.size()) : 0;
}

int LevleGeneartor::getCurrentLevelIndex() const {
    // A stored number outside the catalogue is played as the nearest level (logged once at start-up).
    return std::clamp(Prefs::GetInt(keys::current_Level_Index, 1), 1, std::max(catalogueLength(), 1));
}

void LevleGeneartor::CheckHiddenLevel() {
    // Hidden layers belong to catalogue levels by their number; a board played in place of one says itself.
    thisHidenLevel =
        playLevel ? playHidden : IsHiddenLevelNumber(Prefs::GetInt(keys::current_Level_Index, 0));
}

std::string LevleGeneartor::Picture(const std::string& kind, const std::string& name) {
    return name.empty() ? std::string() : kind + ":" + name;
}

std::string LevleGeneartor::CorkPicture() {
    if (!generalGameSettings) return {};
    const TubeBack* cork = shopChoice_.Item(generalGameSettings->shopCork, keys::Selected_Cork, "cork");
    return cork ? Picture("cork", cork->prefabSprite) : std::string();
}

void LevleGeneartor::setupBottlle_back() {
    if (!generalGameSettings) return;
    const TubeBack* back =
        shopChoice_.Item(generalGameSettings->shopBackgrounds, keys::Selected_Back, "background");
    if (BackgroundImage && back) BackgroundImage->sprite = Picture("background", back->prefabSprite);
    const TubeBack* tube =
        shopChoice_.Item(generalGameSettings->shopTubes, keys::Selected_tube, "bottle style");
    // A missing tube, or one without its own style, gives a default style, so SpawnBottle still
    // has a template to instantiate.
    const BottleStyle style = tube && tube->objectPrefab ? *tube->objectPrefab : BottleStyle{};
    bottlePrefab = board::MakeBottleTemplate(style, generalGameSettings->TopBaseColor,
                                             generalGameSettings->TopElipseColor);
}

void LevleGeneartor::SetUpPositions(int count) {
    // The holders start at two bottles, so a count of 6 uses entry 4. One with fewer children than
    // `count` is not used, as each bottle needs its own child.
    SetUpBottleCounter = count - 2;
    bottlesPositions.clear();
    if (SetUpBottleCounter >= 0 && SetUpBottleCounter < static_cast<int>(bottlesPositionsHolder.size()) &&
        bottlesPositionsHolder[static_cast<size_t>(SetUpBottleCounter)]->childCount() >= count) {
        engine::Transform* holder = bottlesPositionsHolder[static_cast<size_t>(SetUpBottleCounter)];
        for (int i = 0; i < count; ++i)
            bottlesPositions.push_back(holder->GetChild(i));
        return;
    }
    // No holder for this count: rows of five around the centre, so the level still plays.
    engine::Log::Warning("no bottle layout for " + std::to_string(count) + " bottles; using rows of " +
                         std::to_string(kFallbackRow));
    engine::GameObject* holder =
        world().CreateObject("bottlesPositions_fallback_" + std::to_string(count), parrentRefrence);
    fallbackHolders_.push_back(holder);
    // Rounds up: 7 bottles give (7 + 4) / 5 = 2 rows.
    const int rows = (count + kFallbackRow - 1) / kFallbackRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / kFallbackRow;
        // Each row is centred on its own number of bottles. With 7, the first row of five runs
        // from x = -3.8 to 3.8 at y = 1.8, and the second row of two stands at x = -0.95 and 0.95
        // at y = -1.8.
        const int inRow = std::min(kFallbackRow, count - row * kFallbackRow);
        const float x =
            (static_cast<float>(i % kFallbackRow) - static_cast<float>(inRow - 1) / 2) * kFallbackSpacing;
        const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * 3.6f;
        engine::GameObject* slot = world().CreateObject("Slot_" + std::to_string(i), &holder->transform());
        slot->transform().setPosition({x, y, 0});
        bottlesPositions.push_back(&slot->transform());
    }
}

// Makes the object only: the caller must have laid out a place for `slot`, and must itself add the
// bottle to `bottles` and tie it to `live`.
BottleController* LevleGeneartor::SpawnBottle(int slot) {
    const engine::Vector3 at = bottlesPositions[static_cast<size_t>(slot)]->position();
    engine::GameObject* object = world().Instantiate(bottlePrefab, at, 0, nullptr);
    object->setName("Bottle_" + std::to_string(slot));
    auto* bottle = object->GetComponent<BottleController>();
    bottle->Init(this, gameController, bonusBehuvior);
    object->transform().SetParent(parrentRefrence);
    return bottle;
}

void LevleGeneartor::generateBottles(const Level& level) {
    live.Reset(level.Numberofbottles_FilledToWin);
    for (size_t i = 0; i < level.numberOfBottlesOnlevel.size(); ++i) {
        const Bottle& record = level.numberOfBottlesOnlevel[i];
        core::Bottle slot;
        slot.layers = record.bottleColors;
        slot.count = LiquidLayers(record);
        slot.hidden = thisHidenLevel;
        BottleController* bottle = SpawnBottle(static_cast<int>(i));
        // Added to `live` and to `bottles` in the same pass, which keeps their indices in step.
        live.Add(slot, bottle);
        bottle->lineRenderer = pouringEfectLine;
        bottles.push_back(bottle);
    }
    // Done once all slots are in, so that the count and the progress bar start from the whole
    // board.
    CheckFulled();
    UpdateTempColorToSwitcBottle();
}

void LevleGeneartor::updateGameUi(int n) {
    currentlevelNumberTemp = n;
    if (levelNumber) levelNumber->text = std::to_string(n);
    if (levelNumberLast) levelNumberLast->text = n == kLastNumberedLevel ? "END" : std::to_string(n + 1);
    if (levelNumber_winPanel_button) levelNumber_winPanel_button->text = "Level " + std::to_string(n + 1);
}

// [SECTION] The extra slot

void LevleGeneartor::addAnotherBottle() {
    // The layout depends on the number of bottles, so the count goes up first: going from 6 to 7
    // picks the layout for 7, the six bottles move to its first places, and the new one takes the
    // last.
    current_levelBottlesNumber += 1;
    SetUpPositions(current_levelBottlesNumber);
    SwitchPositionActiveBottles();
    const int last = current_levelBottlesNumber - 1;
    BottleController* bottle = SpawnBottle(last);
    core::Bottle slot = core::ExtraSlot();
    slot.hidden = thisHidenLevel;
    live.Add(slot, bottle);
    bottles.push_back(bottle);
    bottle->lineRenderer = pouringEfectLine;
    if (bottle->ShaderMat) bottle->ShaderMat->SetFloat("_FillAmount", 0);
    if (bonusBehuvior) bonusBehuvior->BonusEncounter();
    UpdateTempColorToSwitcBottle();
}

void LevleGeneartor::SwitchPositionActiveBottles() {
    // Leaves out the last place, which is for the bottle not spawned yet. With 7 places, bottles 0
    // to 5 move.
    for (int i = 0; i + 1 < current_levelBottlesNumber && i < static_cast<int>(bottles.size()); ++i) {
        BottleController* bottle = bottles[static_cast<size_t>(i)];
        bottle->transform().setPosition(bottlesPositions[static_cast<size_t>(i)]->position());
        // Taken again in local space, as the old value belongs to the former layout.
        bottle->originalPosition = bottle->transform().localPosition();
    }
}

void LevleGeneartor::AddBottleGhost() {
    if (current_levelBottlesNumber != static_cast<int>(bottlesPositions.size()) || bottles.empty()) return;
    Add_bottle_used = true;
    if (bonusBehuvior) bonusBehuvior->BonusEncounter();
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->bonus_item_name_reward("Add_Tube");
    services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::add_bottle);
    // The extra slot is the last bottle because addAnotherBottle appends it after the level's own.
    BottleController* last = bottles.back();
    if (last->bottle_Animator) last->bottle_Animator->SetTrigger("SizeUp");
    // From here on CodeBoard no longer skips this slot, so the stalemate search has one more row
    // to work with.
    live.Change(last->Pos, [](core::Bottle& b) { b.placeholder = false; });
}

// [SECTION] Snapshot and style change

void LevleGeneartor::UpdateTempColorToSwitcBottle() {
    // Built aside and moved in whole, so the former snapshot is replaced rather than added to.
    ColorSaver saver;
    for (BottleController* bottle : bottles) {
        saver.colorBackArr.push_back({bottle->state, bottle->FillAmount()});
    }
    _colorTempToSwitchBottle = std::move(saver);
}

void LevleGeneartor::SwitchBottleInPlay() {
    // Must come before the bottles are destroyed, because the fill amounts are read from the
    // bottle objects.
    UpdateTempColorToSwitcBottle();
    const ColorSaver snapshot = _colorTempToSwitchBottle;
    const int n = static_cast<int>(bottles.size());
    for (BottleController* bottle : bottles)
        world().Destroy(bottle->gameObject());
    bottles.clear();
    // Both may point at a bottle destroyed above, so a selection does not outlive the change of
    // style.
    if (gameController) {
        gameController->FirstBottle = nullptr;
        gameController->SecondBottle = nullptr;
    }
    // Remakes the template from the current shop choice; the spawns below would otherwise repeat
    // the old style.
    setupBottlle_back();
    const std::string cork = CorkPicture();
    for (int idx = 0; idx < n && idx < static_cast<int>(bottlesPositions.size()); ++idx) {
        const ColorArr& entry = snapshot.colorBackArr[static_cast<size_t>(idx)];
        BottleController* bottle = SpawnBottle(idx);
        // The board stays as it is; the new bottle draws the slot the old one drew.
        live.Bind(idx, bottle);
        bottle->lineRenderer = pouringEfectLine;
        if (bottle->ShaderMat) bottle->ShaderMat->SetFloat("_FillAmount", entry.fillAmount);
        if (bottle->Cork)
            if (auto* sr = bottle->Cork->GetComponent<engine::SpriteRenderer>()) sr->sprite = cork;
        bottle->MarkFull(entry.bottle.full);
        bottle->UpdtColor();
        bottles.push_back(bottle);
    }
}

// [SECTION] Counting, progress and the win

void LevleGeneartor::CheckFulled() {
    live.SetCounted(core::CountFull(live.value()));
    checkFilled();
}

void LevleGeneartor::checkFilled() {
    const int target = m_currentLevel.Numberofbottles_FilledToWin;
    // A target of 0 gives 0 instead of a division by zero; 3 of 4 bottles give 0.75.
    PercentFilled = target > 0 ? static_cast<float>(bottle_fulled) / static_cast<float>(target) : 0.0f;
    StartSequence(FilledBar());
}

engine::Sequence LevleGeneartor::FilledBar() {
    if (!Filled) co_return;
    // The start is read once but PercentFilled at each step, so a bar already running turns
    // towards a newer target. At 2 per second, t passes 1 after about half a second.
    const float start = Filled->fillAmount;
    float t = 0;
    for (;;) {
        t += 2 * engine::Time::deltaTime();
        Filled->fillAmount = start + std::clamp(t, 0.0f, 1.0f) * (PercentFilled - start);
        co_await engine::EndOfFrame();
        // On the last turn this leaves the bar exactly on the target; on the earlier ones the next
        // turn writes over it at once, with no wait between.
        Filled->fillAmount = PercentFilled;
        if (t > 1) co_return;
    }
}

void LevleGeneartor::full_abottle() {
    // The board has counted the bottle; the win starts once, with the bottle that reaches the level's number.
    checkFilled();
    if (!core::WonByLastCount(Board())) return;
    StartWin();
}

// Asks about the board as it stands, where full_abottle asks about the last count, so it also
// serves a board that is won without a bottle being completed now.
bool LevleGeneartor::WinIfComplete() {
    if (!core::IsWon(Board())) return false;
    StartWin();
    return true;
}

void LevleGeneartor::StartWin() {
    if (hooks.boardWon) hooks.boardWon();
    if (winCelebration) winCelebration->Play();
    // Deleted before the delay, so that closing the game during it leaves no won board to reopen.
    // AwaitWin deletes again after its hooks.
    DelSave();
    if (hooks.pauseWheel) hooks.pauseWheel();
    if (Blocked) Blocked->SetActive(true);
    StartSequence(AwaitWin());
}

engine::Sequence LevleGeneartor::AwaitWin() {
    co_await engine::Wait(kWinDelay);
    if (auto* audio = services::audio::AudioManager::GetInstance()) audio->LoverSoundVolume();
    // In a catalogue of 50, level 49 goes to winLevel and level 50 to completeGame.
    if (getCurrentLevelIndex() < catalogueLength()) {
        if (hooks.winLevel) hooks.winLevel();
    } else if (hooks.completeGame) {
        hooks.completeGame();
    }
    DelSave();
}

// [SECTION] After a move

void LevleGeneartor::LateUpdate() {
    live.Step(engine::Time::deltaTime(), [this](const core::StepEvent& event, BottleController* target) {
        if (!target) {
            // The bottle's object is gone; the board has counted it all the same.
            if (event.completion == core::Completion::Completed) full_abottle();
            UpdateTempColorToSwitcBottle();
        }
        // Reached for every event, whether or not its bottle object still exists. Besides writing
        // the board, this is what brings on the stalemate check.
        Save();
    });
}

void LevleGeneartor::Save() {
    // A won board is not written: the win has deleted the save, and reopened it could no longer be won.
    if (hooks.saveBoard && !core::IsWon(Board())) hooks.saveBoard();
    CheckNoStep();
}

void LevleGeneartor::CheckNoStepOnceStarted() {
    StartSequence(NoStepOnceStarted());
}

engine::Sequence LevleGeneartor::NoStepOnceStarted() {
    co_await engine::NextFrame();
    CheckNoStep();
}

// Goes from cheap tests to the search. A bottle in use ends the check, because its layers may
// still change and an answer now could be wrong a moment later.
void LevleGeneartor::CheckNoStep() {
    const auto staleMateShowing = [this] { return StaleMate && StaleMate->activeSelf(); };
    if (staleMateShowing()) return;
    for (BottleController* bottle : bottles) {
        if (!bottle->ItsGhostBonus && (bottle->Active || bottle->Set)) return;
    }
    // Tests every bottle, the ItsGhostBonus one included, adds `notsave`, and is false on a won
    // board, which must not be shown as a stalemate.
    if (!BackColorCheck()) return;
    if (staleMateShowing() || ShowingNoStep) return;
    const bool moveLeft = Solver();
    // Set even without a StaleMate object; while it is true, later calls turn back before the
    // search.
    ShowingNoStep = !moveLeft;
    if (!moveLeft && StaleMate) StaleMate->SetActive(true);
}

void LevleGeneartor::DelSave() {
    if (hooks.deleteSave) hooks.deleteSave();
}

bool LevleGeneartor::Solver() {
    if (hooks.solver) return hooks.solver();
    // The search moves codes in `index` only, so the board in play keeps its layers.
    return SolveBoard(Board(), TopBaseColor, index);
}

// [SECTION] Back-step history

void LevleGeneartor::AddColor(BottleController* one, BottleController* two) {
    const auto at = [this](const BottleController* b) {
        return std::find(bottles.begin(), bottles.end(), b);
    };
    if (!one || !two || one == two || at(one) == bottles.end() || at(two) == bottles.end()) {
        // An entry naming a bottle that is not on the board would put another bottle's state back.
        engine::Log::Warning("back step: a pour between bottles not both on the board is not recorded");
        if (hooks.saveBoard) hooks.saveBoard();
        return;
    }
    TwoColorSaver entry;
    // The count and both states are taken as they are now, so the call must come before the pour
    // changes either bottle. Entry 0 is the source and entry 1 the target, as BackColor reads
    // them.
    entry.bottle_fulled_temp = bottle_fulled;
    // Indices are kept, not pointers: SwitchBottleInPlay replaces the objects but keeps their
    // order, so older entries still name the right bottles.
    for (size_t i = 0; i < bottles.size(); ++i) {
        if (bottles[i] == one) entry.bottleID[0] = static_cast<int>(i);
        if (bottles[i] == two) entry.bottleID[1] = static_cast<int>(i);
    }
    const std::array<BottleController*, 2> pair = {one, two};
    for (size_t s = 0; s < 2; ++s) {
        entry.colorBackArr[s] = {pair[s]->state, pair[s]->FillAmount()};
    }
    _TwoColorSaver.push_back(entry);
    ++pours;
    if (hooks.saveBoard) hooks.saveBoard();
}

// True when no bottle is in use and the board is not won. Undo and the stalemate check both depend
// on it, and ChekColorBack keeps the latest answer.
bool LevleGeneartor::BackColorCheck() {
    for (BottleController* bottle : bottles) {
        if (bottle->Active || bottle->Set || bottle->notsave) {
            ChekColorBack = false;
            return false;
        }
    }
    if (core::IsWon(Board())) {
        ChekColorBack = false;
        return false;
    }
    ChekColorBack = true;
    return true;
}

bool LevleGeneartor::NextStepBackColor() {
    return BackColor();
}

bool LevleGeneartor::BackColor() {
    if (_TwoColorSaver.empty()) return false;
    // Restoring bottles that a pour is still changing would leave its layers counted twice.
    if (!BackColorCheck()) return false;
    // Copied, since the pop destroys the stored entry.
    const TwoColorSaver entry = _TwoColorSaver.back();
    _TwoColorSaver.pop_back();
    const int s = entry.bottleID[0];
    const int t = entry.bottleID[1];
    const int n = static_cast<int>(bottles.size());
    // The entry is already off the stack, so one that cannot be used does not block those beneath
    // it.
    if (s < 0 || s >= n || t < 0 || t >= n || s == t) {
        engine::Log::Warning("back step: the entry names bottles " + std::to_string(s) + " and " +
                             std::to_string(t) + ", not two of the " + std::to_string(n) + " on the board");
        return false;
    }
    BottleController* source = bottles[static_cast<size_t>(s)];
    BottleController* target = bottles[static_cast<size_t>(t)];
    // Holds the recorded count while the two bottles are put back; CheckFulled below then replaces
    // it with one taken from the restored board.
    live.SetCounted(entry.bottle_fulled_temp);
    // Started before the restore, because the glow takes the target's present top colour, the one
    // that goes back to the source.
    StartSequence(MoveBack(target, source, target->topColor));
    RestoreBottle(*source, entry.colorBackArr[0]);
    RestoreBottle(*target, entry.colorBackArr[1]);
    // A lifted bottle whose layers changed under it goes back down: it may now be empty, and a pour from an
    // empty bottle would record a history entry for a pour that never runs.
    if (gameController && (gameController->FirstBottle == source || gameController->FirstBottle == target)) {
        gameController->FirstBottle->bottleInselected();
        gameController->FirstBottle = nullptr;
    }
    CheckFulled();
    UpdateTempColorToSwitcBottle();
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->custom_int("backstep_used", "level", Prefs::GetInt(keys::current_Level_Index, 0));
    if (hooks.saveBoard) hooks.saveBoard();
    return true;
}

// Puts back count, full mark, fill amount and layers, and calls UpdtColor last so that it draws
// the restored values. The record's other fields, such as `hidden` and `placeholder`, are not
// copied.
void LevleGeneartor::RestoreBottle(BottleController& bottle, const ColorArr& record) {
    live.Change(bottle.Pos, [&record](core::Bottle& b) { b.count = record.bottle.count; });
    checkFilled();
    bottle.MarkFull(record.bottle.full);
    if (bottle.ShaderMat) bottle.ShaderMat->SetFloat("_FillAmount", record.fillAmount);
    live.Change(bottle.Pos, [&record](core::Bottle& b) { b.layers = record.bottle.layers; });
    bottle.UpdtColor();
}

// Only shows the step back: BackColor restores the bottles without waiting for it. The handles are
// weak because a bottle can be destroyed while the sequence is suspended, for instance by a style
// change.
engine::Sequence LevleGeneartor::MoveBack(engine::Weak<BottleController> one_mover,
                                          engine::Weak<BottleController> two_mover, engine::Color clr) {
    const BottleController* from = one_mover.get();
    if (!from) co_return;
    const engine::Vector3 rise{0, kGlowRise, 0};
    const engine::Vector3 start = from->transform().position() + rise;
    // Without a Glow template a bare object is flown, which is why the line and the sprite are
    // tested before use.
    engine::GameObject* made =
        Glow.build ? world().Instantiate(Glow, start, 0, nullptr) : world().CreateObject("Glow");
    made->transform().setPosition(start);
    engine::Weak<engine::GameObject> glow(made);
    clr.a = 1;  // layer colours carry alpha 255 on the board; the glow is drawn opaque
    engine::LineRenderer* line = made->GetComponentInChildren<engine::LineRenderer>(true);
    if (line) {
        line->gameObject()->SetActive(true);
        line->startColor = clr;
        line->endColor = engine::Color{clr.r, clr.g, clr.b, 0};
        line->positions.clear();
    }
    if (auto* sprite = made->GetComponent<engine::SpriteRenderer>()) sprite->color = clr;
    engine::Weak<engine::LineRenderer> trailLine(line);
    float t = 0;
    while (t < kGlowDuration) {
        engine::GameObject* g = glow.get();
        if (!g) co_return;
        const BottleController* to = two_mover.get();
        // The end point is read afresh each frame, so the glow follows a target that moves. If the
        // target is gone, the glow stays where it is until its time runs out.
        if (to) {
            const engine::Vector3 end = to->transform().position() + rise;
            g->transform().setPosition(engine::Vector3::Slerp(start, end, t / kGlowDuration));
        }
        if (engine::LineRenderer* l = trailLine.get()) {
            // The newest position goes to the front, where the line is opaque, and the faded end
            // is the oldest. A ninth position pushes the last one out.
            l->positions.insert(l->positions.begin(), g->transform().position());
            if (l->positionCount() > kTrailPoints) l->setPositionCount(kTrailPoints);
        }
        t += engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
    if (engine::GameObject* g = glow.get()) {
        if (engine::LineRenderer* l = trailLine.get()) l->gameObject()->SetActive(false);
        world().Destroy(g);
    }
}

// [SECTION] Going on

void LevleGeneartor::loadNextLevel() {
    TempLoad();
    DelSave();
}

void LevleGeneartor::TempLoad() {
    if (Blocked) Blocked->SetActive(false);
    const int n = getCurrentLevelIndex();
    if (n < catalogueLength()) {
        // Stored before the scene is loaded, because Awake there reads it to choose the level.
        Prefs::SetInt(keys::current_Level_Index, n + 1);
        // Without the hook this is false; with it, the hook is asked before the load so that its
        // answer can be passed on.
        const bool fadeOnly = hooks.loadAfterReward && hooks.loadAfterReward();
        if (hooks.loadGameScene) {
            hooks.loadGameScene(fadeOnly);
        } else {
            world().LoadScene(common::kGameScene);
        }
    } else {
        // The last level has no successor, so the stored number goes back to 10 and no scene is
        // loaded here.
        Prefs::SetInt(keys::current_Level_Index, kLevelAfterLastLevel);
        if (hooks.completeGame) hooks.completeGame();
    }
}

// Takes the same choice of hook as AwaitWin but not StartWin, so there is no celebration, no delay
// and no deleted save from this method.
void LevleGeneartor::Skip_Level() {
    if (getCurrentLevelIndex() < catalogueLength()) {
        if (hooks.winLevel) hooks.winLevel();
    } else if (hooks.completeGame) {
        hooks.completeGame();
    }
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->pass_X_reward(Prefs::GetInt(keys::current_Level_Index, 0));
}

void LevleGeneartor::Okay() {
    // Both numbers are overwritten whatever the progress was, and before the load, so the new
    // scene starts on level 20, or on the last level of a shorter catalogue.
    Prefs::SetInt(keys::openLevels, kOkayOpenLevels);
    Prefs::SetInt(keys::current_Level_Index, kOkayLevel);
    if (hooks.loadGameScene) {
        hooks.loadGameScene(true);
    } else {
        world().LoadScene(common::kGameScene);
    }
}

}  // namespace decant::levels
