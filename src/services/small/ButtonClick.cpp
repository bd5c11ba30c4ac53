#include "services/small/ButtonClick.h"

#include "platform/engine/Log.h"
#include "services/audio/AudioManager.h"

namespace decant::services::small {

void ButtonClick::Start() {
    ThisButton = gameObject()->GetComponent<engine::Button>();
    if (!ThisButton) {
        engine::Log::Warning("ButtonClick: no button on " + gameObject()->name());
        return;
    }
    // The handler is never removed: the button and this component live and die with the same object.
    ThisButton->onClick.Add([this] { Clicks(); });
}

void ButtonClick::Clicks() {
    using audio::AudioManager;
    if (ThisButton && !ThisButton->playsClick) return;
    if (auto* sound = AudioManager::GetInstance())
        sound->PlaySound(AudioManager::SoundType::click_sound, AudioManager::Source::def);
}

}  // namespace decant::services::small
