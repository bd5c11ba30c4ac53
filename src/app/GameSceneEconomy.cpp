/*
 * Builds the money and bonus side of the game scene: the coin counter, the row of bonus buttons,
 * two offer panels, the dispatcher for rewarded videos and the controls of the stalemate panel.
 * BuildGameSceneEconomy first has the helpers make objects under the HUD or panels transform, then
 * joins the components through raw pointers and hooks, so a press on a button reaches
 * BonusBehuvior, a panel or NoStep. Several of these components point at each other, which is why
 * creation comes before most of the wiring. The board part must have filled in the shared
 * GameSceneParts beforehand, and the save part should have run too, because it makes the stalemate
 * panel.
 */
#include <string>

#include "app/CentredRow.h"
#include "app/GameSceneParts.h"
#include "economy/BonusBehuvior.h"
#include "economy/BonusOfferHolder.h"
#include "economy/BonusPanel.h"
#include "economy/CoinOfferPanel.h"
#include "economy/CoinsBehuvior.h"
#include "economy/NoStep.h"
#include "economy/RewardedManager.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "services/small/PopUp.h"
#include "shell/SceanLoader.h"

namespace decant::app {

namespace {
using economy::BonusBehuvior;
using economy::kButtonCount;

using engine::kDesignHeight;
using engine::kDesignWidth;
// The row of bonus buttons, design pixels: above the banner strip (the bottom 112 pixels), which would take
// the presses on the buttons' lower half, and below the lowest row of bottles. The mix's two cancel
// controls take the row's ends while it is armed, a thumb's gap from the buttons.
constexpr float kButtonY = 1080;
// Centred on kButtonY, a button covers y from 1028 to 1132, with y growing downwards.
constexpr float kButtonSize = 104;
constexpr float kButtonGap = kButtonSize + engine::kThumbGap;
// Centre of the left cancel control, worked outwards from the middle of the screen: 1.5 gaps reach
// the centre of the outer button in a row of four, half a button reaches its edge, then come the
// thumb gap and half a thumb target. The 1.5 is fixed for four buttons, whereas the row itself
// follows kButtonCount, so a change in the count must be carried over here.
constexpr float kCancelX =
    kDesignWidth / 2 - 1.5f * kButtonGap - kButtonSize / 2 - engine::kThumbGap - engine::kThumbTarget / 2;

// A hidden full-screen panel whose shade swallows presses meant for the board, with a card in the middle.
engine::GameObject* Panel(engine::World& world, const std::string& name, engine::Transform* parent,
                          engine::Transform*& card) {
    // Positions given to UiObject, Picture and Label are design pixels of the whole screen, not
    // offsets from the parent; children repeat their parent's coordinates throughout.
    engine::GameObject* panel =
        UiObject(world, name, parent, {kDesignWidth / 2, kDesignHeight / 2}, {kDesignWidth, kDesignHeight});
    panel->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.7f};
    auto* back =
        UiObject(world, "Card", &panel->transform(), {360, 640}, {600, 640})->AddComponent<engine::Image>();
    back->color = engine::Color{0.16f, 0.2f, 0.28f, 1};
    back->cornerRadius = 28;
    // Callers put their component on the returned root and hang the content from the card, so
    // showing or hiding the root takes everything with it.
    card = &back->transform();
    panel->SetActive(false);
    return panel;
}

// The reward pop-up: child 0 holds the picture (its child 0) and the count text (child 1's child 0).
engine::Template RewardPopUp() {
    engine::Template t;
    t.name = "BonusRewImg";
    // The builder captures nothing, so the template can be kept and run after this function has
    // returned.
    t.build = [](engine::GameObject& root) {
        engine::World& w = root.world();
        root.transform().setPosition({360, 560, 0});
        root.AddComponent<engine::UIRect>()->size = {260, 260};
        root.AddComponent<engine::Animator>();
        root.AddComponent<services::small::PopUp>()->destroyTime = 1.5f;
        engine::GameObject* body = UiObject(w, "Body", &root.transform(), {360, 560}, {260, 260});
        auto* back = body->AddComponent<engine::Image>();
        back->color = engine::Color{0.12f, 0.15f, 0.22f, 0.92f};
        back->cornerRadius = 30;
        // The backdrop lets presses through to whatever lies beneath the pop-up.
        back->raycastTarget = false;
        // Creation order sets the child indexes: the picture must be made before Count to be child
        // 0 of the body, with Count as child 1.
        Picture(w, "Picture", &body->transform(), {360, 530}, {130, 130}, "");
        engine::GameObject* count = UiObject(w, "Count", &body->transform(), {360, 640}, {200, 60});
        Label(w, "CountText", &count->transform(), {360, 640}, {200, 60}, "", 44);
    };
    return t;
}

// [SECTION] Bonus buttons and the coin counter

void BuildBonusButtons(engine::World& world, engine::Transform* hud, BonusBehuvior* bonus) {
    // Centre of the first button. The cast comes before the division so that an even count keeps
    // its half: with four buttons, 3 / 2 gives 1.5 gaps left of the middle, not 1.
    const float left = kDesignWidth / 2 - static_cast<float>(kButtonCount - 1) / 2 * kButtonGap;
    // The first levels show only some of the bonuses: the row stays centred for what it holds.
    auto* row = world.CreateObject("BonusRow")->AddComponent<CentredRow>();
    // The same pitch as the positions computed below, so the row keeps its spacing when it is
    // centred again for fewer buttons.
    row->spacing = kButtonGap;
    for (int i = 0; i < kButtonCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        const engine::Vector2 at{left + kButtonGap * static_cast<float>(i), kButtonY};
        engine::GameObject* o =
            UiObject(world, "DelAndUseBonus_" + std::to_string(i), hud, at, {kButtonSize, kButtonSize});
        o->GetComponent<engine::UIRect>()->anchor = engine::Anchor::Bottom;
        auto* look = o->AddComponent<engine::Image>();
        look->sprite = bonus->ActiveDeactive[1];
        look->cornerRadius = 24;
        // The index is captured by value, so each button keeps its own bonus number after the loop
        // moves on.
        o->AddComponent<engine::Button>()->onClick.Add([bonus, i] { bonus->DelAndUseBonus(i); });
        // Despite the field's name, this takes the background image of every button, indexed by
        // bonus, not just that of the extra bottle.
        bonus->AddBottleSwitch[k] = look;
        row->members.push_back(o);
        engine::Image* icon = Picture(world, "Icon", &o->transform(), at, {84, 84}, common::kBonuses[k].icon);
        if (i == economy::kMix) bonus->UiColorSwitch = icon;
        // The badge rides on the corner, outside the round pictogram's circle.
        const engine::Vector2 badge{at.x + 40, at.y - 44};
        // The count badge and the plus badge below share one spot on the corner. Both are handed
        // to BonusBehuvior, each as its own object, so they can be switched separately.
        engine::Image* count = Picture(world, "BonusTextIcon_" + std::to_string(i), &o->transform(), badge,
                                       {46, 46}, "circle:count", engine::Color{0.9f, 0.25f, 0.25f, 1});
        bonus->BonusTextIcon[k] = count->gameObject();
        bonus->BonusText[k] =
            Label(world, "BonusText_" + std::to_string(i), &count->transform(), badge, {46, 46}, "", 28);
        engine::Image* plus = Picture(world, "BonusRewFlapIcon_" + std::to_string(i), &o->transform(), badge,
                                      {46, 46}, "circle:plus", engine::Color{0.1f, 0.5f, 0.27f, 1});
        Label(world, "Plus", &plus->transform(), badge, {46, 46}, "+", 32);
        bonus->BonusRewFlapIcon[k] = plus->gameObject();
        if (i == economy::kExtraBottle) {
            // A mark the size of the whole button, laid over the icon and hidden at first.
            engine::Image* used = Picture(world, "AddBottleSprite", &o->transform(), at,
                                          {kButtonSize, kButtonSize}, "check", engine::Color{1, 1, 1, 0.8f});
            used->gameObject()->SetActive(false);
            bonus->AddBottleSprite = used->gameObject();
        }
        if (i == economy::kMix) {
            // The prompt sits 90 above the button's centre, covering y 968 to 1012, which leaves
            // 16 pixels above the button's top edge at 1028.
            engine::Image* armed = Picture(world, "AnimSwitcher", &o->transform(), {at.x, at.y - 90},
                                           {220, 44}, "", engine::Color{0.1f, 0.5f, 0.27f, 0.9f});
            Label(world, "AnimSwitcherText", &armed->transform(), {at.x, at.y - 90}, {220, 44},
                  "Tap a bottle", 26);
            armed->gameObject()->SetActive(false);
            bonus->AnimSwitcher = armed->gameObject();
        }
    }
    // Shown only while the mix is armed: each leaves the mix mode and gives the mix back.
    for (int i = 0; i < 2; ++i) {
        // The second control mirrors the first about the middle of the screen.
        const engine::Vector2 at{i == 0 ? kCancelX : kDesignWidth - kCancelX, kButtonY};
        engine::Button* cancel = MakeButton(world, "switchButton_" + std::to_string(i), hud, at, {96, 72},
                                            {0.3f, 0.3f, 0.36f, 0.95f});
        Label(world, "Label", &cancel->transform(), at, {96, 72}, "Cancel", 22);
        cancel->gameObject()->GetComponent<engine::UIRect>()->anchor = engine::Anchor::Bottom;
        cancel->onClick.Add([bonus] { bonus->CancelSwitch(); });
        cancel->gameObject()->SetActive(false);
        bonus->switchButton[static_cast<size_t>(i)] = cancel->gameObject();
    }
}

// The wallet component lives on its own object, while its icon and text hang from the HUD at the
// height of kTopRowY.
economy::CoinsBehuvior* BuildWallet(engine::World& world, engine::Transform* hud) {
    auto* coins = world.CreateObject("CoinsBehuvior")->AddComponent<economy::CoinsBehuvior>();
    Picture(world, "CoinIcon", hud, {520, 110}, {48, 48}, "coin");
    coins->coinTextGame = Label(world, "coinTextGame", hud, {610, 110}, {140, 56}, "0", 38);
    // Left alignment makes the number grow away from the coin icon as digits are added.
    coins->coinTextGame->alignment = engine::Text::Align::Left;
    // Replaces the placeholder zero at once, so the counter holds the balance before any component
    // has woken.
    coins->coinTextGame->text = std::to_string(coins->CoinsValue());
    return coins;
}

// [SECTION] Offer panels

// The offer's two buttons are named after the operations they call: the plain names of their fields ("Rew",
// "Coin") are taken by other objects of the scene.

economy::BonusPanel* BuildBonusOfferPanel(engine::World& world, engine::Transform* parent) {
    engine::Transform* card = nullptr;
    engine::GameObject* object = Panel(world, "BonusPanel", parent, card);
    auto* panel = object->AddComponent<economy::BonusPanel>();
    panel->Lable = Label(world, "Lable", card, {360, 380}, {520, 80}, "", 50);
    // Each button is 240 wide and centred 140 from the middle, so they cover x 100 to 340 and 380
    // to 620: a gap of 40, inside the card's 60 to 660.
    const engine::Vector2 rewAt{220, 640}, coinAt{500, 640};
    panel->Rew = MakeButton(world, "RewardCall", card, rewAt, {240, 260}, {0.12f, 0.4f, 0.72f, 1});
    Picture(world, "AdIcon", &panel->Rew->transform(), {rewAt.x, 560}, {60, 60}, "icon:ad");
    panel->TypeRew = Picture(world, "TypeRew", &panel->Rew->transform(), {rewAt.x, 640}, {90, 90}, "");
    panel->RewTxt = Label(world, "RewTxt", &panel->Rew->transform(), {rewAt.x, 725}, {220, 50}, "", 32);
    panel->Coin = MakeButton(world, "CoinSpendCall", card, coinAt, {240, 260}, {0.65f, 0.33f, 0.03f, 1});
    // Reads the sprite from the component's own array, so the panel component has to exist before
    // this line.
    panel->Coin->gameObject()->GetComponent<engine::Image>()->sprite = panel->CoinTextSprite[0];
    panel->TypeCoin = Picture(world, "TypeCoin", &panel->Coin->transform(), {coinAt.x, 600}, {90, 90}, "");
    panel->CointTxt = Label(world, "CointTxt", &panel->Coin->transform(), {coinAt.x, 670}, {220, 50}, "", 32);
    Picture(world, "PriceCoin", &panel->Coin->transform(), {coinAt.x - 50, 725}, {36, 36}, "coin");
    panel->Price = Label(world, "Price", &panel->Coin->transform(), {coinAt.x + 15, 725}, {120, 50}, "", 32);
    // The animator goes on the price text's object, so it acts on the price and not on the whole
    // button.
    panel->CoinTextMenu = panel->Price->gameObject()->AddComponent<engine::Animator>();
    engine::Button* close =
        MakeButton(world, "CloseThis", card, {600, 360}, {80, 80}, engine::Color::Clear());
    Picture(world, "Icon", &close->transform(), {600, 360}, {76, 76}, "icon:close");
    close->onClick.Add([panel] { panel->CloseThis(); });
    return panel;
}

economy::CoinOfferPanel* BuildCoinOfferPanel(engine::World& world, engine::Transform* parent) {
    engine::Transform* card = nullptr;
    engine::GameObject* object = Panel(world, "CoinOfferPanel", parent, card);
    auto* panel = object->AddComponent<economy::CoinOfferPanel>();
    Label(world, "Lable", card, {360, 380}, {520, 80}, "More Coins", 50);
    Picture(world, "CoinPicture", card, {360, 540}, {140, 140}, "coin");
    engine::Button* reward =
        MakeButton(world, "Reward", card, {360, 760}, {360, 120}, {0.12f, 0.4f, 0.72f, 1});
    Picture(world, "AdIcon", &reward->transform(), {230, 760}, {60, 60}, "icon:ad");
    // Centred right of the button's middle to leave room for the video icon: the icon ends at x
    // 260 and the text box starts at 270.
    panel->RewTxt = Label(world, "RewTxt", &reward->transform(), {390, 760}, {240, 70}, "", 40);
    reward->onClick.Add([panel] { panel->Reward(); });
    engine::Button* close =
        MakeButton(world, "CloseOffer", card, {600, 360}, {80, 80}, engine::Color::Clear());
    Picture(world, "Icon", &close->transform(), {600, 360}, {76, 76}, "icon:close");
    close->onClick.Add([panel] { panel->CloseOffer(); });
    return panel;
}

// [SECTION] Stalemate panel

// The stalemate panel is made (hidden) by the save part; without it, a plain one is made here.
economy::NoStep* BuildNoStep(engine::World& world, engine::Transform* panels, levels::LevleGeneartor* levle) {
    // BuildGameSceneSave assigns StaleMate without looking at an earlier value. Run after this
    // part, it would replace the panel that carries these buttons with a bare one, so it has to
    // come first.
    engine::GameObject* stalemate = levle->StaleMate;
    if (!stalemate) {
        engine::Transform* card = nullptr;
        stalemate = Panel(world, "StaleMate", panels, card);
        // Stored back so that the level controller and NoStep work with the same panel.
        levle->StaleMate = stalemate;
    }
    auto* noStep = stalemate->AddComponent<economy::NoStep>();
    noStep->levleGeneartor = levle;
    // The controls hang from the panel's root, not its card, because a panel made by the save part
    // comes without a handle to its card.
    engine::Transform* at = &stalemate->transform();
    Label(world, "Message", at, {360, 540}, {600, 80}, "Restart, or skip this level for a video", 30);
    struct Choice {
        const char* name;
        const char* text;
        float y;
        engine::Color color;
        void (economy::NoStep::*op)();
    };
    // One row per button: object name, caption, height, colour and the NoStep method to call. The
    // steps of 120 leave 24 between buttons 96 high, and the last ends at y 968, within the save
    // part's card, which reaches 1000. The name "Skip" is also looked up by BuildGameScenePuzzle,
    // which hides that button, so renaming it here would break that.
    const Choice choices[] = {
        {"Skip", "Skip level", 680, {0.12f, 0.4f, 0.72f, 1}, &economy::NoStep::Skip},
        {"Restart", "Restart", 800, {0.65f, 0.33f, 0.03f, 1}, &economy::NoStep::Restart},
        {"ClosedPanel", "Keep trying", 920, {0.3f, 0.3f, 0.36f, 1}, &economy::NoStep::ClosedPanel},
    };
    for (const Choice& c : choices) {
        engine::Button* button = MakeButton(world, c.name, at, {360, c.y}, {380, 96}, c.color);
        Label(world, "Label", &button->transform(), {360, c.y}, {380, 96}, c.text, 38);
        // Wrapping one side in std::string compares the characters; two plain char pointers would
        // compare addresses.
        if (c.name == std::string("Skip"))
            Picture(world, "AdIcon", &button->transform(), {215, c.y}, {50, 50}, "icon:ad");
        // The method pointer is copied into the handler, because the choices array is gone once
        // this function returns.
        button->onClick.Add([noStep, op = c.op] { (noStep->*op)(); });
    }
    return noStep;
}

}  // namespace

