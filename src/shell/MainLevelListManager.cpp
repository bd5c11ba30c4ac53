/*
 * Builds the scrolling grid of level buttons and the panel around it, and colours the buttons from
 * two stored numbers, the current level and the highest opened one. The panel is built hidden;
 * Start creates, labels and lays out the buttons, and later showings only recolour and rescroll
 * them. A press stores the chosen level and hands over to the scene loader's fade. Everything goes
 * by position: index k stands for level k + 1, and a button's children 0, 1 and 2 are its number,
 * its lock picture and its ring, so the order in which the template creates them matters.
 */
#include "shell/MainLevelListManager.h"

#include <algorithm>
#include <string>

#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "shell/SceanLoader.h"

namespace decant::shell {

namespace keys = common::keys;

namespace {
constexpr float kScreenWidth = 720;
// The panel's scrolling area, in design pixels.
constexpr float kListTop = 180;
// Of the 1280 design pixels of height, the header takes the 180 above the list and the footer the
// 120 below it, which leaves a view of 980.
constexpr float kListBottom = 1160;
}  // namespace

// [SECTION] MainLevelListManager

void MainLevelListManager::Start() {
    // The order matters: ShowProgress colours only buttons already in the list, and
    // ScrollToCurrent has to follow LayOut, which sets the content height and scrolls back to the
    // top.
    instantiateButtons();
    ShowProgress();
    ScrollToCurrent();
}

void MainLevelListManager::OnEnable() {
    // The first showing builds the buttons in Start; later ones only refresh them.
    if (levelListButton.empty()) return;
    // Both calls read the preferences afresh, so a level reached or chosen since the last showing
    // appears without rebuilding the buttons.
    ShowProgress();
    ScrollToCurrent();
}

// Both numbers default to 1, so for a new player level 1 is Current and everything after it
// Unreached.
MainLevelListManager::LevelState MainLevelListManager::StateOf(int level) const {
    int current = store::Prefs::GetInt(keys::current_Level_Index, 1);
    int reached = store::Prefs::GetInt(keys::openLevels, 1);
    // Tested first because the current level also passes the range check below and would otherwise
    // come out as Reached.
    if (level == current) return LevelState::Current;
    // The larger of the two numbers counts: with level 7 current and 5 stored as opened, level 6
    // is still Reached and level 8 is Unreached.
    return level <= std::max(reached, current) ? LevelState::Reached : LevelState::Unreached;
}

LevelButtonLook LookOf(MainLevelListManager::LevelState state) {
    using S = MainLevelListManager::LevelState;
    switch (state) {
        case S::Current:  // gold, dark number
            return {{1.0f, 0.76f, 0.2f, 1}, {0.16f, 0.1f, 0.02f, 1}, {1, 1, 1, 0.35f}};
        case S::Reached:  // deep teal, white number
            return {{0.12f, 0.44f, 0.36f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0.35f}};
        case S::Unreached:  // slate, pale number
            return {{0.24f, 0.26f, 0.36f, 1}, {0.78f, 0.8f, 0.88f, 1}, {0, 0, 0, 0.35f}};
    }
    // Only a value outside the enum gets here, since each of the three states returns above.
    return {};
}

void MainLevelListManager::ShowProgress() {
    for (std::size_t k = 0; k < levelListButton.size(); ++k) {
        LevelState state = StateOf(static_cast<int>(k) + 1);
        LevelButtonLook look = LookOf(state);
        engine::GameObject* button = levelListButton[k]->gameObject();
        if (auto* face = button->GetComponent<engine::Image>()) face->color = look.face;
        // The button's own Text is the dark copy behind the number; the number on top belongs to
        // child 0 and takes its own colour below.
        if (auto* shadow = button->GetComponent<engine::Text>()) shadow->color = look.shadow;
        engine::Transform& t = button->transform();
        if (t.childCount() > 0)
            if (auto* text = t.GetChild(0)->gameObject().GetComponentInChildren<engine::Text>(true))
                text->color = look.number;
        // Switched off as well as on, because the ring has to leave the previous button when the
        // current level changes between showings.
        if (t.childCount() > 2) t.GetChild(2)->gameObject().SetActive(state == LevelState::Current);
    }
}

void MainLevelListManager::ScrollToCurrent() {
    if (!scrollView) return;
    int perRow = columns > 0 ? columns : 1;
    int count = static_cast<int>(levelListButton.size());
    // The upper bound is at least 1 because std::clamp needs its bounds in order, even for an
    // empty list. A stored level beyond the catalogue scrolls to the last button's row.
    int current = std::clamp(store::Prefs::GetInt(keys::current_Level_Index, 1), 1, std::max(1, count));
    auto* rect = scrollView->gameObject()->GetComponent<engine::UIRect>();
    float view = rect ? rect->size.y : 0;
    // The integer division gives a row counted from 0. With the default grid, level 23 is in row
    // 22 / 5 = 4, whose centre is at 20 + 130 * 4.5 = 605; a view 980 high then scrolls to 605 -
    // 490 = 115.
    float rowCentre = topPadding + cellSize.y * (static_cast<float>((current - 1) / perRow) + 0.5f);
    scrollView->ScrollTo(rowCentre - view / 2);
}

void MainLevelListManager::instantiateButtons() {
    levelListButton.clear();
    // After this early return the list stays empty, so OnEnable keeps returning early and the
    // loops over the buttons do nothing.
    if (!m_levelSettings || !buttonsParrent) {
        engine::Log::Error("MainLevelListManager: no catalogue or no container; the level list stays empty");
        return;
    }
    std::size_t count = m_levelSettings->game_levels.size();
    levelListButton.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Levels count from 1 and each press handler keeps its own copy of n, so the button at
        // index 0 starts level 1.
        int n = static_cast<int>(i) + 1;
        engine::GameObject* copy = world().Instantiate(levelButtonPrefab, buttonsParrent);
        copy->setName("startLevels_" + std::to_string(n));
        auto* button = copy->GetComponent<engine::Button>();
        // Guarantees that the list holds no null entry, which the other methods rely on when they
        // use its buttons unchecked.
        if (!button) button = copy->AddComponent<engine::Button>();
        button->onClick.Add([this, n] { startLevels(n); });
        levelListButton.push_back(button);
    }
    settupTheLivelListButtons(levelListButton);
    LayOut();
}

