#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Rendering.h"
#include "services/Singleton.h"

namespace decant::services::audio {

// The background music and the short effects, and the three player switches (music, effects,
// vibration) kept in the preference store, where 1 means on and anything else off.
class AudioManager : public Singleton<AudioManager> {
  public:
    static constexpr const char* kTypeName = "AudioManager";

    enum class SoundType : std::int32_t {
        click_sound = 0,
        win_sound = 1,
        full_bottle = 2,
        rew_sound = 3,
        add_bottle = 4,
        switch_sound = 5,
        // Each on a channel of its own, so that it cuts none of the six above.
        coin = 6,      // one clink of a coin count-up, at most one a kCoinGapSeconds
        reward = 7,    // the fanfare of a prize shown: the bonus card, a gift box, the wheel's prize
        lift = 8,      // a bottle lifted
        put_down = 9,  // a lifted bottle put back
        refuse = 10    // a pour refused
    };
    enum class Source : std::int32_t { bonus = 0, def = 1 };

    static constexpr const char* kMusicChannel = "music";  // BG_AS in the sound log
    static constexpr float kMusicVolume = 0.17f;
    static constexpr float kLoweredMusicVolume = 0.1f;
    // Clinks closer than this are dropped: a count-up steps every frame, and a clink a frame is a buzz.
    static constexpr double kCoinGapSeconds = 0.06;

    // Scene set-up; made here (as children) when left unset.
    engine::AudioSource* BG_AS = nullptr;
    engine::AudioSource* DefSource = nullptr;
    engine::AudioSource* BonusSource = nullptr;
    engine::AudioSource* CoinSource = nullptr;    // the coin clinks
    engine::AudioSource* RewardSource = nullptr;  // the reward fanfare
    engine::AudioSource* HandSource = nullptr;    // lift, put-down and refusal
    // Clip names the front end synthesises.
    std::string musicClip = "music:main";
    std::string winSound = "sound:win";
    std::string Click_sound = "sound:click";
    std::string full_bottle_sound = "sound:full_bottle";
    std::string Rew_sound = "sound:reward";
    std::string add_bottle_sound = "sound:add_bottle";
    std::string switch_sound = "sound:switch";
    std::string coin_sound = "sound:coin";
    std::string fanfare_sound = "sound:fanfare";
    std::string lift_sound = "sound:lift";
    std::string put_down_sound = "sound:put_down";
    std::string refuse_sound = "sound:refuse";

    void Start() override;
    void PlaySound();
    void LoverSoundVolume();
    void PauseSound();
    void SwitchSound();
    void PlaySound(SoundType type, Source source);
    void palyClickSound();
    void SwitchVibration();
    void SwitchEffects();

    // The effect of `type` on the channel every caller pairs it with (def for the click, bonus for the
    // other five above, its own channel for each later kind), through the scene's audio service; nothing
    // when there is none.
    static void PlayEffect(SoundType type);
    // The kind's name ("click_sound", "win_sound", ..., "coin", "refuse") of an effect clip; empty for any
    // other.
    std::string EffectName(const std::string& clip) const;

  protected:
    void OnAwake() override;

  private:
    // On the first run ever: the three switches on, and "StartAppAudio" set.
    void StoreFirstSwitches();

    struct LastPlay {
        std::uint64_t frame = UINT64_MAX;
        std::string clip;
    };
    LastPlay lastClick_;      // on DefSource
    double lastCoin_ = -1e9;  // unscaled time of the last clink heard
};

}  // namespace decant::services::audio
