#include <string>
#include <utility>
#include <vector>

#include "app/GameSceneParts.h"
#include "economy/BonusBehuvior.h"
#include "economy/ShopList.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "services/small/DisableThis.h"
#include "shell/GameScManger.h"
#include "tutorial/BonusPrompt.h"
#include "tutorial/StartTutorial.h"
#include "tutorial/StartTutorialEvents.h"
#include "tutorial/TutorialShop.h"

namespace decant::app {

namespace {
constexpr int kHandOrder = 30;                        // above the bottles
constexpr engine::Vector2 kHandOffset{0.25f, -2.0f};  // from a bottle's centre to the hand, world units
constexpr std::size_t kPromptCount = 5;               // the hub's level-numbered prompts
constexpr int kShadeOrder = 18;    // above the bottles (1 to 8) and their glow, below the lifted ones (+20)
constexpr float kShadeSize = 200;  // world units: the whole view, whatever the screen's shape
const engine::Color kFrameColor{1.0f, 0.86f, 0.3f, 1};

const engine::Color kPrimary{0.1f, 0.5f, 0.27f, 1}, kSecondary{0.3f, 0.32f, 0.42f, 1};

engine::Button* TextButton(engine::World& world, const std::string& name, engine::Transform* parent,
                           engine::Vector2 centre, engine::Vector2 size, const std::string& text,
                           engine::Color color = kPrimary) {
    engine::GameObject* o = UiObject(world, name, parent, centre, size);
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = 24;
    Label(world, name + "Label", &o->transform(), centre, size, text, 36);
    return o->AddComponent<engine::Button>();
}

// Where the hand points at bottle `index` of level `number` (1-based) of the catalogue, or at `index` of the
// first empty bottle when `index` is -1. The origin when the level or its layout is missing.
engine::Vector3 HandPoint(const levels::GameData& data, int number, int index) {
    if (number > static_cast<int>(data.levels.game_levels.size())) return {};
    const common::Level& level = data.levels.game_levels[static_cast<size_t>(number - 1)];
    const int count = static_cast<int>(level.numberOfBottlesOnlevel.size());
    if (index < 0) {
        index = count > 1 ? 1 : 0;
        for (int i = 0; i < count; ++i) {
            if (common::LiquidLayers(level.numberOfBottlesOnlevel[static_cast<size_t>(i)]) == 0) {
                index = i;
                break;
            }
        }
    }
    const auto* slots = data.layouts.SlotsFor(count);
    if (!slots || index >= static_cast<int>(slots->size())) return {};
    const engine::Vector2 at = (*slots)[static_cast<size_t>(index)];
    return {at.x + kHandOffset.x, at.y + kHandOffset.y, 0};
}

void BuildStartTutorial(GameSceneParts& parts) {
    engine::World& world = parts.world;
    // The overlay's interface under a canvas of its own, just above the board's; the hand is a board object.
    engine::GameObject* root = world.CreateObject("StartTutorial");
    root->AddComponent<engine::Canvas>()->sortingOrder = 1;
    auto* hint = root->AddComponent<tutorial::StartTutorial>();
    hint->levleGeneartor = parts.levle;

    // Level 1 points from the first bottle to an empty one, level 2 from the second bottle to an empty one:
    // an empty bottle accepts any colour.
    const levels::GameData& data = *parts.context.data;
    hint->PosOne = {HandPoint(data, 1, 0), HandPoint(data, 1, -1), HandPoint(data, 2, 1),
                    HandPoint(data, 2, -1)};

    engine::GameObject* hand = world.CreateObject("AnimationObj");
    auto* sprite = hand->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "hand";
    sprite->size = {1.1f, 1.1f};
    sprite->sortingOrder = kHandOrder;
    hint->Anim = hand->AddComponent<engine::Animator>();
    hand->SetActive(false);
    hint->AnimationObj = hand;

    // Under the level labels, above the board, left of the shop button (its right edge at 570); neither
    // takes presses.
    const engine::Vector2 at{295, 300}, size{530, 120};
    auto* panel =
        UiObject(world, "StartTutorialPanel_0", &root->transform(), at, size)->AddComponent<engine::Image>();
    panel->color = {0, 0, 0, 0.35f};
    panel->cornerRadius = 24;
    panel->raycastTarget = false;
    panel->gameObject()->SetActive(false);
    hint->Panel = {panel->gameObject()};
    engine::Text* text = Label(world, "Texts", &root->transform(), at, {size.x - 30, size.y}, "", 38);
    text->gameObject()->SetActive(false);
    hint->Texts = text;

    auto* events = root->AddComponent<tutorial::StartTutorialEvents>();
    events->startTutorial = hint;
    events->gameController = parts.game;
}

// Hidden until the game scene manager shows it (its prompt for a new style).
void BuildTutorialShop(GameSceneParts& parts) {
    engine::World& world = parts.world;
    engine::GameObject* panel = UiObject(world, "TutorialShop", parts.panels, {360, 640}, {720, 1280});
    panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
    auto* shop = panel->AddComponent<tutorial::TutorialShop>();
    shop->levleGeneartor = parts.levle;
    engine::Transform* t = &panel->transform();
    // A card: what opened, the coins, the new background's preview, then the choice (try it, or close).
    auto* card = UiObject(world, "Card", t, {360, 640}, {600, 880})->AddComponent<engine::Image>();
    card->color = {0.16f, 0.18f, 0.3f, 1};
    card->cornerRadius = 32;
    card->raycastTarget = false;
    Label(world, "Title", t, {360, 255}, {560, 70}, "New background!", 48);
    Picture(world, "CoinIcon", t, {310, 325}, {44, 44}, "coin");
    shop->Coin = Label(world, "Coin", t, {400, 325}, {140, 50}, "", 34);
    shop->Coin->alignment = engine::Text::Align::Left;
    auto* bg = UiObject(world, "BG", t, {360, 600}, {270, 480})->AddComponent<engine::Image>();
    bg->cornerRadius = 24;
    bg->raycastTarget = false;
    shop->BG = bg;
    // The hint's control previews the second background and chooses it in the shop: the level 3 prompt
    // shows with the grant of one more background.
    TextButton(world, "SwitchBG", t, {360, 905}, {420, 100}, "Try it")->onClick.Add([shop] {
        shop->SwitchBG();
        if (auto* list = shop->world().FindObjectOfType<economy::ShopList>()) list->TutBackSelected(2);
    });
    auto* close = panel->AddComponent<services::small::DisableThis>();
    TextButton(world, "DisableThisGameObj", t, {360, 1030}, {420, 80}, "Close", kSecondary)
        ->onClick.Add([close] { close->DisableThisGameObj(); });
    panel->SetActive(false);
    // The hub shows it as its level 3 prompt.
    if (shell::GameScManger* hub = parts.gameScManger) {
        if (hub->TutorialPanel.size() < kPromptCount) hub->TutorialPanel.resize(kPromptCount, nullptr);
        if (!hub->TutorialPanel[0]) hub->TutorialPanel[0] = panel;
    }
}

// A hidden prompt over the board: a dimmed screen, a message, and the controls the caller adds.
engine::GameObject* Prompt(GameSceneParts& parts, const std::string& name, const std::string& message) {
    engine::World& world = parts.world;
    engine::GameObject* panel = UiObject(world, name, parts.panels, {360, 640}, {720, 1280});
    panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
    Label(world, name + "Text", &panel->transform(), {360, 420}, {640, 200}, message, 40);
    panel->SetActive(false);
    return panel;
}

// A prompt announcing a style the level has just opened, with a button that closes it.
engine::GameObject* StylePrompt(GameSceneParts& parts, std::size_t index, const std::string& message) {
    engine::GameObject* panel = Prompt(parts, "TutorialPanel_" + std::to_string(index), message);
    auto* close = panel->AddComponent<services::small::DisableThis>();
    TextButton(parts.world, "DisableThisGameObj_" + std::to_string(index), &panel->transform(), {360, 900},
               {420, 100}, "Nice!")
        ->onClick.Add([close] { close->DisableThisGameObj(); });
    return panel;
}

// A prompt that has the player use a bonus once (levels 7 and 9): the board's shade, the panel that swallows
// every other press, the message on its plate, and per step a clear control framed over what to tap.
engine::GameObject* BonusPromptPanel(GameSceneParts& parts, std::size_t index,
                                     tutorial::BonusPrompt::Kind kind,
                                     const std::vector<std::pair<std::string, std::string>>& steps) {
    engine::World& world = parts.world;
    const std::string suffix = "_" + std::to_string(index);
    engine::GameObject* panel =
        UiObject(world, "TutorialPanel" + suffix, parts.panels, {360, 640}, {720, 1280});
    panel->AddComponent<engine::Image>()->color = engine::Color::Clear();
    auto* prompt = panel->AddComponent<tutorial::BonusPrompt>();
    prompt->kind = kind;
    prompt->bonusBehuvior = parts.bonus;
    prompt->levleGeneartor = parts.levle;
    if (parts.bonus && parts.bonus->AddBottleSwitch[economy::kMix])
        prompt->MixButton = parts.bonus->AddBottleSwitch[economy::kMix]->gameObject();

    engine::GameObject* shade = world.CreateObject("BonusPromptShade" + suffix);
    auto* sprite = shade->AddComponent<engine::SpriteRenderer>();
    sprite->size = {kShadeSize, kShadeSize};
    sprite->color = {0, 0, 0, 0.6f};
    sprite->sortingOrder = kShadeOrder;
    shade->SetActive(false);
    prompt->Shade = shade;

    // Where the level 1 and 2 hint stands: under the level labels, above the board, left of the shop button.
    engine::Transform* t = &panel->transform();
    const engine::Vector2 at{295, 300}, size{530, 120};
    auto* plate = UiObject(world, "BonusPromptPlate" + suffix, t, at, size)->AddComponent<engine::Image>();
    plate->color = {0.1f, 0.12f, 0.2f, 1};
    plate->cornerRadius = 24;
    plate->raycastTarget = false;
    prompt->Message =
        Label(world, "BonusPromptText" + suffix, &plate->transform(), at, {size.x - 30, size.y}, "", 34);
    for (const auto& [name, message] : steps) {
        engine::GameObject* control = UiObject(world, name, t, {360, 640}, {120, 120});
        control->AddComponent<engine::Image>()->color = engine::Color::Clear();
        control->AddComponent<engine::Button>()->onClick.Add([prompt] { prompt->Press(); });
        auto* frame = UiObject(world, name + "Frame", &control->transform(), {360, 640}, {144, 144})
                          ->AddComponent<engine::Image>();
        frame->sprite = "frame";
        frame->color = kFrameColor;
        frame->raycastTarget = false;
        control->SetActive(false);
        prompt->Steps.push_back({control, message});
    }
    panel->SetActive(false);
    return panel;
}

// The prompts of levels 7 (the extra bottle) and 9 (the mix).
void BuildBonusPrompts(GameSceneParts& parts) {
    shell::GameScManger* hub = parts.gameScManger;
    if (!hub || !parts.bonus) return;
    if (hub->TutorialPanel.size() < kPromptCount) hub->TutorialPanel.resize(kPromptCount, nullptr);
    using Kind = tutorial::BonusPrompt::Kind;
    if (!hub->TutorialPanel[shell::GameScManger::kExtraBottlePrompt])
        hub->TutorialPanel[shell::GameScManger::kExtraBottlePrompt] =
            BonusPromptPanel(parts, shell::GameScManger::kExtraBottlePrompt, Kind::ExtraBottle,
                             {{"AddBottleTutorial", "Tap the extra bottle: it becomes an empty one"}});
    if (!hub->TutorialPanel[shell::GameScManger::kMixPrompt])
        hub->TutorialPanel[shell::GameScManger::kMixPrompt] =
            BonusPromptPanel(parts, shell::GameScManger::kMixPrompt, Kind::Mix,
                             {{"TutorialSwitch", "Mix swaps the top two colours: tap Mix"},
                              {"TutorialSwitchSetter", "Now tap this bottle to mix it"}});
}

// The prompts of levels 10 (a bottle style) and 15 (a cork); the shop hint is the level 3 one.
void BuildStylePrompts(GameSceneParts& parts) {
    shell::GameScManger* hub = parts.gameScManger;
    if (!hub) return;
    if (hub->TutorialPanel.size() < kPromptCount) hub->TutorialPanel.resize(kPromptCount, nullptr);
    if (!hub->TutorialPanel[1])
        hub->TutorialPanel[1] = StylePrompt(parts, 1, "A new bottle style is open in the shop");
    if (!hub->TutorialPanel[4])
        hub->TutorialPanel[4] = StylePrompt(parts, 4, "A new cork is open in the shop");
}
}  // namespace

// The hint overlay of the first two levels, the shop hint, and the level-numbered prompts.
void BuildGameSceneTutorial(GameSceneParts& parts) {
    if (!parts.levle || !parts.context.data) return;
    BuildStartTutorial(parts);
    BuildTutorialShop(parts);
    BuildStylePrompts(parts);
    BuildBonusPrompts(parts);
}

}  // namespace decant::app
