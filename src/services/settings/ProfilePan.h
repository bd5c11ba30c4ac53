#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "common/PrefKeys.h"

namespace decant::services::settings {

// The settings panel: the coin balance over the chosen background, four circular switches (effects,
// music and vibration flipped through the audio service; the no-win warnings, stored here), and the terms,
// privacy and support links. While it
// is open the prize wheel's icon is hidden.
class ProfilePan : public engine::Component {
  public:
    // What the panel needs of its peers, bound by the scene builder.
    struct CoinsBehuviorLink {
        std::function<int()> CoinsValue;  // unbound: the stored "Coins"
    };
    struct GameScMangerLink {
        const std::vector<levels::TubeBack>* shopBackgrounds = nullptr;
    };
    struct SpinningWheelLink {
        std::function<void()> HideSpinIcon;
        std::function<void()> ShowSpinIcon;
    };

    static constexpr int kSwitchCount = 4;
    static constexpr int kWarnings = 3;  // the "Warnings" switch

    CoinsBehuviorLink coinsBehuvior;
    GameScMangerLink gameScManger;
    SpinningWheelLink spinningWheel;
    // The switch circles in switch order; each has its icon as first child.
    std::array<engine::GameObject*, kSwitchCount> FirstPanelCircle{};
    std::string ActiveButtonCircle = "circle:on";
    std::string DeativeButtonSircle = "circle:off";
    std::array<std::string, kSwitchCount> FirstPanelIconOn{"icon:effects_on", "icon:music_on",
                                                           "icon:vibration_on", "icon:warnings_on"};
    std::array<std::string, kSwitchCount> FirstPanelIconOff{"icon:effects_off", "icon:music_off",
                                                            "icon:vibration_off", "icon:warnings_off"};
    engine::Image* BG = nullptr;
    engine::Text* CoinText = nullptr;
    std::vector<engine::Image*> Header;  // not driven here
    // The key of each switch: 0 effects, 1 music, 2 vibration, 3 warnings.
    const std::array<const char*, kSwitchCount> PrefsSounds{shell::keys::Volume_Effects_set,
                                                            shell::keys::Audio_set, shell::keys::Vibr_Set,
                                                            shell::keys::Warnings_Set};

    void OnEnable() override;

    void SoundSwitcher(int snd);
    // "Warnings_Set", on unless turned off.
    static bool WarningsOn();
    void SoundPanel(int button, bool switchSettings);
    void ImageSwitcher(int ImageType, bool status);
    void Terms();
    void Policy();
    void Mail();
    void Close();
};

struct ProfilePanPanel {
    engine::GameObject* panel = nullptr;  // "settings_panel", hidden
    ProfilePan* profilePan = nullptr;
};

// Builds the hidden settings panel under `canvas`: switches "SoundSwitcher_0" … "SoundSwitcher_3", link
// buttons "Terms", "Policy", "Mail", and "Close" (which also hides the panel). The scene builder binds
// coinsBehuvior, gameScManger and spinningWheel. Call inside the build.
ProfilePanPanel BuildProfilePanPanel(engine::World& world, engine::Transform* canvas);

}  // namespace decant::services::settings
