#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::services::rating {

// One rating prompt: variant 1 (like, dislike, cancel) or variant 2 (background, stars, a later button
// shown after a delay). A good answer opens the store page and stops further prompts ("Rate" = 1); a poor
// one opens a support mail; every answer closes the prompt and lets the win flow go on.
class RateUs : public engine::Component {
  public:
    // What the prompt needs of its peers, bound by the scene builder: the win flow's resume call and the
    // game scene manager's background list.
    struct WinningLogicLink {
        std::function<void(int curLvl)> AddActiveBonus;
    };
    struct GameScMangerLink {
        const std::vector<common::TubeBack>* shopBackgrounds = nullptr;
    };

    static constexpr float kLaterDelay = 2.0f;   // seconds until the later button shows
    static constexpr float kAnswerDelay = 1.0f;  // seconds between a star press and the answer

    WinningLogicLink winningLogic;
    GameScMangerLink gameScManger;
    engine::GameObject* Blocked = nullptr;  // the input block behind the prompt
    bool SecondPanel = false;
    engine::GameObject* Later = nullptr;  // may be absent
    std::vector<engine::Image*> Stars;
    std::vector<engine::Button*> StarsButton;
    std::string GoldStar = "star:gold";
    int countStar = 0;
    engine::Image* Bg = nullptr;
    // Shown when the device has no network; its root must carry its own canvas. Unset: the ad manager's
    // no-network pop-up.
    engine::Template NoInternet;

    void OnEnable() override;

    void StarsFilled(int count);
    void Like(int type);
    void Dislike(int type);
    void Cancle(int type);

  private:
    engine::Sequence ShowLater();
    engine::Sequence GiveAnswer(int count);
    // False, after showing the no-network pop-up, when the device is offline.
    bool HasNetwork();
    void Close();
    static bool IsVariant(int type) { return type == 1 || type == 2; }
};

// The prompts' no-network notice "NoInternet": a toast near the bottom of the screen that does not block
// presses and removes itself after 2 s.
engine::Template NoInternetToast();

struct RateUsPanel {
    engine::GameObject* panel = nullptr;  // "RatePanel" or "RatePanelSecond", hidden
    RateUs* rateUs = nullptr;
};

// Builds the hidden prompt of that variant (1 or 2) under `canvas`: buttons "Like_1", "Dislike_1",
// "Cancle_1" for the first; "StarsFilled_1" … "StarsFilled_5" and "Later" (bound to Cancle(2)) for the
// second. The scene builder binds winningLogic and, for the second, gameScManger. Call inside the build.
RateUsPanel BuildRateUsPanel(engine::World& world, engine::Transform* canvas, int variant,
                             engine::GameObject* blocked);

}  // namespace decant::services::rating
