/*
 * Runs the shop: three tabs of bottle styles, backgrounds and corks, whose unlock counters and
 * selections live in the preferences. List gives each tab its items, keys, prefab and parent, so
 * that BuildList and LockedTapped can serve all three. Opening the shop or changing tab rebuilds
 * the buttons; a press goes through Choose, which stores the selection and moves the marker, and
 * then the select method updates the game. Effects hidden while the shop is up are kept in
 * hiddenParticles_ until it closes.
 */
#include "economy/ShopList.h"

#include <utility>

#include "board/BottleController.h"
#include "common/PrefKeys.h"
#include "economy/SpinningWheel.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::economy {

using services::analytics::AnalyticsManager;

namespace keys = common::keys;
using store::Prefs;

namespace {
// Used while no settings are bound, so List's items pointer is never null and callers just see an
// empty list.
const std::vector<common::TubeBack> kNoItems;

// The first image at or under child `index` of a button, or null.
engine::Image* ChildImage(engine::GameObject* button, int index) {
    // The button prefabs must keep their children in a fixed order: 0 is the picture, 1 the lock
    // and 2 the selection marker.
    if (!button || button->transform().childCount() <= index) return nullptr;
    return button->transform().GetChild(index)->gameObject().GetComponentInChildren<engine::Image>(true);
}

void SetTabLook(engine::Button* tab, bool selected) {
    if (!tab) return;
    engine::GameObject* object = tab->gameObject();
    if (object->transform().childCount() > 0)
        object->transform().GetChild(0)->gameObject().SetActive(!selected);
    if (auto* image = object->GetComponent<engine::Image>()) image->setEnabled(selected);
}

const char* TabEvent(ShopList::Tab tab) {
    switch (tab) {
        case ShopList::Tab::back:
            return "press_shop_themes";
        case ShopList::Tab::cork:
            return "plug_press_button";
        case ShopList::Tab::tube:
        default:
            return "press_shop_tubes";
    }
}
}  // namespace

// [SECTION] Lists

ShopList::ListOf ShopList::List(Tab tab) const {
    const common::GeneralGameSettings* s = generalGameSettings;
    switch (tab) {
        case Tab::back:
            return {s ? &s->shopBackgrounds : &kNoItems,
                    keys::openBack,
                    keys::Selected_Back,
                    &backButtonPrefab,
                    backsParents,
                    "selectBack_tube"};
        case Tab::cork:
            return {s ? &s->shopCork : &kNoItems,
                    keys::openCork,
                    keys::Selected_Cork,
                    &corkButtonPrefab,
                    corkParents,
                    "selectCork_tube"};
        case Tab::tube:
        default:
            return {s ? &s->shopTubes : &kNoItems,
                    keys::openTubes,
                    keys::Selected_tube,
                    &tubeButtonPrefab,
                    tubeParents,
                    "selectItem_tube"};
    }
}

std::vector<engine::GameObject*>& ShopList::ButtonsOf(Tab tab) {
    return const_cast<std::vector<engine::GameObject*>&>(std::as_const(*this).buttons(tab));
}

const std::vector<engine::GameObject*>& ShopList::buttons(Tab tab) const {
    switch (tab) {
        case Tab::back:
            return BacksButtonObjects;
        case Tab::cork:
            return CorkObjectCounts;
        case Tab::tube:
        default:
            return tubeButtonsObjects;
    }
}

bool ShopList::InRange(Tab tab, int index) const {
    return index >= 0 && index < static_cast<int>(List(tab).items->size());
}

std::string UnlockCaption(int prizesAway) {
    if (prizesAway <= 1) return "Unlocks with next prize";
    return "Unlocks after " + std::to_string(prizesAway) + " prizes";
}

std::string UnlockBadge(int prizesAway) {
    if (prizesAway <= 1) return "Next prize";
    return "In " + std::to_string(prizesAway) + " prizes";
}

