#pragma once

// The cosmetics shop of the game scene: three lists (bottle styles, backgrounds, corks) whose items unlock
// through counters that rewards raise. A choice is stored at once and applied to the board in play. The
// shop shows the coin balance but spends nothing.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::levels {
class LevleGeneartor;
}

namespace decant::economy {

class SpinningWheel;

class ShopList : public engine::Component {
  public:
    enum class Tab { tube = 0, back = 1, cork = 2 };

    struct WinningLogicLink {
        engine::GameObject* winPanel = nullptr;  // the win screen; the shop also opens while it shows
    };

    // [SECTION] Scene references, in declaration order
    SpinningWheel* spinningWheel = nullptr;
    WinningLogicLink winningLogic;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    const common::GeneralGameSettings* generalGameSettings = nullptr;
    // Item buttons: child 0 holds the picture, child 1 the lock, child 2 the "chosen" marker (each the first
    // image at or under that child); the button itself is on the root.
    engine::Template tubeButtonPrefab;
    engine::Template backButtonPrefab;
    engine::Template corkButtonPrefab;
    engine::Transform* tubeParents = nullptr;
    engine::Transform* backsParents = nullptr;
    engine::Transform* corkParents = nullptr;
    engine::GameObject* shop_panel = nullptr;
    engine::SpriteRenderer* BackgroundImage = nullptr;  // the board's background; may be absent
    // Tabs: child 0 is the look of a tab not selected; the button's own image the look of the selected one.
    engine::Button* tube_btn_shop = nullptr;
    engine::Button* back_btn_shop = nullptr;
    engine::Button* cork_btn_shop = nullptr;
    engine::GameObject* back_list = nullptr;
    engine::GameObject* tube_list = nullptr;
    engine::GameObject* cork_list = nullptr;
    engine::Text* CoinText = nullptr;
    std::vector<engine::GameObject*> tubeButtonsObjects;
    std::vector<engine::GameObject*> BacksButtonObjects;
    std::vector<engine::GameObject*> CorkObjectCounts;
    engine::Image* ShopBg = nullptr;
    // Says what a tapped locked item needs: the box shown for a moment and its text (may be absent).
    engine::GameObject* LockedMessage = nullptr;
    engine::Text* LockedMessageText = nullptr;
    static constexpr double kLockedMessageSeconds = 2.5;

    // The grid the generated buttons are laid out in, in design pixels from the container's centre.
    int columns = 3;
    engine::Vector2 cellSize{200, 250};

    // [SECTION] Operations
    void Start() override;

    void clickOnShopbtn();
    void closeSHopPanel();
    // A locked item was tapped: the message says what unlocks it.
    void LockedTapped(Tab tab, int index);
    void HideLockedMessage();
    void tubebtnClicked();
    void Backbtn_clicked();
    void Corkbtn_clicked();
    // k counts from 1: the button of array index i passes i + 1.
    void selectItem_tube(int k);
    void selectBack_tube(int k);
    void selectCork_tube(int k);
    void SelectedTutorialTube(int k);
    void TutBackSelected(int k);
    void TutCorkSelected(int k);

    // Builds the list of a tab anew (destroying its earlier buttons).
    void BuildList(Tab tab);
    Tab selectedTab() const { return selected_; }
    // Whether item i of a tab is unlocked by its stored counter ("openTubes" and the like, default 1).
    bool Unlocked(Tab tab, int i) const;
    const std::vector<engine::GameObject*>& buttons(Tab tab) const;

    // The sprite name of a shop picture.
    static std::string ItemSprite(const common::TubeBack& item) { return item.prefabSprite; }

  private:
    struct ListOf {
        const std::vector<common::TubeBack>* items;
        const char* counterKey;
        const char* selectionKey;
        const engine::Template* prefab;
        engine::Transform* parent;
        const char* operation;  // the select operation's name, for the generated buttons' names
    };
    ListOf List(Tab tab) const;
    std::vector<engine::GameObject*>& ButtonsOf(Tab tab);
    void SelectTab(Tab tab, bool analytics);
    void SetMarker(Tab tab, int index, bool shown);
    bool InRange(Tab tab, int index) const;
    // Marks item k (1-based) of the tab as chosen and stores it under `key`; false, with a log line, when
    // there is no such item.
    bool Choose(Tab tab, const char* key, int k, const char* what);
    std::string BackgroundSprite(int index) const;
    void HideParticles();
    void ShowParticles();

    Tab selected_ = Tab::tube;
    std::vector<engine::Weak<engine::GameObject>> hiddenParticles_;  // hidden by the shop, shown on close
};

// What a locked shop item says: how many prizes of its kind (wheel, gift boxes, win cards) still unlock it.
std::string UnlockCaption(int prizesAway);
// The same on the locked item's own plate, short enough for one line under the lock.
std::string UnlockBadge(int prizesAway);

}  // namespace decant::economy