void MainLevelListManager::settupTheLivelListButtons(const std::vector<engine::Button*>& buttons) {
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        engine::GameObject* button = buttons[k]->gameObject();
        std::string label = std::to_string(k + 1);
        // The number is written twice, here and in the first child below, so that the shadow and
        // the number over it show the same digits.
        if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->text = label;
        engine::Transform& t = button->transform();
        if (t.childCount() > 0) {
            if (auto* text = t.GetChild(0)->gameObject().GetComponentInChildren<engine::Text>(true))
                text->text = label;
        }
        if (t.childCount() > 1) {
            if (auto* image = t.GetChild(1)->gameObject().GetComponentInChildren<engine::Image>(true))
                image->gameObject()->SetActive(false);
        }
        // Asked while the buttons are being built, so bestLabel has to be bound before Start runs;
        // ShowProgress does not ask again.
        const std::string best = bestLabel ? bestLabel(static_cast<int>(k) + 1) : std::string();
        if (best.empty()) continue;
        // Created after the template's own children, which leaves the number, lock and ring at the
        // indices 0 to 2 that ShowProgress uses.
        engine::GameObject* line = world().CreateObject("Best", &t);
        line->transform().setLocalPosition({0, 38, 0});
        line->AddComponent<engine::UIRect>()->size = {cellSize.x, 28};
        auto* text = line->AddComponent<engine::Text>();
        text->text = best;
        text->fontSize = 20;
    }
}

void MainLevelListManager::startLevels(int LevelIndex) {
    // The saved board is the level being left's: restored onto another level it would often make that one
    // unwinnable. Choosing the level being played again resumes it.
    if (LevelIndex != store::Prefs::GetInt(keys::current_Level_Index, 1) && deleteSave) deleteSave();
    // Stored after the comparison above, which needs the old level, and before the loader is
    // looked up, so the choice is kept even when no transition can start.
    store::Prefs::SetInt(keys::current_Level_Index, LevelIndex);
    SceanLoader* loader = SceanLoader::Instance.get();
    if (!loader) {
        engine::Log::Error("MainLevelListManager: no scene transition in this scene; level " +
                           std::to_string(LevelIndex) + " starts with the next game scene");
        return;
    }
    // Returns at once; the scene changes after the fade delay, and until then the cover swallows
    // further presses.
    loader->LoadScene(common::kGameScene, SceanLoader::LoadMode::Fade);
}