// The wallet and its counter, the bonus buttons, the two offer panels, the rewarded-ad dispatcher and the
// stalemate panel's controls.
void BuildGameSceneEconomy(GameSceneParts& parts) {
    // The bonus and level pointers are used below without a null check, so the board part must
    // have set them.
    engine::World& world = parts.world;
    BonusBehuvior* bonus = parts.bonus;
    levels::LevleGeneartor* levle = parts.levle;

    economy::CoinsBehuvior* coins = BuildWallet(world, parts.hud);
    BuildBonusButtons(world, parts.hud, bonus);

    auto* rewarded = world.CreateObject("RewardedManager")->AddComponent<economy::RewardedManager>();
    auto* holder = world.CreateObject("BonusOfferHolder")->AddComponent<economy::BonusOfferHolder>();
    economy::BonusPanel* bonusPanel = BuildBonusOfferPanel(world, parts.panels);
    economy::CoinOfferPanel* coinOffer = BuildCoinOfferPanel(world, parts.panels);
    // The holder gets the panels' root objects, whereas the dispatcher further down gets their
    // components.
    holder->BonusPanel = bonusPanel->gameObject();
    holder->CoinOfferPanel = coinOffer->gameObject();

    bonusPanel->rewardedManager = rewarded;
    bonusPanel->coinsBehuvior = coins;
    bonusPanel->bonusBehuvior = bonus;
    bonusPanel->bonusOfferHolder = holder;
    coinOffer->rewardedManager = rewarded;
    coinOffer->coinsBehuvior = coins;
    coinOffer->bonusBehuvior = bonus;

    bonus->levleGeneartor = levle;
    bonus->bonusOfferHolder = holder;
    // The scene loader is optional; without one, the LoadScene hook is left as it was.
    if (shell::SceanLoader* loader = parts.sceanLoader) {
        // Turns the plain flag into the loader's mode: true fades with an interstitial, false just
        // fades.
        bonus->sceanLoader.LoadScene = [loader](int scene, bool withInterstitial) {
            loader->LoadScene(scene, withInterstitial ? shell::SceanLoader::LoadMode::FadeWithInterstitial
                                                      : shell::SceanLoader::LoadMode::Fade);
        };
    }
    // The blocker is at order 100 and the panels at 200, so panels stay above it and can still be
    // pressed while it is shown.
    bonus->gameScManger.Blocked = parts.blocked;
    bonus->BonusRewImg = RewardPopUp();
    // Reward pop-ups are parented with the panels, which puts them over the board and its HUD.
    bonus->BonusRewParent = parts.panels;
    bonus->backStep.NextStepBackColor = [levle] { return levle->NextStepBackColor(); };

    economy::NoStep* noStep = BuildNoStep(world, parts.panels, levle);
    noStep->rewardedManager = rewarded;
    noStep->bonusBehuvior = bonus;

    // The other half of the links: the offer panels and NoStep already point at the dispatcher,
    // and here it learns of them. This has to wait until all three exist.
    rewarded->bonusBehuvior = bonus;
    rewarded->bonusPanel = bonusPanel;
    rewarded->coinOfferPanel = coinOffer;
    rewarded->noStep = noStep;
}

}  // namespace decant::app
