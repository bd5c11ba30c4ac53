#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/LevelData.h"
#include "common/PrefKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::services::settings {

// The settings panel: the coin balance over the chosen background, circular switches (effects, music and
// vibration flipped through the audio service; the no-win warnings and the colour symbols, stored here), and
// the terms, privacy and support links. Each switch is a row: its circle and pictogram, its name, and an
// ON/OFF state. While it
// is open the prize wheel's icon is hidden.
class ProfilePan : public engine::Component {
  public:
    // What the panel needs of its peers, bound by the scene builder.
    struct CoinsBehuviorLink {
        std::function<int()> CoinsValue;  // unbound: the stored "Coins"
    };
    struct GameScMangerLink {
        const std::vector<common::TubeBack>* shopBackgrounds = nullptr;
    };
    struct SpinningWheelLink {
        std::function<void()> HideSpinIcon;
        std::function<void()> ShowSpinIcon;
    };

    static constexpr int kSwitchCount = 5;
    static constexpr int kWarnings = 3;  // the "Warnings" switch
    static constexpr int kSymbols = 4;   // the colour-symbol switch
    static constexpr int kRowSlots = 5;  // rows the panel is laid out for

    CoinsBehuviorLink coinsBehuvior;
    GameScMangerLink gameScManger;
    SpinningWheelLink spinningWheel;
    // The switch circles in switch order; each has its icon as first child.
    std::array<engine::GameObject*, kSwitchCount> FirstPanelCircle{};
    std::string ActiveButtonCircle = "circle:on";
    std::string DeativeButtonSircle = "circle:off";
    std::array<std::string, kSwitchCount> FirstPanelIconOn{
        "icon:effects_on", "icon:music_on", "icon:vibration_on", "icon:warnings_on", "icon:symbols_on"};
    std::array<std::string, kSwitchCount> FirstPanelIconOff{
        "icon:effects_off", "icon:music_off", "icon:vibration_off", "icon:warnings_off", "icon:symbols_off"};
    engine::Image* BG = nullptr;
    engine::Text* CoinText = nullptr;
    std::vector<engine::Image*> Header;  // not driven here
    // The key of each switch: 0 effects, 1 music, 2 vibration, 3 warnings, 4 symbols.
    const std::array<const char*, kSwitchCount> PrefsSounds{
        common::keys::Volume_Effects_set, common::keys::Audio_set, common::keys::Vibr_Set,
        common::keys::Warnings_Set, common::keys::Symbols_set};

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

// Builds the hidden settings panel under `canvas`: switches "SoundSwitcher_0" … "SoundSwitcher_4", link
// buttons "Terms", "Policy", "Mail", and "Close" (which also hides the panel). The scene builder binds
// coinsBehuvior, gameScManger and spinningWheel. Call inside the build.
ProfilePanPanel BuildProfilePanPanel(engine::World& world, engine::Transform* canvas);

}  // namespace decant::services::settings
