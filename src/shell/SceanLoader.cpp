/*
 * Runs scene changes behind a full-screen cover. LoadScene picks a timed sequence, which triggers
 * the cover, waits for it to close and then asks the world for the new scene. FadeOverlay sits on
 * the cover's object and moves its opacity a little each frame towards opaque or clear. A new
 * cover starts opaque, so the closing fade of one scene carries on into the opening fade of the
 * next.
 */
#include "shell/SceanLoader.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "services/ads/AdsManager.h"

namespace decant::shell {

namespace {
constexpr int kFadeCanvasOrder = 10000;  // over the game's panels; pop-ups (20000) and adverts draw above
constexpr const char* kTriggerIn = "In";
}  // namespace

// [SECTION] SceanLoader

void SceanLoader::Awake() {
    // Replaces any earlier value, so the newest loader wins even while an older one still exists.
    Instance = this;
}

void SceanLoader::LoadScene(int sceneIndex, LoadMode mode) {
    switch (mode) {
        case LoadMode::Fast:
            // This delay equals the cover's closing time, so the load comes just as the screen is
            // covered; the Fade mode holds the closed cover for another 0.45 seconds.
            StartSequence(LoadSceneWithDelay(kFastDelay, sceneIndex));
            return;
        case LoadMode::Fade:
            StartSequence(LoadSceneWithDelay(kFadeDelay, sceneIndex));
            return;
        case LoadMode::FadeWithInterstitial:
            StartSequence(LoadSceneWithInterstitial(kFadeDelay, kInterstitialDelay, sceneIndex));
            return;
    }
    // Reached through the integer overload, which casts unchecked: a mode of 3, for example,
    // matches no case.
    engine::Log::Warning("SceanLoader: load mode " + std::to_string(static_cast<std::int32_t>(mode)) +
                         " does not exist; scene " + std::to_string(sceneIndex) + " not loaded");
}

engine::Sequence SceanLoader::LoadSceneWithDelay(float delay, int scene) {
    SetFadeTrigger();
    co_await engine::Wait(delay);
    world().LoadScene(scene);
}

engine::Sequence SceanLoader::LoadSceneWithInterstitial(float fadeDelay, float interstitialDelay, int scene) {
    SetFadeTrigger();
    co_await engine::Wait(fadeDelay);
    // The load does not wait for the advert to close; an advert that is not ready is requested instead.
    ShowInterstitial();
    // With the delays LoadScene passes, the load comes 0.75 + 0.3 = 1.05 seconds after the start.
    co_await engine::Wait(interstitialDelay);
    world().LoadScene(scene);
}

void SceanLoader::SetFadeTrigger() {
    if (Fade) {
        Fade->SetTrigger(kTriggerIn);
        // Update would find the trigger by itself, but only on its next run; the direct call
        // blocks presses at once.
        if (auto* overlay = Fade->gameObject()->GetComponent<FadeOverlay>()) overlay->Cover();
    } else {
        engine::Log::Warning("SceanLoader: no fade cover; the scene changes without one");
    }
}

void SceanLoader::ShowInterstitial() {
    if (showInterstitial) {
        showInterstitial();
        return;
    }
    if (auto* ads = services::ads::AdsManager::GetInstance())
        ads->Show(services::ads::AdsManager::AdType::Interstitial);
}

// [SECTION] FadeOverlay

void FadeOverlay::Awake() {
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
    if (!image) image = gameObject()->GetComponent<engine::Image>();
    // Triggers already in the history are skipped, so an old "In" cannot close a cover that is
    // just starting to clear.
    if (animator) triggersSeen_ = animator->triggerHistory().size();
    Apply();
}

void FadeOverlay::Update() {
    // Triggers are read from the history, so one set anywhere in the frame (or already consumed by the
    // front end) is never missed.
    if (animator) {
        const auto& history = animator->triggerHistory();
        for (; triggersSeen_ < history.size(); ++triggersSeen_) {
            if (history[triggersSeen_] == kTriggerIn) covering_ = true;  // set by someone else
        }
    }
    float dt = engine::Time::deltaTime();
    if (covering_) {
        // Clamped to full opacity. At 60 frames a second each frame adds about 0.056, so closing
        // takes some 18 frames.
        opacity_ = std::min(1.0f, opacity_ + dt / kCoverSeconds);
    } else {
        opacity_ = std::max(0.0f, opacity_ - dt / kRevealSeconds);
    }
    Apply();
}

void FadeOverlay::Cover() {
    // Nothing sets this back to false: once closing, a cover stays closed.
    covering_ = true;
    Apply();
}

void FadeOverlay::Apply() {
    if (!image) return;
    // Compared on each call, so a backdrop whose sprite is set or changed later is still picked
    // up. White replaces the builder's black, which would tint the picture.
    if (backdrop && !backdrop->sprite.empty() && image->sprite != backdrop->sprite) {
        image->sprite = backdrop->sprite;
        image->color = engine::Color::White();
    }
    // Must follow the colour change above, which overwrites the alpha too.
    image->color.a = opacity_;
    image->raycastTarget = covering_;  // swallows presses only while a transition is under way
}

// [SECTION] Builder

SceanLoader* BuildSceanLoader(engine::World& world, engine::SpriteRenderer* backdrop) {
    engine::GameObject* fade = world.CreateObject("Fade");
    fade->AddComponent<engine::Canvas>()->sortingOrder = kFadeCanvasOrder;
    fade->AddComponent<engine::UIRect>()->size = {720, 1280};
    fade->transform().setLocalPosition({360, 640, 0});
    auto* image = fade->AddComponent<engine::Image>();
    image->color = engine::Color::Black();
    auto* animator = fade->AddComponent<engine::Animator>();
    auto* overlay = fade->AddComponent<FadeOverlay>();
    overlay->animator = animator;
    overlay->image = image;
    overlay->backdrop = backdrop;

    auto* loader = world.CreateObject("SceanLoader")->AddComponent<SceanLoader>();
    loader->Fade = animator;
    return loader;
}

}  // namespace decant::shell