// An item is open when its N_LevelToOpen is below the stored counter: with a counter of 3, values
// 0 to 2 are open and 3 is still locked.
bool ShopList::Unlocked(Tab tab, int i) const {
    const ListOf list = List(tab);
    if (!InRange(tab, i)) return false;
    return (*list.items)[static_cast<std::size_t>(i)].N_LevelToOpen <
           Prefs::GetInt(list.counterKey, keys::kOpenedByDefault);
}

// Replaces all buttons of one tab, then fills them in from the preferences. Repeated calls do not
// pile up buttons, because the old ones are destroyed first; pointers kept from an earlier build
// must not be used afterwards.
void ShopList::BuildList(Tab tab) {
    const ListOf list = List(tab);
    std::vector<engine::GameObject*>& made = ButtonsOf(tab);
    for (engine::GameObject* old : made)
        world().Destroy(old);
    made.clear();
    const int count = static_cast<int>(list.items->size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* button = world().Instantiate(*list.prefab, list.parent);
        button->setName(std::string(list.operation) + "_" + std::to_string(i + 1));
        // A column count of 0 or less becomes 1, as it is a divisor below.
        const int columnsUsed = columns > 0 ? columns : 1;
        const float rows = static_cast<float>((count + columnsUsed - 1) / columnsUsed);
        const float col = static_cast<float>(i % columnsUsed);
        const float row = static_cast<float>(i / columnsUsed);
        // Centres the grid on the parent. With 7 items in 3 columns there are 3 rows: item 0 sits
        // at (-1, -1) cells, item 4 at the centre and item 6 at (-1, 1).
        button->transform().setLocalPosition({(col - static_cast<float>(columnsUsed - 1) / 2) * cellSize.x,
                                              (row - (rows - 1) / 2) * cellSize.y, 0});
        if (auto* b = button->GetComponent<engine::Button>()) {
            // The handler keeps the tab and index by value, since the loop variable and this call
            // are gone when the press comes. The select methods count from 1, hence i + 1.
            b->onClick.Add([this, tab, i] {
                switch (tab) {
                    case Tab::back:
                        selectBack_tube(i + 1);
                        break;
                    case Tab::cork:
                        selectCork_tube(i + 1);
                        break;
                    case Tab::tube:
                        selectItem_tube(i + 1);
                        break;
                }
            });
        }
        made.push_back(button);
    }
    const int opened = Prefs::GetInt(list.counterKey, keys::kOpenedByDefault);
    const int selected = Prefs::GetInt(list.selectionKey, 0);
    for (int i = 0; i < count; ++i) {
        const common::TubeBack& item = (*list.items)[static_cast<std::size_t>(i)];
        engine::GameObject* button = made[static_cast<std::size_t>(i)];
        if (auto* picture = ChildImage(button, 0)) picture->sprite = ItemSprite(item);
        const bool unlocked = item.N_LevelToOpen < opened;
        if (auto* b = button->GetComponent<engine::Button>()) b->interactable = unlocked;
        if (auto* lock = ChildImage(button, 1)) {
            lock->gameObject()->SetActive(!unlocked);
            // The lock takes the press a locked item's own button refuses, and answers it.
            if (auto* answer = lock->gameObject()->GetComponent<engine::Button>())
                answer->onClick.Add([this, tab, i] { LockedTapped(tab, i); });
            // The distance is how far the counter still has to rise to pass N_LevelToOpen: a value
            // of 5 with a counter of 3 gives 5 + 1 - 3 = 3, so "In 3 prizes". For an unlocked item
            // it is 0 or less, which does not show because the lock is hidden.
            if (auto* say = lock->gameObject()->GetComponentInChildren<engine::Text>(true))
                say->text = UnlockBadge(item.N_LevelToOpen + 1 - opened);
        }
        if (auto* marker = ChildImage(button, 2)) marker->gameObject()->SetActive(i == selected);
    }
}