void MainLevelListManager::LayOut() {
    // A column count of zero or less falls back to one, which keeps the divisions below valid.
    int perRow = columns > 0 ? columns : 1;
    float rowWidth = cellSize.x * static_cast<float>(perRow);
    for (std::size_t i = 0; i < levelListButton.size(); ++i) {
        int column = static_cast<int>(i) % perRow;
        int row = static_cast<int>(i) / perRow;
        // Columns are centred on the container's origin. With five columns of 130 the row is 650
        // wide, so level 7 (index 6: column 1, row 1) lands at x = -325 + 195 = -130 and y = 20 +
        // 195 = 215.
        float x = -rowWidth / 2 + cellSize.x * (static_cast<float>(column) + 0.5f);
        float y = topPadding + cellSize.y * (static_cast<float>(row) + 0.5f);
        levelListButton[i]->transform().setLocalPosition({x, y, 0});
    }
    if (scrollView) {
        // The content's origin is the view's top edge, wherever the view's anchor left its height.
        if (auto* rect = scrollView->gameObject()->GetComponent<engine::UIRect>(); rect && buttonsParrent)
            buttonsParrent->setLocalPosition({0, -rect->size.y / 2, 0});
        // Rounds up so that a partly filled last row counts: 23 levels in 5 columns give 27 / 5 =
        // 5 rows, and a content height of 40 + 650 = 690.
        int rows = (static_cast<int>(levelListButton.size()) + perRow - 1) / perRow;
        scrollView->contentHeight = topPadding * 2 + cellSize.y * static_cast<float>(rows);
        scrollView->ScrollTo(0);
    }
}

// [SECTION] Templates and builder

engine::Template LevelButtonTemplate() {
    return {"LevelButton", [](engine::GameObject& root) {
                engine::World& world = root.world();
                // Twenty pixels smaller than the default 130 cell, which leaves a gap between
                // neighbouring buttons.
                root.AddComponent<engine::UIRect>()->size = {110, 110};
                auto* face = root.AddComponent<engine::Image>();
                face->sprite = "button:level";
                face->cornerRadius = 18;
                root.AddComponent<engine::Button>();
                auto* shadow = root.AddComponent<engine::Text>();
                shadow->fontSize = 46;
                shadow->bold = true;
                shadow->color = {0, 0, 0, 0.35f};

                // Label, Lock and Current must be created in this order, as the list addresses
                // them as children 0, 1 and 2.
                engine::GameObject* label = world.CreateObject("Label", &root.transform());
                // Raised by three pixels so that the root's text, of the same size and weight,
                // shows beneath it as a shadow.
                label->transform().setLocalPosition({0, -3, 0});
                label->AddComponent<engine::UIRect>()->size = {110, 110};
                auto* text = label->AddComponent<engine::Text>();
                text->fontSize = 46;
                text->bold = true;

                engine::GameObject* lock = world.CreateObject("Lock", &root.transform());
                lock->transform().setLocalPosition({34, 34, 0});
                lock->AddComponent<engine::UIRect>()->size = {36, 36};
                auto* padlock = lock->AddComponent<engine::Image>();
                padlock->sprite = "icon:lock";
                padlock->raycastTarget = false;

                engine::GameObject* ring = world.CreateObject("Current", &root.transform());
                // Larger than the 110 face so that it surrounds it, yet within the 130 cell. It
                // ignores raycasts, otherwise it would take the presses meant for the button under
                // it.
                ring->AddComponent<engine::UIRect>()->size = {126, 126};
                auto* frame = ring->AddComponent<engine::Image>();
                frame->sprite = "frame";
                frame->raycastTarget = false;
                ring->SetActive(false);
            }};
}

