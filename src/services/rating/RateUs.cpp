/*
 * Runs the rating prompt and builds its two variants from code. A button press reaches Like,
 * Dislike or Cancle with the variant number; a star press goes through StarsFilled and, after a
 * delay, GiveAnswer, which picks Like or Dislike. These three endings report to analytics, store
 * the Rate preference, resume the win flow through AddActiveBonus, lift the input block and hide
 * the panel. The builder wires the buttons and fields, but the caller has to bind winningLogic,
 * and gameScManger for the second variant.
 */
#include "services/rating/RateUs.h"

#include <algorithm>

#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/store/PrefStore.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/settings/ExternalLinks.h"
#include "services/small/PopUp.h"

namespace decant::services::rating {

namespace {
// The star positions in BuildRateUsPanel are centred on star 3, so changing this count means
// changing that offset too.
constexpr int kStarCount = 5;

void SendPanelEvent(const char* name, int type) {
    if (auto* analytics = analytics::AnalyticsManager::GetInstance())
        analytics->custom_int(name, "Panel", type);
}

// Falls back to 0 when no level index has been stored.
int CurrentLevel() {
    return store::Prefs::GetInt(common::keys::current_Level_Index, 0);
}
}  // namespace

// [SECTION] RateUs

void RateUs::OnEnable() {
    // The first variant has no background image or delayed button, so it needs no work on being
    // shown.
    if (!SecondPanel) return;
    if (Bg) Bg->sprite = settings::SelectedBackgroundSprite(gameScManger.shopBackgrounds);
    StartSequence(ShowLater());
}

engine::Sequence RateUs::ShowLater() {
    co_await engine::Wait(kLaterDelay);
    if (Later) Later->SetActive(true);
}

// Offline, the method returns before changing anything, so the stars stay pressable and the player
// can try again.
void RateUs::StarsFilled(int count) {
    if (!HasNetwork()) return;
    countStar = count;
    // The clamp keeps the index inside Stars even if fewer images are bound than the count asks
    // for; a count of 4 with five stars lights indices 0 to 3.
    int lit = std::clamp(count, 0, static_cast<int>(Stars.size()));
    for (int i = 0; i < lit; ++i) {
        if (Stars[static_cast<std::size_t>(i)]) Stars[static_cast<std::size_t>(i)]->sprite = GoldStar;
    }
    // All the star buttons are switched off, including the unlit ones, so a second press during
    // the answer delay cannot start another GiveAnswer.
    for (engine::Button* star : StarsButton) {
        if (star) star->interactable = false;
    }
    StartSequence(GiveAnswer(count));
}

engine::Sequence RateUs::GiveAnswer(int count) {
    co_await engine::Wait(kAnswerDelay);
    // The stars belong to the second prompt, whatever object carries them.
    if (count > 3) {
        Like(2);
    } else {
        Dislike(2);
    }
}

// The network check comes first, so an offline press stores nothing and leaves the prompt open. An
// unknown variant number is ignored as well.
void RateUs::Like(int type) {
    if (!HasNetwork()) return;
    if (!IsVariant(type)) return;
    SendPanelEvent("Rating_Pan_Like", type);
    store::Prefs::SetInt(common::keys::Rate, 1);
    device::Device::Get().OpenURL(settings::StorePageUrl());
    if (Blocked) Blocked->SetActive(false);
    // The win flow resumes with the stored level index before the panel is hidden. An unbound
    // callback is skipped here and reported by Close.
    if (winningLogic.AddActiveBonus) winningLogic.AddActiveBonus(CurrentLevel());
    Close();
}

// Follows the same path as Like, but opens a mail to support and stores Rate as 0. It also needs
// the network, although Cancle does not.
void RateUs::Dislike(int type) {
    if (!HasNetwork()) return;
    if (!IsVariant(type)) return;
    SendPanelEvent("Rating_Pan_Dislike", type);
    device::Device::Get().OpenMail(settings::SupportMail(), "", "");
    store::Prefs::SetInt(common::keys::Rate, 0);
    if (winningLogic.AddActiveBonus) winningLogic.AddActiveBonus(CurrentLevel());
    if (Blocked) Blocked->SetActive(false);
    Close();
}

// Has no network check, so a player who is offline can still leave the prompt. It stores the same
// Rate value as Dislike; the two differ in the analytics event and the mail.
void RateUs::Cancle(int type) {
    if (!IsVariant(type)) return;
    SendPanelEvent("Rating_Pan_Skip", type);
    store::Prefs::SetInt(common::keys::Rate, 0);
    if (winningLogic.AddActiveBonus) winningLogic.AddActiveBonus(CurrentLevel());
    if (Blocked) Blocked->SetActive(false);
    Close();
}

bool RateUs::HasNetwork() {
    if (device::Device::Get().IsNetworkReachable()) return true;
    // A template without a build function counts as unset, and the ad manager's pop-up takes its
    // place.
    if (NoInternet.build) {
        world().Instantiate(NoInternet);
    } else {
        world().Instantiate(ads::AdsManager::DefaultNoInternetPopUp());
    }
    return false;
}

// Hides the panel rather than destroying it. Without a bound AddActiveBonus nothing here tells the
// win flow to go on, hence the warning.
void RateUs::Close() {
    if (!winningLogic.AddActiveBonus) engine::Log::Warning("RateUs: no win flow bound; the win screen waits");
    gameObject()->SetActive(false);
}

// [SECTION] Builder

namespace {
// Creates a pressable image with an optional caption. An empty sprite name gives a blue rounded
// rectangle, a named sprite is drawn with square corners, and an empty caption creates no text
// child. The centre is relative to the parent.
engine::GameObject* MakeButton(engine::World& world, engine::Transform* parent, const std::string& name,
                               engine::Vector2 localCentre, engine::Vector2 size, const std::string& sprite,
                               const std::string& caption, std::function<void()> onClick) {
    engine::GameObject* object = world.CreateObject(name, parent);
    object->transform().setLocalPosition({localCentre.x, localCentre.y, 0});
    object->AddComponent<engine::UIRect>()->size = size;
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->cornerRadius = sprite.empty() ? 24 : 0;
    if (sprite.empty()) image->color = {0.15f, 0.4f, 0.8f, 1};  // white captions read at 5:1
    object->AddComponent<engine::Button>()->onClick.Add(std::move(onClick));
    if (!caption.empty()) {
        engine::GameObject* label = world.CreateObject("Text", &object->transform());
        label->AddComponent<engine::UIRect>()->size = size;
        label->AddComponent<engine::Text>()->text = caption;
    }
    return object;
}

engine::GameObject* MakeText(engine::World& world, engine::Transform* parent, const std::string& name,
                             engine::Vector2 localCentre, const std::string& text, float fontSize) {
    engine::GameObject* object = world.CreateObject(name, parent);
    object->transform().setLocalPosition({localCentre.x, localCentre.y, 0});
    // The box height follows the font size to leave room around the line: size 44 gives 70.4
    // units.
    object->AddComponent<engine::UIRect>()->size = {600, fontSize * 1.6f};
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return object;
}
}  // namespace

engine::Template NoInternetToast() {
    return {"NoInternet", [](engine::GameObject& root) {
                engine::World& world = root.world();
                // The toast is instantiated without a parent, so it brings its own canvas; the
                // high order puts it above canvases with lower ones.
                root.AddComponent<engine::Canvas>()->sortingOrder = 20000;
                root.transform().setPosition({360, 1040, 0});
                root.AddComponent<engine::UIRect>()->size = {560, 110};
                auto* back = root.AddComponent<engine::Image>();
                back->color = {0.1f, 0.1f, 0.12f, 0.9f};
                back->cornerRadius = 24;
                back->raycastTarget = false;  // a notice: the prompt stays usable under it
                engine::GameObject* message = world.CreateObject("Text", &root.transform());
                message->AddComponent<engine::UIRect>()->size = {520, 90};
                auto* text = message->AddComponent<engine::Text>();
                text->text = "No internet connection";
                text->fontSize = 32;
                root.AddComponent<engine::Animator>();
                auto* popUp = root.AddComponent<small::PopUp>();
                popUp->setAnimMode = small::PopUp::animMode::showAndHide;
                popUp->destroyTime = 2;
            }};
}

// Any variant other than 2 builds the first prompt. Both share the shade, the card and the RateUs
// component, and differ in card height and controls.
RateUsPanel BuildRateUsPanel(engine::World& world, engine::Transform* canvas, int variant,
                             engine::GameObject* blocked) {
    bool second = variant == 2;
    RateUsPanel out;
    out.panel = world.CreateObject(second ? "RatePanelSecond" : "RatePanel", canvas);
    out.panel->transform().setLocalPosition({360, 640, 0});
    // A modal: a full-screen shade over the win screen (nothing of it half hidden or pressable around the
    // card), the card on it.
    out.panel->AddComponent<engine::UIRect>()->size = {720, 1280};
    out.panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
    engine::GameObject* card = world.CreateObject("Card", &out.panel->transform());
    card->AddComponent<engine::UIRect>()->size = {620, second ? 760.0f : 620.0f};
    auto* frame = card->AddComponent<engine::Image>();
    frame->color = {0.16f, 0.18f, 0.3f, 1};
    frame->cornerRadius = 32;
    RateUs* rate = out.rateUs = out.panel->AddComponent<RateUs>();
    rate->Blocked = blocked;
    rate->SecondPanel = second;
    rate->NoInternet = NoInternetToast();
    // Controls hang from the panel, not the card, so their offsets are measured from the panel's
    // centre; a negative y lies above it.
    engine::Transform* root = &out.panel->transform();

    if (!second) {
        MakeText(world, root, "Title", {0, -200}, "Do you enjoy Decant?", 44);
        // The callbacks keep a raw pointer to the component, which sits on the panel these buttons
        // are children of.
        MakeButton(world, root, "Like_1", {-140, 20}, {220, 120}, "", "Yes!", [rate] { rate->Like(1); });
        MakeButton(world, root, "Dislike_1", {140, 20}, {220, 120}, "", "Not really",
                   [rate] { rate->Dislike(1); });
        MakeButton(world, root, "Cancle_1", {0, 200}, {300, 90}, "", "Later", [rate] { rate->Cancle(1); });
    } else {
        engine::GameObject* bg = world.CreateObject("Bg", root);
        // Matches the size of the second variant's card, so the chosen background covers it; with
        // raycastTarget off it takes no presses itself.
        bg->AddComponent<engine::UIRect>()->size = {620, 760};
        rate->Bg = bg->AddComponent<engine::Image>();
        rate->Bg->raycastTarget = false;
        MakeText(world, root, "Title", {0, -260}, "Rate Decant", 48);
        MakeText(world, root, "Question", {0, -180}, "How many stars would you give?", 32);
        for (int i = 1; i <= kStarCount; ++i) {
            // Stars 1 to 5 sit at x = -224, -112, 0, 112 and 224; with a width of 96 that leaves
            // 16 units between neighbours.
            float x = (static_cast<float>(i) - 3.0f) * 112.0f;  // a thumb's press area apart
            // The star number is captured by value because the loop variable is gone by the time
            // the button is pressed.
            engine::GameObject* star = MakeButton(world, root, "StarsFilled_" + std::to_string(i), {x, 0},
                                                  {96, 96}, "star", "", [rate, i] { rate->StarsFilled(i); });
            // Images and buttons are added from left to right, so star i has index i - 1, which
            // StarsFilled relies on to light the first ones.
            rate->Stars.push_back(star->GetComponent<engine::Image>());
            rate->StarsButton.push_back(star->GetComponent<engine::Button>());
        }
        rate->Later =
            MakeButton(world, root, "Later", {0, 260}, {300, 90}, "", "Later", [rate] { rate->Cancle(2); });
        // Stays hidden until ShowLater turns it on after its delay.
        rate->Later->SetActive(false);
    }
    out.panel->SetActive(false);
    return out;
}

}  // namespace decant::services::rating