// An index with no button is ignored, which covers a tab not built yet and a stored selection
// beyond the list.
void ShopList::SetMarker(Tab tab, int index, bool shown) {
    const std::vector<engine::GameObject*>& made = ButtonsOf(tab);
    if (index < 0 || index >= static_cast<int>(made.size())) return;
    if (auto* marker = ChildImage(made[static_cast<std::size_t>(index)], 2))
        marker->gameObject()->SetActive(shown);
}

// [SECTION] Tabs

void ShopList::Start() {
    SelectTab(Tab::tube, false);
}

// Start calls this without analytics, the tab buttons with it. The list is rebuilt before it is
// shown, and selected_ records which list clickOnShopbtn has to refresh.
void ShopList::SelectTab(Tab tab, bool analytics) {
    if (tab == Tab::back) HideParticles();
    if (analytics) AnalyticsManager::SendCustom(TabEvent(tab));
    SetTabLook(tube_btn_shop, tab == Tab::tube);
    SetTabLook(back_btn_shop, tab == Tab::back);
    SetTabLook(cork_btn_shop, tab == Tab::cork);
    BuildList(tab);
    if (tube_list) tube_list->SetActive(tab == Tab::tube);
    if (back_list) back_list->SetActive(tab == Tab::back);
    if (cork_list) cork_list->SetActive(tab == Tab::cork);
    selected_ = tab;
}

void ShopList::tubebtnClicked() {
    SelectTab(Tab::tube, true);
}

void ShopList::Backbtn_clicked() {
    SelectTab(Tab::back, true);
}

void ShopList::Corkbtn_clicked() {
    SelectTab(Tab::cork, true);
}

// [SECTION] Opening and closing

void ShopList::clickOnShopbtn() {
    const bool idle = !levleGeneartor || levleGeneartor->BackColorCheck();
    const bool winShowing = winningLogic.winPanel && winningLogic.winPanel->activeInHierarchy();
    if (!idle && !winShowing) return;  // never during a pour, nor between the win and its screen
    if (ShopBg) ShopBg->sprite = BackgroundSprite(Prefs::GetInt(keys::Selected_Back, 0));
    if (CoinText) CoinText->text = std::to_string(Prefs::GetInt(keys::Coins, 0));
    if (spinningWheel) spinningWheel->HideSpinIcon();
    HideParticles();
    BuildList(Tab::tube);
    // The list on show is built anew too, so what was granted since (the win screen's cards) shows at once.
    if (selected_ != Tab::tube) BuildList(selected_);
    if (shop_panel) {
        shop_panel->transform().SetAsLastSibling();  // over the win screen when opened from it
        shop_panel->SetActive(true);
    }
    AnalyticsManager::SendCustom("press_shop");
}

// The distance is computed from the counter at the time of the tap, by the same sum as the badge
// in BuildList. With a counter of 3, an N_LevelToOpen of 3 gives 1 and the text "Locked: Unlocks
// with next prize."
void ShopList::LockedTapped(Tab tab, int index) {
    if (!InRange(tab, index) || !LockedMessage || !LockedMessageText) return;
    const ListOf list = List(tab);
    const int opened = Prefs::GetInt(list.counterKey, keys::kOpenedByDefault);
    const int away = (*list.items)[static_cast<std::size_t>(index)].N_LevelToOpen + 1 - opened;
    LockedMessageText->text = "Locked: " + UnlockCaption(away) + ".";
    LockedMessage->SetActive(true);
    // Drops the timer of an earlier tap; otherwise it would hide the new message too soon.
    CancelInvoke(&ShopList::HideLockedMessage);
    Invoke(&ShopList::HideLockedMessage, kLockedMessageSeconds);
}

void ShopList::HideLockedMessage() {
    if (LockedMessage) LockedMessage->SetActive(false);
}

void ShopList::closeSHopPanel() {
    HideLockedMessage();
    if (shop_panel) shop_panel->SetActive(false);
    ShowParticles();
    if (spinningWheel) spinningWheel->ShowSpinIcon();
}

