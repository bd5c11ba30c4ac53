/*
 * Builds the end-of-level interface at scene setup and connects it to the components that drive
 * it. The helpers at the top make generic pieces such as screens, bars and ad buttons; the larger
 * builders arrange them and store the resulting pointers in the logic components' fields.
 * BuildGameSceneWinFlow then links those components to each other with pointers and small
 * callbacks. Panels are created up front and left inactive, so later code only switches them on
 * and off. The order matters: the hub exists before the controls that capture it, and the results
 * are written back to the parts for builders that run later.
 */
#include <string>

#include "app/GameSceneParts.h"
#include "economy/BonusBehuvior.h"
#include "economy/CoinAnimator.h"
#include "economy/CoinsBehuvior.h"
#include "economy/FilledBarContol.h"
#include "economy/GiftBoxLook.h"
#include "economy/GiftLogic.h"
#include "economy/MultiplHolder.h"
#include "economy/RewardedManager.h"
#include "economy/WinningLogic.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "services/rating/RateUs.h"
#include "services/settings/ProfilePan.h"
#include "shell/GameScManger.h"

namespace decant::app {

namespace {
using economy::WinningLogic;

using engine::kDesignHeight;
using engine::kDesignWidth;
constexpr int kWinCanvasOrder = 90;  // over the board's interface, under the input block (100)
constexpr float kNeedleLeft = 120;   // the needle's strip, design pixels
constexpr float kNeedleWidth = 480;

const engine::Color kShade{0, 0, 0, 0.6f};
const engine::Color kCardColor{0.16f, 0.2f, 0.28f, 1};
const engine::Color kGreen{0.1f, 0.5f, 0.27f, 1};
const engine::Color kBlue{0.12f, 0.4f, 0.72f, 1};
const engine::Color kGrey{0.3f, 0.3f, 0.36f, 1};
const engine::Color kGold{0.95f, 0.75f, 0.2f, 1};

// [SECTION] Building blocks

// A full-screen object whose image swallows every press under it.
engine::GameObject* Screen(engine::World& world, const std::string& name, engine::Transform* parent,
                           engine::Color color) {
    // Positions are centres in design pixels, so half the design size with the full size covers
    // the whole design area.
    engine::GameObject* o =
        UiObject(world, name, parent, {kDesignWidth / 2, kDesignHeight / 2}, {kDesignWidth, kDesignHeight});
    o->AddComponent<engine::Image>()->color = color;
    return o;
}

// A full-screen panel whose first child shows the chosen background, dimmed.
engine::GameObject* BackgroundScreen(engine::World& world, const std::string& name,
                                     engine::Transform* parent) {
    // The opaque base colour is what shows while the Background picture has no sprite, as is the
    // case when it is built.
    engine::GameObject* o = Screen(world, name, parent, engine::Color{0.05f, 0.07f, 0.12f, 1});
    // Has to stay the first child created: BuildGiftBoxes fetches it with GetChild(0). Dim comes
    // after it so that it is drawn over the picture, and whatever the caller adds is drawn over
    // both.
    Picture(world, "Background", &o->transform(), {kDesignWidth / 2, kDesignHeight / 2},
            {kDesignWidth, kDesignHeight}, "");
    Picture(world, "Dim", &o->transform(), {kDesignWidth / 2, kDesignHeight / 2},
            {kDesignWidth, kDesignHeight}, "", kShade);
    return o;
}

// Takes any callable by value and moves it into the button's listener list. The handlers in this
// file capture raw pointers, so the components they name have to live as long as the button can be
// pressed.
template <typename F>
void OnClick(engine::Button* button, F call) {
    button->onClick.Add(std::move(call));
}

// A coin burst's holder: the coins fly as UI pictures under the copy.
engine::Template CoinBurst() {
    engine::Template t;
    t.name = "CoinAnimator";
    // The builder captures nothing and asks for the coin template when it runs, so one CoinBurst
    // result can be stored now and built from later. The win logic and the gift boxes each get
    // their own.
    t.build = [](engine::GameObject& root) {
        root.AddComponent<economy::CoinAnimator>()->CoinObj = economy::CoinTemplate();
    };
    return t;
}

// [SECTION] Progress bars

struct Bar {
    // Non-owning handles to the pieces of one bar, used only to carry them from MakeBar to
    // BuildBars.
    engine::GameObject* root;
    engine::Image* fill;
    engine::Text* text;
    engine::GameObject* check;
};

// Children take the same design coordinates as their parent, not offsets from it, which is why y
// is repeated for each piece. The track is 400 wide around 370, so it runs from 170 to 570, and
// the check mark at 610 starts at 583, clear of its right end.
Bar MakeBar(engine::World& world, const std::string& name, const std::string& fillName,
            const std::string& textName, const std::string& checkName, engine::Transform* parent, float y,
            const std::string& icon) {
    engine::GameObject* root = UiObject(world, name, parent, {360, y}, {560, 60});
    Picture(world, "Icon", &root->transform(), {120, y}, {60, 60}, icon);
    Picture(world, "Back", &root->transform(), {370, y}, {400, 40}, "", engine::Color{1, 1, 1, 0.2f})
        ->cornerRadius = 20;
    engine::Image* fill = Picture(world, fillName, &root->transform(), {370, y}, {400, 40}, "", kGold);
    // The fill has the same rectangle as the track behind it and grows by fillAmount rather than
    // by size. It starts at 0, with an empty label and a hidden check mark, so a new bar shows no
    // progress until its owner sets some.
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->cornerRadius = 20;
    engine::Text* text = Label(world, textName, &root->transform(), {370, y}, {400, 40}, "", 30);
    engine::GameObject* check =
        Picture(world, checkName, &root->transform(), {610, y}, {54, 54}, "check", kGreen)->gameObject();
    check->SetActive(false);
    return {root, fill, text, check};
}

// The component sits on the win panel itself rather than on an object of its own. The rows are 60
// high at 330 and 410, which leaves 20 between them (360 to 380).
economy::FilledBarContol* BuildBars(engine::World& world, engine::Transform* win) {
    auto* bars = win->gameObject().AddComponent<economy::FilledBarContol>();
    Bar card =
        MakeBar(world, "FilledBarCard", "BarCardFilled", "BarCardTxt", "CheckMarkBarCard", win, 330, "star");
    Bar gift =
        MakeBar(world, "FilledBarGift", "BarGiftFilled", "BarGiftTxt", "CheckMarkaGift", win, 410, "gift");
    bars->FilledBarCard = card.root;
    bars->BarCardFilled = card.fill;
    bars->BarCardTxt = card.text;
    bars->CheckMarkBarCard = card.check;
    bars->FilledBarGift = gift.root;
    bars->BarGiftFilled = gift.fill;
    bars->BarGiftTxt = gift.text;
    bars->CheckMarkaGift = gift.check;
    return bars;
}

// [SECTION] Earned panels

// The needle: seven zones across a strip and a marker that follows the slider's value.
economy::MultiplHolder* BuildNeedle(engine::World& world, engine::Transform* panel, float y) {
    auto* needle = panel->gameObject().AddComponent<economy::MultiplHolder>();
    engine::GameObject* multiply = UiObject(world, "Multiply", panel, {360, y}, {480, 70});
    // Eight edges bound seven zones, as fractions of the strip's width. The x5 zone, for example,
    // runs from 120 + 480 * 0.352 = 288.96 to 120 + 480 * 0.616 = 415.68. This table only draws
    // the strip: the component is handed the slider, not the edges, so changing a number here
    // changes the picture and nothing else.
    static constexpr float kEdges[] = {0, 0.087f, 0.217f, 0.352f, 0.616f, 0.751f, 0.875f, 1};
    static constexpr const char* kAmounts[] = {"x2", "x3", "x4", "x5", "x4", "x3", "x2"};
    const engine::Color kZoneColors[] = {kGrey, kBlue, kGreen, kGold, kGreen, kBlue, kGrey};
    constexpr float left = kNeedleLeft, width = kNeedleWidth;
    for (int z = 0; z < 7; ++z) {
        const float from = left + width * kEdges[z], to = left + width * kEdges[z + 1];
        const engine::Vector2 at{(from + to) / 2, y};
        // Two pixels narrower than the zone, which leaves a thin gap between neighbouring colours.
        Picture(world, "Zone_" + std::to_string(z), &multiply->transform(), at, {to - from - 2, 50}, "",
                kZoneColors[z]);
        Label(world, "ZoneText", &multiply->transform(), at, {to - from, 50}, kAmounts[z], 22);
    }
    // Starts at the strip's right end, 600, to agree with the slider's initial value of 1. The
    // listener that moves the marker is added after that value is set, so it does not place the
    // marker for it; change the two together.
    engine::Image* marker = Picture(world, "Needle", &multiply->transform(), {left + width, y}, {10, 80}, "",
                                    engine::Color::White());
    auto* slider = UiObject(world, "SliderMover", &multiply->transform(), {360, y}, {480, 50})
                       ->AddComponent<engine::Slider>();
    slider->SetValue(1);
    // Only across: its height is the bar's, wherever the screen's shape moved the panel.
    slider->onValueChanged.Add([marker](float v) {
        // Maps the value linearly onto the strip: 0 gives 120, 0.5 gives 360 and 1 gives 600. The
        // slider object covers the same span, 480 wide around 360.
        const engine::Vector3 p = marker->transform().position();
        marker->transform().setPosition({kNeedleLeft + kNeedleWidth * v, p.y, p.z});
    });
    // The zones, marker and slider are all children of this object, so one switch shows or hides
    // the whole needle.
    multiply->SetActive(false);
    needle->Multiply = multiply;
    needle->SliderMover = slider;
    return needle;
}

// Hands back two things: the label through the reference, which the callers bind straight to a
// field of the win logic, and the label's transform, which they keep as the spawn position.
engine::Transform* ClaimRow(engine::World& world, engine::Transform* panel, const std::string& textName,
                            engine::Text*& text) {
    Picture(world, "ClaimCoin", panel, {280, 600}, {70, 70}, "coin");
    text = Label(world, textName, panel, {390, 600}, {200, 80}, "+10", 64);
    return &text->transform();
}

// The icon, coin and amount are children of the button, so they hide with it, and they are placed
// relative to its centre: for a button at x 360 they stand at 230, 310 and 420. The amount label
// comes back through the reference so that the caller can hand it to whoever rewrites it.
engine::Button* AdButton(engine::World& world, const std::string& name, engine::Transform* parent,
                         engine::Vector2 at, const std::string& amountName, const std::string& amount,
                         engine::Text*& amountText) {
    engine::Button* button = MakeButton(world, name, parent, at, {400, 110}, kBlue);
    Picture(world, "AdIcon", &button->transform(), {at.x - 130, at.y}, {60, 60}, "icon:ad");
    Picture(world, "Coin", &button->transform(), {at.x - 50, at.y}, {50, 50}, "coin");
    amountText = Label(world, amountName, &button->transform(), {at.x + 60, at.y}, {180, 70}, amount, 44);
    return button;
}

// [SECTION] The bonus card

void BuildCard(engine::World& world, engine::Transform* win, WinningLogic* logic,
               economy::BonusBehuvior* bonus) {
    // The card is shared by two owners: bonus gets the picture, the count and the buttons, while
    // logic gets the panels and receives the presses. Bonus is written to directly, so it must not
    // be null.
    engine::GameObject* menu = Screen(world, "AddBonusMenu", win, kShade);
    engine::Transform* at = &menu->transform();
    engine::GameObject* content = UiObject(world, "BonusPanel", at, {360, 640}, {540, 680});
    auto* back = content->AddComponent<engine::Image>();
    back->color = kCardColor;
    back->cornerRadius = 30;
    engine::Transform* c = &content->transform();
    Label(world, "Title", c, {360, 380}, {480, 70}, "Bonus card!", 52);
    bonus->BonusSprite = Picture(world, "BonusSprite", c, {360, 560}, {200, 200}, "gift");
    engine::GameObject* count = UiObject(world, "CountBonus", c, {360, 710}, {200, 70});
    Label(world, "CountBonusText", &count->transform(), {360, 710}, {200, 70}, "", 50);
    bonus->CountBonus = count;

    // The free button and the ad button occupy the same spot, so only one of them should be active
    // at a time; the free one is active at the start. Both call the same Claim with no argument,
    // so the handler itself does not tell which was pressed.
    engine::Button* free = MakeButton(world, "Claim", c, {360, 850}, {340, 110}, kGreen, "Collect", 44);
    engine::Button* forAd = MakeButton(world, "Claim_1", c, {360, 850}, {340, 110}, kBlue, "Collect", 44);
    Picture(world, "AdIcon", &forAd->transform(), {240, 850}, {56, 56}, "icon:ad");
    engine::Button* lose = MakeButton(world, "LoseIt", c, {360, 970}, {260, 80}, kGrey, "Lose it", 32);
    OnClick(free, [logic] { logic->Claim(); });
    OnClick(forAd, [logic] { logic->Claim(); });
    OnClick(lose, [logic] { logic->LoseItLogic(); });
    forAd->gameObject()->SetActive(false);
    lose->gameObject()->SetActive(false);
    // The order is part of the contract with the component: index 0 is the free button, index 1
    // the ad one.
    bonus->CollectButton = {free->gameObject(), forAd->gameObject()};
    bonus->LoseIt = lose->gameObject();
    bonus->AddBonusMenu = menu;

    // BonusPanel is the card alone; BonusPanelGlobal is the full-screen shade that holds it. The
    // wheel and shop builder reads the shade's sibling index to slip its shop button underneath,
    // so the shade must remain a direct child of the win panel.
    logic->BonusPanel = content;
    logic->BonusPanelGlobal = menu;
    menu->SetActive(false);
}

// [SECTION] Gift boxes

economy::GiftLogic* BuildGiftBoxes(engine::World& world, engine::Transform* win,
                                   const common::GeneralGameSettings& settings) {
    engine::GameObject* screen = BackgroundScreen(world, "GiftPanel", win);
    engine::Transform* at = &screen->transform();
    auto* gift = screen->AddComponent<economy::GiftLogic>();
    // Child 0 is the Background picture that BackgroundScreen creates first; a child inserted
    // before it would be taken for the background instead.
    gift->Bg = screen->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    gift->CoinReward = settings.CoinReward;
    gift->CoinMover = CoinBurst();
    gift->GlobalBoxAmim =
        UiObject(world, "Boxes", at, {360, 690}, {560, 560})->AddComponent<engine::Animator>();
    engine::Transform* boxes = &gift->GlobalBoxAmim->transform();

    engine::Image* coin = Picture(world, "CoinTarget", at, {520, kTopRowY}, {56, 56}, "coin");
    // The coin and the number beside it use the same top anchor, so they keep together; anchoring
    // only one would let them drift apart on a screen of another shape.
    coin->gameObject()->GetComponent<engine::UIRect>()->anchor = engine::Anchor::Top;
    gift->CoinTarget = &coin->transform();
    gift->GlobalCoinText = Label(world, "GlobalCoinText", at, {610, kTopRowY}, {140, 56}, "0", 38);
    gift->GlobalCoinText->gameObject()->GetComponent<engine::UIRect>()->anchor = engine::Anchor::Top;
    gift->GlobalCoinText->alignment = engine::Text::Align::Left;
    gift->CollectText =
        Label(world, "CollectText", at, {360, 300}, {600, 80}, "Pick a gift box!", 48)->gameObject();

    // Index k must mean the same box in all the arrays filled here: graphics, text, holder, button
    // and spawn point.
    for (int i = 0; i < economy::GiftLogic::kBoxes; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Two columns by two rows: box 0 is at (230, 560), 1 at (490, 560), 2 at (230, 820) and 3
        // at (490, 820). With 220 pixel boxes this leaves 40 between them. The formula has no
        // third row, so a fifth box would land exactly on box 2.
        const engine::Vector2 c{i % 2 == 0 ? 230.0f : 490.0f, i < 2 ? 560.0f : 820.0f};
        engine::Button* box = MakeButton(world, "GiftSelected_" + std::to_string(i), boxes, c, {220, 220},
                                         engine::Color{0.55f, 0.3f, 0.75f, 1});
        engine::GameObject* o = box->gameObject();
        box->dimsWhenOff = false;  // an opened box shows its prize bright; a closed one shows its lid
        o->AddComponent<engine::Animator>();
        gift->CoinGraphics[k] =
            Picture(world, "CoinGraphics", &o->transform(), {c.x, c.y - 30}, {90, 90}, "coin")->gameObject();
        gift->CoinText[k] = Label(world, "CoinText", &o->transform(), {c.x, c.y + 60}, {180, 60}, "", 44);
        // Made after the coin and the amount, and as large as the box, so that it covers both when
        // it is shown.
        engine::Image* lid = Picture(world, "Lid", &o->transform(), c, {220, 220}, "gift");
        lid->gameObject()->SetActive(false);
        auto* look = o->AddComponent<economy::GiftBoxLook>();
        look->Lid = lid->gameObject();
        // The boxes start closed to presses and get no handler here; GiftLogic receives the
        // buttons through BoxButton.
        box->interactable = false;
        gift->BoxHolders[k] = o;
        gift->BoxButton[k] = box;
        gift->CoinSpawn[k] = &o->transform();
    }
    engine::Button* more = MakeButton(world, "RewardButton", at, {360, 995}, {400, 100}, kBlue);
    Picture(world, "AdIcon", &more->transform(), {230, 995}, {60, 60}, "icon:ad");
    Label(world, "MoreText", &more->transform(), {395, 995}, {270, 70}, "One more", 40);
    OnClick(more, [gift] { gift->MoreButtons(); });
    more->gameObject()->SetActive(false);
    gift->RewardButton = more->gameObject();
    engine::Button* collect =
        MakeButton(world, "Collect", at, {360, 1108}, {320, 96}, kGreen, "Collect", 44);  // above the banner
    OnClick(collect, [gift] { gift->Collect(); });
    collect->gameObject()->SetActive(false);
    gift->CollectButton = collect->gameObject();
    screen->SetActive(false);
    return gift;
}

// [SECTION] The win screen

struct WinScreen {
    // Non-owning handles that BuildGameSceneWinFlow needs for its wiring once the screen has been
    // built.
    WinningLogic* logic;
    economy::FilledBarContol* bars;
    economy::MultiplHolder* needle;
    economy::GiftLogic* gift;
    engine::Text* coinTextWin;
};

WinScreen BuildWinScreen(GameSceneParts& parts, economy::BonusBehuvior* bonus) {
    engine::World& world = parts.world;
    engine::GameObject* canvas = world.CreateObject("WinCanvas");
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kWinCanvasOrder;
    engine::GameObject* winPanel = BackgroundScreen(world, "winPanel", &canvas->transform());
    engine::Transform* win = &winPanel->transform();
    // Lives on an object of its own, outside the win panel, so deactivating the panel does not
    // deactivate the logic that has to open it.
    auto* logic = world.CreateObject("WinningLogic")->AddComponent<WinningLogic>();
    logic->winPanel = winPanel;
    logic->CoinAnimatorObj = CoinBurst();
    logic->CoinAnimatorParent = win;

    logic->LevelText =
        Label(world, "LevelText", win, {360, 190}, {640, 100}, "Level complete!", 60)->gameObject();
    // A second heading in the same place as LevelText. It starts hidden and empty, because the two
    // would overlap if both were shown.
    logic->LevelTex2 = UiObject(world, "LevelTex2", win, {360, 190}, {640, 100});
    Label(world, "Word", &logic->LevelTex2->transform(), {360, 190}, {640, 100}, "", 66);
    logic->LevelTex2->SetActive(false);

    // The win screen's coin counter sits where the board's does, so the coins fly to the same place.
    engine::Image* target = Picture(world, "TargetCoins", win, {520, kTopRowY}, {48, 48}, "coin");
    target->gameObject()->GetComponent<engine::UIRect>()->anchor = engine::Anchor::Top;
    logic->TargetCoins = &target->transform();
    engine::Text* coinTextWin = Label(world, "coinTextWin", win, {610, kTopRowY}, {140, 56}, "", 38);
    coinTextWin->gameObject()->GetComponent<engine::UIRect>()->anchor = engine::Anchor::Top;
    coinTextWin->alignment = engine::Text::Align::Left;

    economy::FilledBarContol* bars = BuildBars(world, win);
    logic->NextBonusPanel =
        Label(world, "NextBonusPanel", win, {360, 480}, {600, 50}, "Bonus card collected", 30)->gameObject();
    logic->NextBonusPanel->SetActive(false);

    // First variant: the needle picks what the ad pays; the next-level button pays 10.
    engine::GameObject* earned = UiObject(world, "EarnedPanel", win, {360, 800}, {640, 560});
    logic->SpawnPos = ClaimRow(world, &earned->transform(), "ClaimTxt", logic->ClaimTxt);
    economy::MultiplHolder* needle = BuildNeedle(world, &earned->transform(), 720);
    engine::Text* rewText = nullptr;
    engine::Button* rew =
        AdButton(world, "RewButton", &earned->transform(), {360, 860}, "RewButText", "+50", rewText);
    needle->RewButText = rewText;
    OnClick(rew, [logic] { logic->GetRewarded(); });
    logic->RewButton = rew->gameObject();
    engine::Button* next =
        MakeButton(world, "NextLevelButton", &earned->transform(), {360, 1000}, {380, 100}, kGreen);
    // This caption belongs to the level controller, which keeps its pointer while the label is
    // moved under the button so that both show and hide together. The position is set after the
    // change of parent, to the button's own centre. The button is made without a text of its own,
    // so with no caption it stays blank.
    if (engine::Text* caption = parts.levle->levelNumber_winPanel_button) {
        caption->transform().SetParent(&next->transform());
        caption->transform().setPosition({360, 1000, 0});
        caption->gameObject()->SetActive(true);
    }
    OnClick(next, [logic] { logic->LoadGame(); });
    logic->NextLevelButton = next->gameObject();
    earned->SetActive(false);
    logic->EarnedPanel = earned;

    // Second variant: the ad pays 160; two ways on without it.
    engine::GameObject* earned2 = UiObject(world, "EarnedPanel2", win, {360, 800}, {640, 560});
    logic->SpawnPos2 = ClaimRow(world, &earned2->transform(), "ClaimTxt2", logic->ClaimTxt2);
    engine::Text* rewText2 = nullptr;
    engine::Button* rew2 =
        AdButton(world, "RewButton2", &earned2->transform(), {360, 800}, "RewButText2", "+160", rewText2);
    OnClick(rew2, [logic] { logic->GetRewarded(); });
    logic->RewButton2 = rew2->gameObject();
    engine::Button* noThanks = MakeButton(world, "NextLevelButton2_0", &earned2->transform(), {360, 960},
                                          {300, 80}, kGrey, "No, thanks", 32);
    engine::Button* nextLevel = MakeButton(world, "NextLevelButton2_1", &earned2->transform(), {360, 960},
                                           {380, 100}, kGreen, "Next level", 44);
    // Both buttons share one position and one action, and both start hidden, so whoever shows the
    // panel also has to show one of them. Their places in NextLevelButton2 are fixed: 0 is the
    // refusal, 1 is the next level.
    for (engine::Button* b : {noThanks, nextLevel}) {
        OnClick(b, [logic] { logic->LoadGame(); });
        b->gameObject()->SetActive(false);
    }
    logic->NextLevelButton2 = {noThanks->gameObject(), nextLevel->gameObject()};
    earned2->SetActive(false);
    logic->EarnedPanel2 = earned2;

    // The card is built before the gift screen so that the gift screen lies above it among the win
    // panel's children. The shop button later inserted at the card's index therefore ends up under
    // both.
    BuildCard(world, win, logic, bonus);
    economy::GiftLogic* gift = BuildGiftBoxes(world, win, parts.context.data->settings);
    logic->GiftPanel = gift->gameObject();
    // Switched off last, once everything under it is in place; the children keep their own active
    // flags for when the panel is shown.
    winPanel->SetActive(false);
    return {logic, bars, needle, gift, coinTextWin};
}

engine::GameObject* BuildCompletePanel(engine::World& world, engine::Transform* panels,
                                       shell::GameScManger* hub) {
    // Hangs under the general panels rather than the win canvas, so it can be shown whether or not
    // the win panel is active.
    engine::GameObject* panel = BackgroundScreen(world, "win_all_panel", panels);
    Label(world, "Title", &panel->transform(), {360, 520}, {640, 100}, "All levels complete!", 56);
    engine::Button* on =
        MakeButton(world, "openMainMenu", &panel->transform(), {360, 860}, {380, 110}, kGreen, "Play on", 44);
    OnClick(on, [hub] { hub->openMainMenu(); });
    panel->SetActive(false);
    return panel;
}

// [SECTION] The interface hub's own controls

void BuildHubControls(engine::World& world, engine::Transform* hud, shell::GameScManger* hub,
                      levels::LevleGeneartor* levle) {
    engine::Button* settings = MakeButton(world, "clickONcloseSettings", hud, {60, kTopRowY}, {80, 80},
                                          engine::Color{0.2f, 0.24f, 0.32f, 0.9f});
    Picture(world, "Icon", &settings->transform(), {60, kTopRowY}, {56, 56}, "icon:settings");
    OnClick(settings, [hub] { hub->clickONcloseSettings(); });
    engine::Button* levels = MakeButton(world, "openLevelList", hud, {196, kTopRowY}, {140, 72},
                                        engine::Color{0.2f, 0.24f, 0.32f, 0.9f}, "Levels", 30);
    OnClick(levels, [hub] { hub->openLevelList(); });
    // A tester's way past a level, shown in test mode only.
    engine::Button* skip = MakeButton(world, "Skip_Level", hud, {360, 250}, {180, 64},
                                      engine::Color{0.6f, 0.2f, 0.2f, 0.9f}, "Skip (test)", 26);
    OnClick(skip, [levle] { levle->Skip_Level(); });
    skip->gameObject()->SetActive(false);
    // Handing the hidden button to the hub's list is what gives the hub a way to switch it on.
    hub->TestButton.push_back(skip->gameObject());
}

}  // namespace

// The interface hub, the win screen (result, bars, bonus card, gift boxes, earned panels), the completion
// panel, and the wiring of the level controller, the wallet, the rewards and the prompts to them.
void BuildGameSceneWinFlow(GameSceneParts& parts) {
    // The level list, settings, rating and scene loader pointers are read from the parts once,
    // below, so the shell's builder has to fill them first; a pointer set afterwards would not
    // reach the hub or the win logic.
    engine::World& world = parts.world;
    const common::GeneralGameSettings* settings = &parts.context.data->settings;
    economy::BonusBehuvior* bonus = parts.bonus;
    levels::LevleGeneartor* levle = parts.levle;
    // Either search may find nothing. The pointers are passed on as they are, and the blocks below
    // that write to these two objects test them first.
    auto* coins = world.FindObjectOfType<economy::CoinsBehuvior>();
    auto* rewarded = world.FindObjectOfType<economy::RewardedManager>();

    auto* hub = world.CreateObject("GameScManger")->AddComponent<shell::GameScManger>();
    hub->generalGameSettings = settings;
    hub->Blocked = parts.blocked;
    hub->levelListPanel = parts.levelListPanel;
    hub->deleteSave = parts.deleteMainSave;
    hub->settings_panel = parts.settingsPanel;
    hub->sceanLoader = parts.sceanLoader;
    hub->bonusBehuvior = bonus;
    hub->coinsBehuvior = coins;
    hub->rewardedManager = rewarded;
    BuildHubControls(world, parts.hud, hub, levle);

    WinScreen screen = BuildWinScreen(parts, bonus);
    WinningLogic* logic = screen.logic;
    hub->winningLogic = logic;
    logic->rewardedManager = rewarded;
    logic->coinsBehuvior = coins;
    logic->bonusBehuvior = bonus;
    logic->levleGeneartor = levle;
    // Read back from the hub's fields, so this has to come after both have been assigned above.
    // The bars and the gift boxes get the same pair.
    logic->gameScManger = {hub->generalGameSettings, hub->Blocked};
    logic->filledBar = screen.bars;
    logic->multiplHolder = screen.needle;
    logic->RatePanel = parts.ratePanel;
    logic->RatePanelSecond = parts.ratePanelSecond;
    logic->win_all_panel = BuildCompletePanel(world, parts.panels, hub);
    screen.bars->gameScManger = {hub->generalGameSettings, hub->Blocked};
    screen.bars->winningLogic = logic;
    screen.gift->coinsBehuvior = coins;
    screen.gift->winningLogic = logic;
    screen.gift->rewardedManager = rewarded;
    screen.gift->gameScManger = {hub->generalGameSettings, hub->Blocked};

    levle->hooks.winLevel = [hub] { hub->win_level(); };
    levle->hooks.completeGame = [logic] { logic->CompleteGame(); };
    // Reads the flag each time the hook is called; capturing the value here would freeze it at its
    // state during setup.
    levle->hooks.loadAfterReward = [logic] { return logic->loadAfterReward; };

    if (coins) {
        coins->coinTextWin = screen.coinTextWin;
        coins->gameScManger.InGame = [hub] { return hub->InGame; };
    }
    if (rewarded) {
        rewarded->winningLogic.ClaimReward = [logic] { logic->ClaimReward(); };
        rewarded->winningLogic.ClaimCardReward = [logic] { logic->ClaimCardReward(); };
        rewarded->winningLogic.SecondVariant = [logic] { return logic->SecondVariant; };
        // Captures the needle pointer itself, not the screen structure, which is a local and is
        // gone when this function returns. The gift callback below does the same.
        rewarded->winningLogic.StartMover = [needle = screen.needle] { needle->StartMover(); };
        rewarded->giftLogic.GiftRewarded = [gift = screen.gift] { gift->GiftRewarded(); };
    }
    for (engine::GameObject* prompt : {parts.ratePanel, parts.ratePanelSecond}) {
        // A missing prompt and a prompt without the component both end up as null and are skipped,
        // so one absent panel does not stop the other from being wired.
        auto* rate = prompt ? prompt->GetComponent<services::rating::RateUs>() : nullptr;
        if (!rate) continue;
        rate->winningLogic.AddActiveBonus = [logic](int level) { logic->AddActiveBonus(level); };
        // Stores an address inside the scene's settings, so that data has to outlive the prompts.
        // The settings panel below relies on the same thing.
        rate->gameScManger.shopBackgrounds = &settings->shopBackgrounds;
    }
    if (auto* pan = parts.settingsPanel ? parts.settingsPanel->GetComponent<services::settings::ProfilePan>()
                                        : nullptr) {
        pan->gameScManger.shopBackgrounds = &settings->shopBackgrounds;
        if (coins) pan->coinsBehuvior.CoinsValue = [coins] { return coins->CoinsValue(); };
    }
    // The tutorial builder takes the hub from here. Without it, the style and bonus prompts are
    // not built, and the shop hint is built but not registered as a prompt.
    parts.gameScManger = hub;
    parts.winningLogic = logic;
}

}  // namespace decant::app
