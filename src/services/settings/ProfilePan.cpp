/*
 * Runs the settings panel and builds its objects. A press on a row goes through SoundSwitcher to
 * SoundPanel, which flips the setting, reads the preference back and has ImageSwitcher paint the
 * result; opening the panel takes the same path without the flip. The preferences are the only
 * record of a switch's state, so the pictures can be redrawn from them whenever needed. The
 * builder creates the component first, then the objects it paints, and leaves the panel hidden.
 * ImageSwitcher relies on the child order and the "State" name that the builder sets up.
 */
#include "services/settings/ProfilePan.h"

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/audio/AudioManager.h"
#include "services/settings/ExternalLinks.h"

namespace decant::services::settings {

namespace {
// Guards the fixed-size arrays: an index outside 0 to 4 is logged and the caller returns before
// using it.
bool IsSwitch(int index) {
    if (index >= 0 && index < ProfilePan::kSwitchCount) return true;
    engine::Log::Warning("ProfilePan: there is no switch " + std::to_string(index));
    return false;
}
}  // namespace

// [SECTION] ProfilePan

bool ProfilePan::WarningsOn() {
    return store::Prefs::GetInt(common::keys::Warnings_Set, 1) == 1;
}

// Refreshes all that may have changed while the panel was closed: background, coin balance and
// switch pictures. Links and widgets left unset are skipped.
void ProfilePan::OnEnable() {
    if (spinningWheel.HideSpinIcon) spinningWheel.HideSpinIcon();
    if (BG) BG->sprite = SelectedBackgroundSprite(gameScManger.shopBackgrounds);
    if (CoinText) {
        int coins = coinsBehuvior.CoinsValue ? coinsBehuvior.CoinsValue()
                                             : store::Prefs::GetInt(common::keys::Coins, 0);
        CoinText->text = std::to_string(coins);
    }
    // Passing false repaints each switch from its stored value without flipping it.
    for (int i = 0; i < kSwitchCount; ++i)
        SoundPanel(i, false);
}

void ProfilePan::SoundSwitcher(int snd) {
    SoundPanel(snd, true);
}

// With switchSettings true the setting is flipped before it is painted; with false it is only
// painted. The flip has to come first, because the picture is taken from the preference read at
// the end.
void ProfilePan::SoundPanel(int button, bool switchSettings) {
    if (!IsSwitch(button)) return;
    if (switchSettings && button == kWarnings) {
        // Not a sound: the switch is the stored value itself (on unless turned off).
        store::Prefs::SetInt(common::keys::Warnings_Set, WarningsOn() ? 0 : 1);
    } else if (switchSettings && button == kSymbols) {
        // Not a sound: stored here, read by the bottles when they draw their layers.
        const char* key = PrefsSounds[kSymbols];
        // A key that was never stored counts as 0, so the first press writes 1 and the next one 0.
        store::Prefs::SetInt(key, store::Prefs::GetInt(key, 0) == 1 ? 0 : 1);
    } else if (switchSettings) {
        // Without an audio service the press flips nothing, and the repaint below shows the stored
        // state again.
        if (auto* sound = audio::AudioManager::GetInstance()) {
            switch (button) {
                case 2:
                    sound->SwitchVibration();
                    break;
                case 1:
                    sound->SwitchSound();
                    break;
                // Only switch 0, the effects, gets here: 3 and 4 were handled above and other
                // numbers were turned away at the top. A new switch needs its own case, or it
                // would flip the effects.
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

// Paints one row and stores nothing. It checks the index itself because it can also be called
// directly, and each missing part is skipped so the rest is still painted.
void ProfilePan::ImageSwitcher(int ImageType, bool status) {
    if (!IsSwitch(ImageType)) return;
    auto index = static_cast<std::size_t>(ImageType);
    engine::GameObject* circle = FirstPanelCircle[index];
    if (!circle) return;
    if (auto* image = circle->GetComponent<engine::Image>())
        image->sprite = status ? ActiveButtonCircle : DeativeButtonSircle;
    // The pictogram is found by position, so it must stay the circle's first child.
    if (circle->transform().childCount() > 0) {
        if (auto* icon = circle->transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
            icon->sprite = status ? FirstPanelIconOn[index] : FirstPanelIconOff[index];
    }
    // The row's state word says it in text too, not only in colour.
    if (engine::Transform* row = circle->transform().parent()) {
        // The state pill is a sibling of the circle and is found by its object name, so the name
        // here and the one in the builder must change together.
        for (engine::Transform* c : row->children()) {
            if (c->gameObject().name() != "State") continue;
            if (auto* pill = c->gameObject().GetComponent<engine::Image>())
                pill->color =
                    status ? engine::Color{0.12f, 0.45f, 0.2f, 1} : engine::Color{0.33f, 0.35f, 0.42f, 1};
            // The word is expected as the pill's first child.
            if (c->childCount() > 0)
                if (auto* word = c->GetChild(0)->gameObject().GetComponent<engine::Text>())
                    word->text = status ? "ON" : "OFF";
        }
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

// Only brings the wheel's icon back, undoing what OnEnable did. Hiding the panel is left to the
// Close button's handler, so calling this alone leaves the panel on screen.
void ProfilePan::Close() {
    if (spinningWheel.ShowSpinIcon) spinningWheel.ShowSpinIcon();
}

// [SECTION] Builder

namespace {
// The centre is relative to the parent, so moving a row or the card carries its children along.
engine::GameObject* MakeUi(engine::World& world, engine::Transform* parent, const std::string& name,
                           engine::Vector2 localCentre, engine::Vector2 size) {
    engine::GameObject* object = world.CreateObject(name, parent);
    object->transform().setLocalPosition({localCentre.x, localCentre.y, 0});
    object->AddComponent<engine::UIRect>()->size = size;
    return object;
}

// The card's rows, local design pixels from its centre.
constexpr float kFirstRowY = -220;
constexpr float kRowPitch = 112;  // a thumb's press area (96) and the gap between two (16)

engine::Button* MakeLinkButton(engine::World& world, engine::Transform* parent, const std::string& name,
                               engine::Vector2 at, engine::Vector2 size, const std::string& caption,
                               std::function<void()> onClick) {
    engine::GameObject* object = MakeUi(world, parent, name, at, size);
    auto* face = object->AddComponent<engine::Image>();
    face->color = {0.13f, 0.4f, 0.8f, 1};  // white text on it: 6.6:1
    face->cornerRadius = 24;
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.Add(std::move(onClick));
    auto* text = MakeUi(world, &object->transform(), "Text", {0, 0}, size)->AddComponent<engine::Text>();
    text->text = caption;
    text->fontSize = 32;
    text->bold = true;
    return button;
}
}  // namespace

// The component is added before the rows and buttons because their handlers capture its pointer.
// Sprites, state words and the coin text are left unfilled here; OnEnable supplies them, using the
// links the scene builder has bound by then.
ProfilePanPanel BuildProfilePanPanel(engine::World& world, engine::Transform* canvas) {
    ProfilePanPanel out;
    out.panel = MakeUi(world, canvas, "settings_panel", {360, 640}, {720, 1280});
    out.panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};  // dims and blocks the game
    ProfilePan* pan = out.profilePan = out.panel->AddComponent<ProfilePan>();
    engine::Transform* root = &out.panel->transform();

    engine::GameObject* bg = MakeUi(world, root, "BG", {0, 0}, {640, 1040});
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

    // One row per switch, laid out for five: the row takes the press, its circle shows the state.
    static const char* kNames[ProfilePan::kSwitchCount] = {"Sound effects", "Music", "Vibration",
                                                           "No-win warnings", "Colour symbols"};
    for (int i = 0; i < ProfilePan::kSwitchCount; ++i) {
        // Row centres run from -220 for switch 0 to 228 for switch 4, in steps of 112.
        const float y = kFirstRowY + kRowPitch * static_cast<float>(i);
        engine::GameObject* row =
            MakeUi(world, card, "SoundSwitcher_" + std::to_string(i), {0, y}, {560, 90});
        auto* rowFace = row->AddComponent<engine::Image>();
        rowFace->color = {0.1f, 0.11f, 0.2f, 0.85f};
        rowFace->cornerRadius = 45;
        // The index is captured by value, since the loop variable is gone by the time of a press.
        // The component sits on the panel, an ancestor of this row.
        row->AddComponent<engine::Button>()->onClick.Add([pan, i] { pan->SoundSwitcher(i); });
        engine::GameObject* circle = MakeUi(world, &row->transform(), "Circle", {-235, 0}, {80, 80});
        // The circle, icon and pill do not take presses themselves, which leaves the whole row to
        // its button.
        circle->AddComponent<engine::Image>()->raycastTarget = false;
        auto* icon =
            MakeUi(world, &circle->transform(), "Icon", {0, 0}, {60, 60})->AddComponent<engine::Image>();
        icon->raycastTarget = false;
        auto* name =
            MakeUi(world, &row->transform(), "Name", {-20, 0}, {330, 70})->AddComponent<engine::Text>();
        name->text = kNames[i];
        name->fontSize = 34;
        name->bold = true;
        name->alignment = engine::Text::Align::Left;
        engine::GameObject* state = MakeUi(world, &row->transform(), "State", {215, 0}, {110, 56});
        auto* pill = state->AddComponent<engine::Image>();
        pill->cornerRadius = 28;
        pill->raycastTarget = false;
        auto* word =
            MakeUi(world, &state->transform(), "StateText", {0, 0}, {110, 56})->AddComponent<engine::Text>();
        word->fontSize = 28;
        word->bold = true;
        // Kept in switch order, as SoundPanel uses the same index for the preference key and the
        // circle.
        pan->FirstPanelCircle[static_cast<std::size_t>(i)] = circle;
    }

    // -220 + 112 * 5 + 10 gives 350 for the links; Close sits one pitch further at 462 and, being
    // 90 tall, ends at 507, inside the card's half height of 520.
    const float linksY = kFirstRowY + kRowPitch * ProfilePan::kRowSlots + 10;
    MakeLinkButton(world, card, "Terms", {-200, linksY}, {180, 80}, "Terms", [pan] { pan->Terms(); });
    MakeLinkButton(world, card, "Policy", {0, linksY}, {180, 80}, "Privacy", [pan] { pan->Policy(); });
    MakeLinkButton(world, card, "Mail", {200, linksY}, {180, 80}, "Support", [pan] { pan->Mail(); });
    // A local copy of the pointer lets the handler capture it by value instead of referring to the
    // result struct, which is local to this function.
    engine::GameObject* panel = out.panel;
    MakeLinkButton(world, card, "Close", {0, linksY + kRowPitch}, {420, 90}, "Close", [pan, panel] {
        pan->Close();
        panel->SetActive(false);
    });
    // Hidden last, once the whole tree is in place.
    out.panel->SetActive(false);
    return out;
}

}  // namespace decant::services::settings
