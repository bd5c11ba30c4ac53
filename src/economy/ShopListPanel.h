#pragma once

#include "common/LevelData.h"
#include "platform/engine/World.h"

namespace decant::economy {

class ShopList;

struct ShopListPanel {
    ShopList* shop = nullptr;              // on the always-active object "ShopList"
    engine::GameObject* button = nullptr;  // "clickOnShopbtn" on the board's interface
    engine::GameObject* panel = nullptr;   // "shop_panel", hidden
};

// The default item button: a card with the children "Picture", "Lock" and "Chosen" (hidden), in that order.
engine::Template ShopItemButtonTemplate();

// Builds the shop: the component, the shop button under `hud`, and under `panels` the hidden "shop_panel"
// with its background "ShopBg", the balance "CoinText", the tabs "tube_btn_shop", "back_btn_shop" and
// "cork_btn_shop", the list views "tube_list", "back_list" and "cork_list" (containers "tubeParents",
// "backsParents", "corkParents") and the close button "closeSHopPanel". The generated item buttons are
// named after their operation and position ("selectItem_tube_1", "selectBack_tube_2", "selectCork_tube_3").
// Call inside the scene build.
ShopListPanel BuildShopList(engine::World& world, engine::Transform* hud, engine::Transform* panels,
                            const common::GeneralGameSettings* settings);

}  // namespace decant::economy
