#include "shell/MainLevelListManager.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "common/PrefKeys.h"
#include "shell/SceanLoader.h"

namespace decant::shell {

namespace {
constexpr int kGameScene = 2;
constexpr float kScreenWidth = 720;
// The panel's scrolling area, in design pixels.
constexpr float kListTop = 180;
constexpr float kListBottom = 1160;
}  // namespace

// [SECTION] MainLevelListManager

void MainLevelListManager::Start() {
    instantiateButtons();
}

void MainLevelListManager::instantiateButtons() {
    levelListButton.clear();
    if (!m_levelSettings || !buttonsParrent) {
        engine::Log::Error("MainLevelListManager: no catalogue or no container; the level list stays empty");
        return;
    }
    std::size_t count = m_levelSettings->game_levels.size();
    levelListButton.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        int n = static_cast<int>(i) + 1;
        engine::GameObject* copy = world().Instantiate(levelButtonPrefab, buttonsParrent);
        copy->setName("startLevels_" + std::to_string(n));
        auto* button = copy->GetComponent<engine::Button>();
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
    }
}

void MainLevelListManager::startLevels(int LevelIndex) {
    store::Prefs::SetInt(keys::current_Level_Index, LevelIndex);
    SceanLoader* loader = SceanLoader::Instance.get();
    if (!loader) {
        engine::Log::Error("MainLevelListManager: no scene transition in this scene; level " +
                           std::to_string(LevelIndex) + " starts with the next game scene");
        return;
    }
    loader->LoadScene(kGameScene, SceanLoader::LoadMode::Fade);
}

void MainLevelListManager::LayOut() {
    int perRow = columns > 0 ? columns : 1;
    float rowWidth = cellSize.x * static_cast<float>(perRow);
    for (std::size_t i = 0; i < levelListButton.size(); ++i) {
        int column = static_cast<int>(i) % perRow;
        int row = static_cast<int>(i) / perRow;
        float x = -rowWidth / 2 + cellSize.x * (static_cast<float>(column) + 0.5f);
        float y = topPadding + cellSize.y * (static_cast<float>(row) + 0.5f);
        levelListButton[i]->transform().setLocalPosition({x, y, 0});
    }
    if (scrollView) {
        int rows = (static_cast<int>(levelListButton.size()) + perRow - 1) / perRow;
        scrollView->contentHeight = topPadding * 2 + cellSize.y * static_cast<float>(rows);
        scrollView->ScrollTo(0);
    }
}

// [SECTION] Templates and builder

engine::Template LevelButtonTemplate() {
    return {"LevelButton", [](engine::GameObject& root) {
                engine::World& world = root.world();
                root.AddComponent<engine::UIRect>()->size = {110, 110};
                auto* face = root.AddComponent<engine::Image>();
                face->sprite = "button:level";
                face->cornerRadius = 18;
                root.AddComponent<engine::Button>();
                auto* shadow = root.AddComponent<engine::Text>();
                shadow->fontSize = 46;
                shadow->bold = true;
                shadow->color = {0, 0, 0, 0.35f};

                engine::GameObject* label = world.CreateObject("Label", &root.transform());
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
            }};
}

LevelListPanel BuildLevelListPanel(engine::World& world, engine::Transform* canvas,
                                   const levels::GameLevelSettings* catalogue) {
    LevelListPanel out;
    out.panel = world.CreateObject("levelListPanel", canvas);
    out.panel->transform().setLocalPosition({360, 640, 0});
    out.panel->AddComponent<engine::UIRect>()->size = {720, 1280};
    out.panel->AddComponent<engine::Image>()->color = {0.12f, 0.13f, 0.22f, 0.97f};

    engine::GameObject* view = world.CreateObject("ScrollView", &out.panel->transform());
    float viewHeight = kListBottom - kListTop;
    view->transform().setLocalPosition({0, (kListTop + kListBottom) / 2 - 640, 0});
    view->AddComponent<engine::UIRect>()->size = {kScreenWidth, viewHeight};
    view->AddComponent<engine::Image>()->color = {0, 0, 0, 0.15f};  // catches drags between buttons
    out.scrollView = view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = world.CreateObject("Content", &view->transform());
    content->transform().setLocalPosition({0, -viewHeight / 2, 0});  // its origin is the view's top edge
    out.scrollView->content = &content->transform();

    // The header and the footer are drawn over the list and catch presses, so buttons scrolled out of the
    // view cannot be pressed through them.
    engine::GameObject* header = world.CreateObject("Header", &out.panel->transform());
    header->transform().setLocalPosition({0, kListTop / 2 - 640, 0});
    header->AddComponent<engine::UIRect>()->size = {kScreenWidth, kListTop};
    header->AddComponent<engine::Image>()->color = {0.2f, 0.22f, 0.36f, 1};
    engine::GameObject* title = world.CreateObject("Title", &header->transform());
    title->transform().setLocalPosition({0, 20, 0});  // clear of the top 4% of the screen
    title->AddComponent<engine::UIRect>()->size = {500, 80};
    auto* titleText = title->AddComponent<engine::Text>();
    titleText->text = "Levels";
    titleText->fontSize = 56;
    titleText->bold = true;

    engine::GameObject* footer = world.CreateObject("Footer", &out.panel->transform());
    footer->transform().setLocalPosition({0, (kListBottom + 1280) / 2 - 640, 0});
    footer->AddComponent<engine::UIRect>()->size = {kScreenWidth, 1280 - kListBottom};
    footer->AddComponent<engine::Image>()->color = {0.2f, 0.22f, 0.36f, 1};

    engine::GameObject* close = world.CreateObject("closeLevelButton", &header->transform());
    close->transform().setLocalPosition({290, 20, 0});
    close->AddComponent<engine::UIRect>()->size = {90, 90};
    close->AddComponent<engine::Image>()->sprite = "icon:close";
    out.closeButton = close->AddComponent<engine::Button>();
    engine::GameObject* panel = out.panel;
    out.closeButton->onClick.Add([panel] { panel->SetActive(false); });

    out.manager = out.panel->AddComponent<MainLevelListManager>();
    out.manager->m_levelSettings = catalogue;
    out.manager->buttonsParrent = &content->transform();
    out.manager->levelButtonPrefab = LevelButtonTemplate();
    out.manager->scrollView = out.scrollView;
    out.panel->SetActive(false);
    return out;
}

}  // namespace decant::shell