LevelListPanel BuildLevelListPanel(engine::World& world, engine::Transform* canvas,
                                   const common::GameLevelSettings* catalogue) {
    LevelListPanel out;
    out.panel = world.CreateObject("levelListPanel", canvas);
    // The centre of the 720 by 1280 design screen. Children are placed relative to it, which is
    // why design heights below have 640 subtracted.
    out.panel->transform().setLocalPosition({360, 640, 0});
    out.panel->AddComponent<engine::UIRect>()->size = {720, 1280};
    // Opaque: the game's counters and timers must not show through the list.
    out.panel->AddComponent<engine::Image>()->color = {0.12f, 0.13f, 0.22f, 1};

    engine::GameObject* view = world.CreateObject("ScrollView", &out.panel->transform());
    float viewHeight = kListBottom - kListTop;
    // Works out as (180 + 1160) / 2 - 640 = 30, slightly below the middle because the header is
    // taller than the footer.
    view->transform().setLocalPosition({0, (kListTop + kListBottom) / 2 - 640, 0});
    auto* viewRect = view->AddComponent<engine::UIRect>();
    viewRect->size = {kScreenWidth, viewHeight};
    viewRect->anchor = engine::Anchor::Stretch;                     // a taller screen shows more rows
    view->AddComponent<engine::Image>()->color = {0, 0, 0, 0.15f};  // catches drags between buttons
    out.scrollView = view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = world.CreateObject("Content", &view->transform());
    content->transform().setLocalPosition({0, -viewHeight / 2, 0});  // its origin is the view's top edge
    out.scrollView->content = &content->transform();

    // The header and the footer are drawn over the list and catch presses, so buttons scrolled out of the
    // view cannot be pressed through them.
    engine::GameObject* header = world.CreateObject("Header", &out.panel->transform());
    header->transform().setLocalPosition({0, kListTop / 2 - 640, 0});
    auto* headerRect = header->AddComponent<engine::UIRect>();
    headerRect->size = {kScreenWidth, kListTop};
    headerRect->anchor = engine::Anchor::Top;
    header->AddComponent<engine::Image>()->color = {0.2f, 0.22f, 0.36f, 1};
    engine::GameObject* title = world.CreateObject("Title", &header->transform());
    title->transform().setLocalPosition({0, 20, 0});  // clear of the top 4% of the screen
    title->AddComponent<engine::UIRect>()->size = {500, 80};
    auto* titleText = title->AddComponent<engine::Text>();
    titleText->text = "Levels";
    titleText->fontSize = 56;
    titleText->bold = true;

    engine::GameObject* footer = world.CreateObject("Footer", &out.panel->transform());
    // The centre of the strip from 1160 to 1280, at 1220 - 640 = 580 below the panel's middle.
    footer->transform().setLocalPosition({0, (kListBottom + 1280) / 2 - 640, 0});
    auto* footerRect = footer->AddComponent<engine::UIRect>();
    footerRect->size = {kScreenWidth, 1280 - kListBottom};
    footerRect->anchor = engine::Anchor::Bottom;
    footer->AddComponent<engine::Image>()->color = {0.2f, 0.22f, 0.36f, 1};

    engine::GameObject* close = world.CreateObject("closeLevelButton", &header->transform());
    close->transform().setLocalPosition({290, 20, 0});
    close->AddComponent<engine::UIRect>()->size = {90, 90};
    close->AddComponent<engine::Image>()->sprite = "icon:close";
    out.closeButton = close->AddComponent<engine::Button>();
    // The handler outlives this function, so it captures a copy of the pointer and not the local
    // result struct.
    engine::GameObject* panel = out.panel;
    out.closeButton->onClick.Add([panel] { panel->SetActive(false); });

    out.manager = out.panel->AddComponent<MainLevelListManager>();
    // These fields must be set before the panel is first shown, because Start reads them. The
    // bestLabel and deleteSave callbacks are left for the caller to bind.
    out.manager->m_levelSettings = catalogue;
    out.manager->buttonsParrent = &content->transform();
    out.manager->levelButtonPrefab = LevelButtonTemplate();
    out.manager->scrollView = out.scrollView;
    out.panel->SetActive(false);
    return out;
}

}  // namespace decant::shell