void ShopList::HideParticles() {
    if (!levleGeneartor) return;
    for (board::BottleController* bottle : levleGeneartor->bottles) {
        for (engine::ParticleHolder* holder : bottle->partLayer) {
            engine::GameObject* object = holder->gameObject();
            // Skipping inactive effects also lets this run more than once before the shop closes:
            // what the first call hid is not recorded twice.
            if (!object->activeSelf()) continue;
            object->SetActive(false);
            hiddenParticles_.emplace_back(object);
        }
    }
}

void ShopList::ShowParticles() {
    // Only what the shop hid comes back: an effect that was not showing stays off.
    for (auto& weak : hiddenParticles_)
        if (engine::GameObject* object = weak.get()) object->SetActive(true);
    hiddenParticles_.clear();
}

// [SECTION] Choosing

std::string ShopList::BackgroundSprite(int index) const {
    // The reference stays valid although List returns a temporary, because items points to the
    // settings' vector or to kNoItems.
    const std::vector<common::TubeBack>& backs = *List(Tab::back).items;
    if (backs.empty()) return {};
    if (index < 0 || index >= static_cast<int>(backs.size())) index = 0;
    return levels::LevleGeneartor::Picture("background", backs[static_cast<std::size_t>(index)].prefabSprite);
}

// The argument k counts from 1 and the stored selection from 0, so k = 3 stores 2. When there is
// no such item it returns false without touching the preferences or markers, and the select
// methods then stop.
bool ShopList::Choose(Tab tab, const char* key, int k, const char* what) {
    if (!InRange(tab, k - 1)) {
        engine::Log::Warning(std::string("ShopList: there is no ") + what + " " + std::to_string(k));
        return false;
    }
    // The old marker has to go before SetInt overwrites the index that finds it.
    SetMarker(tab, Prefs::GetInt(key, 0), false);
    Prefs::SetInt(key, k - 1);
    SetMarker(tab, k - 1, true);
    return true;
}

void ShopList::selectItem_tube(int k) {
    if (!Choose(Tab::tube, keys::Selected_tube, k, "bottle style")) return;
    if (levleGeneartor) {
        levleGeneartor->setupBottlle_back();
        levleGeneartor->SwitchBottleInPlay();
    }
}

void ShopList::selectBack_tube(int k) {
    if (!Choose(Tab::back, keys::Selected_Back, k, "background")) return;
    if (BackgroundImage) {
        BackgroundImage->sprite = BackgroundSprite(k - 1);
        if (ShopBg) ShopBg->sprite = BackgroundSprite(k - 1);
    }
    if (levleGeneartor) levleGeneartor->setupBottlle_back();
}

void ShopList::selectCork_tube(int k) {
    if (!Choose(Tab::cork, keys::Selected_Cork, k, "cork")) return;
    if (levleGeneartor) levleGeneartor->SwitchBottleInPlay();
}

// This and the two Tut methods below bypass Choose: a number out of range is ignored without a
// warning, and no marker moves until the next BuildList reads the stored selection.
void ShopList::SelectedTutorialTube(int k) {
    if (!InRange(Tab::tube, k - 1)) return;
    Prefs::SetInt(keys::Selected_tube, k - 1);
}

// Changes the picture at once but, unlike selectBack_tube, does not call setupBottlle_back.
void ShopList::TutBackSelected(int k) {
    if (!InRange(Tab::back, k - 1)) return;
    Prefs::SetInt(keys::Selected_Back, k - 1);
    if (BackgroundImage) {
        BackgroundImage->sprite = BackgroundSprite(k - 1);
        if (ShopBg) ShopBg->sprite = BackgroundSprite(k - 1);
    }
}

// Unlike SelectedTutorialTube, this also tells the level controller at once, through
// SwitchBottleInPlay.
void ShopList::TutCorkSelected(int k) {
    if (!InRange(Tab::cork, k - 1)) return;
    Prefs::SetInt(keys::Selected_Cork, k - 1);
    if (levleGeneartor) levleGeneartor->SwitchBottleInPlay();
}

}  // namespace decant::economy
