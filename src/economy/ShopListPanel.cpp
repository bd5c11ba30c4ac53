#include "economy/ShopListPanel.h"

#include <string>

#include "economy/ShopList.h"
#include "platform/engine/UI.h"

namespace decant::economy {

namespace {
engine::GameObject* Ui(engine::World& world, const std::string& name, engine::Transform* parent,
                       engine::Vector2 localCentre, engine::Vector2 size) {
    engine::GameObject* o = world.CreateObject(name, parent);
    o->transform().setLocalPosition({localCentre.x, localCentre.y, 0});
    o->AddComponent<engine::UIRect>()->size = size;
    return o;
}

engine::Image* Picture(engine::World& world, const std::string& name, engine::Transform* parent,
                       engine::Vector2 localCentre, engine::Vector2 size, const std::string& sprite) {
    auto* image = Ui(world, name, parent, localCentre, size)->AddComponent<engine::Image>();
    image->sprite = sprite;
    return image;
}

engine::Text* Caption(engine::World& world, const std::string& name, engine::Transform* parent,
                      engine::Vector2 localCentre, engine::Vector2 size, const std::string& text) {
    auto* label = Ui(world, name, parent, localCentre, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 34;
    label->bold = true;
    return label;
}

// A tab: its own image is the selected look; child 0 the look of a tab not selected.
engine::Button* Tab(engine::World& world, const std::string& name, engine::Transform* parent, float x,
                    const std::string& text) {
    engine::GameObject* o = Ui(world, name, parent, {x, -420}, {200, 90});
    auto* selected = o->AddComponent<engine::Image>();
    selected->color = {0.98f, 0.75f, 0.2f, 1};
    selected->cornerRadius = 20;
    engine::Image* unselected = Picture(world, "Unselected", &o->transform(), {0, 0}, {200, 90}, "");
    unselected->color = {0.3f, 0.32f, 0.45f, 1};
    unselected->cornerRadius = 20;
    Caption(world, "Text", &o->transform(), {0, 0}, {200, 90}, text);
    return o->AddComponent<engine::Button>();
}

engine::GameObject* ListView(engine::World& world, const std::string& name, const std::string& container,
                             engine::Transform* parent, engine::Transform** containerOut) {
    engine::GameObject* view = Ui(world, name, parent, {0, 30}, {660, 720});
    *containerOut = &Ui(world, container, &view->transform(), {0, 0}, {660, 720})->transform();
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
        Picture(w, "Picture", &root.transform(), {0, -10}, {140, 190}, "")->raycastTarget = false;
        engine::Image* lock = Picture(w, "Lock", &root.transform(), {0, 0}, {180, 230}, "");
        lock->color = {0, 0, 0, 0.55f};
        lock->cornerRadius = 20;
        Picture(w, "LockIcon", &lock->gameObject()->transform(), {0, 0}, {70, 70}, "icon:lock")
            ->raycastTarget = false;
        engine::Image* chosen = Picture(w, "Chosen", &root.transform(), {60, -85}, {56, 56}, "check");
        chosen->raycastTarget = false;
        chosen->gameObject()->SetActive(false);
    };
    return t;
}

ShopListPanel BuildShopList(engine::World& world, engine::Transform* hud, engine::Transform* panels,
                            const levels::GeneralGameSettings* settings) {
    ShopListPanel out;
    ShopList* shop = out.shop = world.CreateObject("ShopList")->AddComponent<ShopList>();
    shop->generalGameSettings = settings;
    shop->tubeButtonPrefab = shop->backButtonPrefab = shop->corkButtonPrefab = ShopItemButtonTemplate();

    out.button = Ui(world, "clickOnShopbtn", hud, {630, 290}, {120, 120});
    out.button->AddComponent<engine::Image>()->sprite = "icon:shop";
    out.button->AddComponent<engine::Button>()->onClick.Add([shop] { shop->clickOnShopbtn(); });

    out.panel = Ui(world, "shop_panel", panels, {360, 640}, {720, 1280});
    out.panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};  // keeps presses off the board
    engine::Transform* panel = &out.panel->transform();
    shop->shop_panel = out.panel;
    // The card ends above the banner strip (the bottom 112 design pixels).
    shop->ShopBg = Picture(world, "ShopBg", panel, {0, -10}, {700, 1040}, "");
    shop->ShopBg->cornerRadius = 32;
    Picture(world, "Coin", panel, {-60, -520}, {64, 64}, "coin")->raycastTarget = false;
    shop->CoinText = Caption(world, "CoinText", panel, {40, -520}, {200, 70}, "0");

    shop->tube_btn_shop = Tab(world, "tube_btn_shop", panel, -220, "Tubes");
    shop->tube_btn_shop->onClick.Add([shop] { shop->tubebtnClicked(); });
    shop->back_btn_shop = Tab(world, "back_btn_shop", panel, 0, "Themes");
    shop->back_btn_shop->onClick.Add([shop] { shop->Backbtn_clicked(); });
    shop->cork_btn_shop = Tab(world, "cork_btn_shop", panel, 220, "Corks");
    shop->cork_btn_shop->onClick.Add([shop] { shop->Corkbtn_clicked(); });

    shop->tube_list = ListView(world, "tube_list", "tubeParents", panel, &shop->tubeParents);
    shop->back_list = ListView(world, "back_list", "backsParents", panel, &shop->backsParents);
    shop->cork_list = ListView(world, "cork_list", "corkParents", panel, &shop->corkParents);

    engine::GameObject* close = Ui(world, "closeSHopPanel", panel, {0, 455}, {300, 100});
    auto* closeFace = close->AddComponent<engine::Image>();
    closeFace->color = {0.25f, 0.55f, 0.95f, 1};
    closeFace->cornerRadius = 24;
    Caption(world, "Text", &close->transform(), {0, 0}, {300, 100}, "Close");
    close->AddComponent<engine::Button>()->onClick.Add([shop] { shop->closeSHopPanel(); });
    out.panel->SetActive(false);
    return out;
}

}  // namespace decant::economy
