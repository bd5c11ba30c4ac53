/*
 * Builds the shop screen's objects and ties them to one ShopList component. BuildShopList creates
 * that component first, because the click handlers capture its pointer and the widgets made
 * afterwards are stored in its fields. No item card is made here: the component only receives the
 * template and the containers the cards go into. ShopList reaches the parts of tabs and cards by
 * child index, so the order in which children are created under them matters.
 */
#include "economy/ShopListPanel.h"

#include <string>

#include "economy/ShopList.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"

namespace decant::economy {

namespace {
using engine::Centre;
using engine::Weight;

// An image at a point of its parent; unlike engine::Picture it takes presses.
engine::Image* ShopImage(engine::World& world, const std::string& name, engine::Transform* parent,
                         engine::Vector2 localCentre, engine::Vector2 size, const std::string& sprite) {
    auto* image =
        UiObject(world, name, parent, localCentre, size, Centre::InParent)->AddComponent<engine::Image>();
    image->sprite = sprite;
    return image;
}

// A tab: its own image is the selected look; child 0 the look of a tab not selected.
engine::Button* Tab(engine::World& world, const std::string& name, engine::Transform* parent, float x,
                    const std::string& text) {
    // Offsets count from the panel's centre with y growing downwards. A tab spans y -465 to -375,
    // the list view -330 to 390 and the Close button 405 to 505, so a taller list soon touches its
    // neighbours.
    engine::GameObject* o = UiObject(world, name, parent, {x, -420}, {200, 90}, Centre::InParent);
    auto* selected = o->AddComponent<engine::Image>();
    selected->color = {0.12f, 0.44f, 0.36f, 1};  // deep teal: white captions read at 5.7:1
    selected->cornerRadius = 20;
    // Has to be made before the label, because the shop looks for this face at child 0. The label
    // hangs on the tab itself, so the caption stays when this face is switched off.
    engine::Image* unselected = ShopImage(world, "Unselected", &o->transform(), {0, 0}, {200, 90}, "");
    unselected->color = {0.3f, 0.32f, 0.45f, 1};
    unselected->cornerRadius = 20;
    Label(world, "Text", &o->transform(), {0, 0}, {200, 90}, text, 34, Weight::Bold, Centre::InParent);
    return o->AddComponent<engine::Button>();
}

// Returns the outer view and hands back through containerOut the inner object that item cards go
// under. All views get the same rectangle, so they overlap unless just one is active.
engine::GameObject* ListView(engine::World& world, const std::string& name, const std::string& container,
                             engine::Transform* parent, engine::Transform** containerOut) {
    engine::GameObject* view = UiObject(world, name, parent, {0, 30}, {660, 720}, Centre::InParent);
    *containerOut =
        &UiObject(world, container, &view->transform(), {0, 0}, {660, 720}, Centre::InParent)->transform();
    return view;
}
}  // namespace

engine::Template ShopItemButtonTemplate() {
    engine::Template t;
    t.name = "ShopItem";
    t.build = [](engine::GameObject& root) {
        engine::World& w = root.world();
        root.AddComponent<engine::UIRect>()->size = {180, 230};
        auto* card = root.AddComponent<engine::Image>();
        card->color = {0.2f, 0.22f, 0.36f, 1};
        card->cornerRadius = 20;
        root.AddComponent<engine::Button>();
        // Picture, Lock and Chosen must become the root's children 0, 1 and 2 in this order. Extra
        // decoration goes inside one of them, as the lock's icon and plate do, or the indices
        // shift.
        ShopImage(w, "Picture", &root.transform(), {0, -10}, {140, 190}, "")->raycastTarget = false;
        // Covers the whole card and, unlike the picture, keeps taking presses, so while it is
        // active a tap lands on the lock's own button and not on the root's. That button gets no
        // handler here.
        engine::Image* lock = ShopImage(w, "Lock", &root.transform(), {0, 0}, {180, 230}, "");
        lock->color = {0, 0, 0, 0.55f};
        lock->cornerRadius = 20;
        lock->gameObject()->AddComponent<engine::Button>();  // answers a tap on a locked item
        ShopImage(w, "LockIcon", &lock->gameObject()->transform(), {0, -20}, {70, 70}, "icon:lock")
            ->raycastTarget = false;
        // What unlocks it, on a plate at the card's foot (the list writes it).
        engine::Image* plate =
            ShopImage(w, "UnlockPlate", &lock->gameObject()->transform(), {0, 75}, {168, 66}, "");
        plate->color = {0.08f, 0.09f, 0.14f, 1};
        plate->cornerRadius = 14;
        plate->raycastTarget = false;
        Label(w, "UnlockText", &plate->gameObject()->transform(), {0, 0}, {160, 62}, "", 34, Weight::Bold,
              Centre::InParent)
            ->fontSize = 21;
        // Centred at 60, -85 with a size of 56, the mark ends 2 inside the card's right and top
        // edges (60 + 28 = 88 of 90).
        engine::Image* chosen = ShopImage(w, "Chosen", &root.transform(), {60, -85}, {56, 56}, "check");
        chosen->raycastTarget = false;
        chosen->gameObject()->SetActive(false);
    };
    return t;
}

ShopListPanel BuildShopList(engine::World& world, engine::Transform* hud, engine::Transform* panels,
                            const common::GeneralGameSettings* settings) {
    ShopListPanel out;
    ShopList* shop = out.shop = world.CreateObject("ShopList")->AddComponent<ShopList>();
    shop->generalGameSettings = settings;
    shop->tubeButtonPrefab = shop->backButtonPrefab = shop->corkButtonPrefab = ShopItemButtonTemplate();

    out.button = UiObject(world, "clickOnShopbtn", hud, {630, 290}, {120, 120}, Centre::InParent);
    out.button->AddComponent<engine::Image>()->sprite = "icon:shop";
    out.button->AddComponent<engine::Button>()->onClick.Add([shop] { shop->clickOnShopbtn(); });

    // {360, 640} is half of the 720 by 1280 size, so the panel starts at 0, 0 of `panels`, while
    // everything placed under it counts from its middle.
    out.panel = UiObject(world, "shop_panel", panels, {360, 640}, {720, 1280}, Centre::InParent);
    out.panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};  // keeps presses off the board
    engine::Transform* panel = &out.panel->transform();
    shop->shop_panel = out.panel;
    // The shop's background covers the whole screen: nothing of the board's bar shows through (one coin
    // counter, the shop's own).
    shop->ShopBg = ShopImage(world, "ShopBg", panel, {0, 0}, {720, 1280}, "");
    shop->ShopBg->raycastTarget = false;  // the shade under it takes the presses
    engine::Image* titlePlate = ShopImage(world, "TitlePlate", panel, {-150, -525}, {260, 76}, "");
    titlePlate->color = {0.1f, 0.11f, 0.18f, 1};
    titlePlate->cornerRadius = 38;
    titlePlate->raycastTarget = false;
    Label(world, "ShopTitle", &titlePlate->transform(), {0, 0}, {240, 70}, "Shop", 44, Weight::Bold,
          Centre::InParent);
    // The coin count on a plate of its own: it reads over any background the shop shows.
    engine::Image* plate = ShopImage(world, "CoinPlate", panel, {170, -525}, {260, 76}, "");
    plate->color = {0.1f, 0.11f, 0.18f, 1};
    plate->cornerRadius = 38;
    plate->raycastTarget = false;
    // Coin and count are siblings of the plate and use panel coordinates: the plate spans x 40 to
    // 300, the coin 60 to 120, the text box 100 to 280. Moving the counter means moving all three.
    ShopImage(world, "Coin", panel, {90, -525}, {60, 60}, "coin")->raycastTarget = false;
    shop->CoinText =
        Label(world, "CoinText", panel, {190, -525}, {180, 70}, "0", 34, Weight::Bold, Centre::InParent);
    // What a tapped locked item needs, over the foot of the list.
    engine::Image* say = ShopImage(world, "LockedMessage", panel, {0, 350}, {640, 70}, "");
    say->color = {0.1f, 0.11f, 0.18f, 0.95f};
    say->cornerRadius = 35;
    say->raycastTarget = false;
    shop->LockedMessageText = Label(world, "LockedMessageText", &say->transform(), {0, 0}, {620, 64}, "", 28,
                                    Weight::Bold, Centre::InParent);
    shop->LockedMessage = say->gameObject();
    say->gameObject()->SetActive(false);

