#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::shell {

// Moves the game to another scene behind a fade, optionally showing an interstitial on the way. The
// tutorial and game scenes each hold one; the level list reaches the newest through Instance.
class SceanLoader : public engine::Component {
  public:
    enum class LoadMode : std::int32_t { Fast = 0, Fade = 1, FadeWithInterstitial = 2 };

    // Seconds of scaled time.
    static constexpr float kFastDelay = 0.3f;
    static constexpr float kFadeDelay = 0.75f;
    static constexpr float kInterstitialDelay = 0.3f;

    // The instance created last; empty once its scene is gone.
    static inline engine::Weak<SceanLoader> Instance;

    // The fade cover's animator; its trigger "In" starts covering the screen.
    engine::Animator* Fade = nullptr;
    // Asks for the interstitial between the fade and the load. Unset: the ad manager's Show(Interstitial).
    std::function<void()> showInterstitial;

    void Awake() override;

    // Starts the transition and returns at once. A mode outside LoadMode does nothing.
    void LoadScene(int sceneIndex, LoadMode mode);
    void LoadScene(int sceneIndex, std::int32_t mode) { LoadScene(sceneIndex, static_cast<LoadMode>(mode)); }

    engine::Sequence LoadSceneWithDelay(float delay, int scene);
    engine::Sequence LoadSceneWithInterstitial(float fadeDelay, float interstitialDelay, int scene);

  private:
    void SetFadeTrigger();
    void ShowInterstitial();
};

// The look behind the fade animator's triggers: the cover starts opaque and clears when its scene starts,
// and on "In" it swallows input at once and turns opaque within SceanLoader::kFastDelay, so the screen is
// covered by the time any transition loads.
class FadeOverlay : public engine::Component {
  public:
    static constexpr float kRevealSeconds = 0.35f;
    static constexpr float kCoverSeconds = SceanLoader::kFastDelay;

    engine::Animator* animator = nullptr;  // the same object's, looked up when unset
    engine::Image* image = nullptr;        // the same object's, looked up when unset
    // The scene's background: the cover shows it (the board fades to its own backdrop, never to black).
    // Unset, the cover is a plain colour.
    engine::SpriteRenderer* backdrop = nullptr;

    void Awake() override;
    void Update() override;
    // Starts covering now, so a press in the very next frame is already swallowed.
    void Cover();

    // 0 clear .. 1 opaque.
    float opacity() const { return opacity_; }
    bool covering() const { return covering_; }

  private:
    void Apply();
    float opacity_ = 1;
    bool covering_ = false;
    std::size_t triggersSeen_ = 0;
};

// Builds a scene's transition object "SceanLoader" and its fade cover, a root canvas "Fade" over the
// whole screen (above the game's interface, below pop-ups and adverts). Call inside the scene build.
SceanLoader* BuildSceanLoader(engine::World& world, engine::SpriteRenderer* backdrop = nullptr);

}  // namespace decant::shell
