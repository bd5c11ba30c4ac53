#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::shell {

// Fills the level list panel with one numbered button per catalogue level, the first time the panel is
// shown, and starts the level chosen. Every level is listed and can be chosen; none is locked. Each time the
// list is shown its buttons show how far the player got (reached, the current level, not reached yet) and
// the list opens scrolled to the current level.
class MainLevelListManager : public engine::Component {
  public:
    const common::GameLevelSettings* m_levelSettings = nullptr;  // its length is the number of buttons
    engine::Transform* buttonsParrent = nullptr;
    // One button: a text label, a first child holding a second text label, a second child holding a
    // picture that the list hides.
    engine::Template levelButtonPrefab;
    std::vector<engine::Button*> levelListButton;  // in level order
    // A level's personal best as a short line under its number ("14 pours"); unbound or empty: none.
    std::function<std::string(int level)> bestLabel;
    // Deletes the main level's saved board (DelSave); unbound when the scene keeps none.
    std::function<void()> deleteSave;

    // The grid the buttons are laid out in, in design pixels, from the container's top edge down.
    engine::ScrollView* scrollView = nullptr;  // told the content height when set
    int columns = 5;
    engine::Vector2 cellSize{130, 130};
    float topPadding = 20;

    void Start() override;
    void OnEnable() override;

    void instantiateButtons();
    void settupTheLivelListButtons(const std::vector<engine::Button*>& buttons);
    // Starts that level; choosing another level than the one being played deletes the saved board.
    void startLevels(int LevelIndex);

    // How a level's button looks: reached (at most "openLevels"), the current one, or not reached yet.
    enum class LevelState { Reached, Current, Unreached };
    LevelState StateOf(int level) const;
    void ShowProgress();     // colours every button by its state
    void ScrollToCurrent();  // the current level's row in the middle of the view

  private:
    void LayOut();
};

// The face and number colours of a level button in each state (white or dark numbers, at least 4.5:1
// against their face).
struct LevelButtonLook {
    engine::Color face, number, shadow;
};
LevelButtonLook LookOf(MainLevelListManager::LevelState state);

// The default level button ("startLevels_<n>" is given by the list): a face with its number (shadow)
// and, as first child "Label", the number on top; second child "Lock", a padlock picture; third child
// "Current", a ring shown around the current level's button.
engine::Template LevelButtonTemplate();

struct LevelListPanel {
    engine::GameObject* panel = nullptr;  // "levelListPanel", hidden; showing it builds the buttons
    MainLevelListManager* manager = nullptr;
    engine::ScrollView* scrollView = nullptr;
    engine::Button* closeButton = nullptr;  // "closeLevelButton"; the builder binds it to hiding the panel
};

// Builds the hidden level list panel under `canvas` (a root canvas of the game scene). Call inside the
// scene build.
LevelListPanel BuildLevelListPanel(engine::World& world, engine::Transform* canvas,
                                   const common::GameLevelSettings* catalogue);

}  // namespace decant::shell