    shop->tube_btn_shop = Tab(world, "tube_btn_shop", panel, -220, "Tubes");
    shop->tube_btn_shop->onClick.Add([shop] { shop->tubebtnClicked(); });
    shop->back_btn_shop = Tab(world, "back_btn_shop", panel, 0, "Themes");
    shop->back_btn_shop->onClick.Add([shop] { shop->Backbtn_clicked(); });
    shop->cork_btn_shop = Tab(world, "cork_btn_shop", panel, 220, "Corks");
    shop->cork_btn_shop->onClick.Add([shop] { shop->Corkbtn_clicked(); });

    shop->tube_list = ListView(world, "tube_list", "tubeParents", panel, &shop->tubeParents);
    shop->back_list = ListView(world, "back_list", "backsParents", panel, &shop->backsParents);
    shop->cork_list = ListView(world, "cork_list", "corkParents", panel, &shop->corkParents);

    engine::GameObject* close =
        UiObject(world, "closeSHopPanel", panel, {0, 455}, {300, 100}, Centre::InParent);
    auto* closeFace = close->AddComponent<engine::Image>();
    closeFace->color = {0.15f, 0.4f, 0.8f, 1};
    closeFace->cornerRadius = 24;
    Label(world, "Text", &close->transform(), {0, 0}, {300, 100}, "Close", 34, Weight::Bold,
          Centre::InParent);
    close->AddComponent<engine::Button>()->onClick.Add([shop] { shop->closeSHopPanel(); });
    // One switch hides the whole screen, because only the shop button and the component live
    // outside the panel.
    out.panel->SetActive(false);
    return out;
}

}  // namespace decant::economy
