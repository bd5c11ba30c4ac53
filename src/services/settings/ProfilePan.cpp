#include "services/settings/ProfilePan.h"

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/audio/AudioManager.h"
#include "services/settings/ExternalLinks.h"

namespace decant::services::settings {

namespace {
bool IsSwitch(int index) {
    if (index >= 0 && index < ProfilePan::kSwitchCount) return true;
    engine::Log::Warning("ProfilePan: there is no switch " + std::to_string(index));
    return false;
}
}  // namespace

// [SECTION] ProfilePan

bool ProfilePan::WarningsOn() {
    return store::Prefs::GetInt(shell::keys::Warnings_Set, 1) == 1;
}

void ProfilePan::OnEnable() {
    if (spinningWheel.HideSpinIcon) spinningWheel.HideSpinIcon();
    if (BG) BG->sprite = SelectedBackgroundSprite(gameScManger.shopBackgrounds);
    if (CoinText) {
        int coins = coinsBehuvior.CoinsValue ? coinsBehuvior.CoinsValue()
                                             : store::Prefs::GetInt(shell::keys::Coins, 0);
        CoinText->text = std::to_string(coins);
    }
    for (int i = 0; i < kSwitchCount; ++i)
        SoundPanel(i, false);
}

void ProfilePan::SoundSwitcher(int snd) {
    SoundPanel(snd, true);
}

void ProfilePan::SoundPanel(int button, bool switchSettings) {
    if (!IsSwitch(button)) return;
    if (switchSettings && button == kWarnings) {
        // Not a sound: the switch is the stored value itself (on unless turned off).
        store::Prefs::SetInt(shell::keys::Warnings_Set, WarningsOn() ? 0 : 1);
    } else if (switchSettings) {
        if (auto* sound = audio::AudioManager::GetInstance()) {
            switch (button) {
                case 2:
                    sound->SwitchVibration();
                    break;
                case 1:
                    sound->SwitchSound();
                    break;
                default:
                    sound->SwitchEffects();
                    break;
            }
        }
    }
    // The pictures follow what is stored, not what was pressed.
    const bool on = button == kWarnings
                        ? WarningsOn()
                        : store::Prefs::GetInt(PrefsSounds[static_cast<std::size_t>(button)], 0) == 1;
    ImageSwitcher(button, on);
}

void ProfilePan::ImageSwitcher(int ImageType, bool status) {
    if (!IsSwitch(ImageType)) return;
    auto index = static_cast<std::size_t>(ImageType);
    engine::GameObject* circle = FirstPanelCircle[index];
    if (!circle) return;
    if (auto* image = circle->GetComponent<engine::Image>())
        image->sprite = status ? ActiveButtonCircle : DeativeButtonSircle;
    if (circle->transform().childCount() > 0) {
        if (auto* icon = circle->transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
            icon->sprite = status ? FirstPanelIconOn[index] : FirstPanelIconOff[index];
    }
}

void ProfilePan::Terms() {
    device::Device::Get().OpenURL(TermsUrl());
}

void ProfilePan::Policy() {
    device::Device::Get().OpenURL(PrivacyUrl());
}

void ProfilePan::Mail() {
    device::Device::Get().OpenMail(SupportMail(), "", "");
}

void ProfilePan::Close() {
    if (spinningWheel.ShowSpinIcon) spinningWheel.ShowSpinIcon();
}

// [SECTION] Builder

namespace {
engine::GameObject* MakeUi(engine::World& world, engine::Transform* parent, const std::string& name,
                           engine::Vector2 localCentre, engine::Vector2 size) {
    engine::GameObject* object = world.CreateObject(name, parent);
    object->transform().setLocalPosition({localCentre.x, localCentre.y, 0});
    object->AddComponent<engine::UIRect>()->size = size;
    return object;
}

engine::Button* MakeLinkButton(engine::World& world, engine::Transform* parent, const std::string& name,
                               float y, const std::string& caption, std::function<void()> onClick) {
    engine::GameObject* object = MakeUi(world, parent, name, {0, y}, {420, 90});
    auto* face = object->AddComponent<engine::Image>();
    face->color = {0.25f, 0.55f, 0.95f, 1};
    face->cornerRadius = 24;
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.Add(std::move(onClick));
    MakeUi(world, &object->transform(), "Text", {0, 0}, {420, 90})->AddComponent<engine::Text>()->text =
        caption;
    return button;
}
}  // namespace

ProfilePanPanel BuildProfilePanPanel(engine::World& world, engine::Transform* canvas) {
    ProfilePanPanel out;
    out.panel = MakeUi(world, canvas, "settings_panel", {360, 640}, {720, 1280});
    out.panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};  // dims and blocks the game
    ProfilePan* pan = out.profilePan = out.panel->AddComponent<ProfilePan>();
    engine::Transform* root = &out.panel->transform();

    engine::GameObject* bg = MakeUi(world, root, "BG", {0, 0}, {640, 1000});
    pan->BG = bg->AddComponent<engine::Image>();
    pan->BG->cornerRadius = 32;
    engine::Transform* card = &bg->transform();

    engine::GameObject* header = MakeUi(world, card, "Header", {0, -430}, {640, 140});
    auto* headerImage = header->AddComponent<engine::Image>();
    headerImage->color = {0.2f, 0.22f, 0.36f, 1};
    headerImage->raycastTarget = false;
    pan->Header.push_back(headerImage);
    MakeUi(world, &header->transform(), "Title", {0, 0}, {400, 80})->AddComponent<engine::Text>()->text =
        "Settings";

    engine::GameObject* coinIcon = MakeUi(world, card, "Coin", {-60, -300}, {64, 64});
    coinIcon->AddComponent<engine::Image>()->sprite = "coin";
    pan->CoinText = MakeUi(world, card, "CoinText", {40, -300}, {200, 70})->AddComponent<engine::Text>();
    pan->CoinText->fontSize = 44;

    for (int i = 0; i < ProfilePan::kSwitchCount; ++i) {
        engine::GameObject* circle = MakeUi(world, card, "SoundSwitcher_" + std::to_string(i),
                                            {(static_cast<float>(i) - 1.5f) * 150, -120}, {130, 130});
        circle->AddComponent<engine::Image>();
        circle->AddComponent<engine::Button>()->onClick.Add([pan, i] { pan->SoundSwitcher(i); });
        auto* icon =
            MakeUi(world, &circle->transform(), "Icon", {0, 0}, {80, 80})->AddComponent<engine::Image>();
        icon->raycastTarget = false;
        pan->FirstPanelCircle[static_cast<std::size_t>(i)] = circle;
    }
    static const char* kSwitchNames[ProfilePan::kSwitchCount] = {"Effects", "Music", "Vibration", "Warnings"};
    for (int i = 0; i < ProfilePan::kSwitchCount; ++i) {
        auto* caption = MakeUi(world, card, std::string("SwitchLabel_") + std::to_string(i),
                               {(static_cast<float>(i) - 1.5f) * 150, -30}, {150, 40})
                            ->AddComponent<engine::Text>();
        caption->text = kSwitchNames[i];
        caption->fontSize = 24;
    }

    MakeLinkButton(world, card, "Terms", 60, "Terms of use", [pan] { pan->Terms(); });
    MakeLinkButton(world, card, "Policy", 170, "Privacy policy", [pan] { pan->Policy(); });
    MakeLinkButton(world, card, "Mail", 280, "Contact support", [pan] { pan->Mail(); });
    engine::GameObject* panel = out.panel;
    MakeLinkButton(world, card, "Close", 420, "Close", [pan, panel] {
        pan->Close();
        panel->SetActive(false);
    });
    out.panel->SetActive(false);
    return out;
}

}  // namespace decant::services::settings
