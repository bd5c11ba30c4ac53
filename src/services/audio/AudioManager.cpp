/*
 * Plays looping music on one channel and short effects on five others, reading the stored switches
 * when a play is asked for, so a changed switch needs no notification. OnAwake has to come first:
 * it makes the missing channels and stores the first switch values that the play methods test.
 * Music is steered through the volume and play state of BG_AS, while effects find their clip and
 * channel in one table indexed by SoundType.
 */
#include "services/audio/AudioManager.h"

#include <iterator>
#include <string>

#include "common/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::services::audio {

using store::Prefs;
namespace keys = common::keys;

namespace {
engine::AudioSource* Channel(engine::GameObject& owner, const char* name) {
    engine::GameObject* o = owner.world().CreateObject(name, &owner.transform());
    return o->AddComponent<engine::AudioSource>();
}

void Name(engine::AudioSource* source, const char* channel) {
    if (source && source->channel.empty()) source->channel = channel;
}
}  // namespace

void AudioManager::OnAwake() {
    if (!BG_AS) {
        BG_AS = Channel(*gameObject(), "BG_AS");
        BG_AS->loop = true;
    }
    if (BG_AS->clip.empty()) BG_AS->clip = musicClip;
    if (!DefSource) DefSource = Channel(*gameObject(), "DefSource");
    if (!BonusSource) BonusSource = Channel(*gameObject(), "BonusSource");
    if (!CoinSource) CoinSource = Channel(*gameObject(), "CoinSource");
    if (!RewardSource) RewardSource = Channel(*gameObject(), "RewardSource");
    if (!HandSource) HandSource = Channel(*gameObject(), "HandSource");
    Name(BG_AS, kMusicChannel);
    Name(DefSource, "def");
    Name(BonusSource, "bonus");
    Name(CoinSource, "coin");
    Name(RewardSource, "reward");
    Name(HandSource, "hand");
    // Already here, not only at Start: the scene that first asks for the service plays its music in its
    // own Start, which may run before this one's.
    StoreFirstSwitches();
}

void AudioManager::Start() {
    StoreFirstSwitches();
}

void AudioManager::StoreFirstSwitches() {
    // The key marks that the defaults were once written; without this test, music the player had
    // switched off would be on again at the next launch.
    if (Prefs::HasKey(keys::StartAppAudio)) return;
    Prefs::SetInt(keys::StartAppAudio, 1);
    Prefs::SetInt(keys::Audio_set, 1);
    Prefs::SetInt(keys::Volume_Effects_set, 1);
    Prefs::SetInt(keys::Vibr_Set, 1);
}

void AudioManager::PlaySound() {
    if (Prefs::GetInt(keys::Audio_set) != 1 || !BG_AS) return;
    // Music already playing is not restarted; only its volume returns to 0.17, which is how the
    // 0.1 set by LoverSoundVolume is undone.
    if (!BG_AS->isPlaying()) {
        BG_AS->volume = kMusicVolume;
        BG_AS->Play();
    } else if (BG_AS->volume != kMusicVolume) {
        BG_AS->volume = kMusicVolume;
    }
}

void AudioManager::LoverSoundVolume() {
    if (Prefs::GetInt(keys::Audio_set) != 1 || !BG_AS) return;
    BG_AS->volume = kLoweredMusicVolume;
}

void AudioManager::PauseSound() {
    // The stored switch is neither read nor changed, so a later PlaySound() can start the music
    // again if it is on.
    if (!BG_AS) return;
    BG_AS->volume = 0;
    BG_AS->Pause();
}

void AudioManager::SwitchSound() {
    if (Prefs::GetInt(keys::Audio_set) == 1) {
        Prefs::SetInt(keys::Audio_set, 0);
        if (BG_AS) {
            BG_AS->volume = 0;
            BG_AS->Stop();
        }
    } else {
        Prefs::SetInt(keys::Audio_set, 1);
        if (BG_AS) {
            BG_AS->volume = kMusicVolume;
            BG_AS->Stop();
            BG_AS->Play();
        }
    }
}

namespace {
using M = AudioManager;
// Holds pointers to members rather than values, so the table can be constant while each play reads
// the clip name and channel the instance has at that moment.
struct Cue {
    std::string M::*clip;
    engine::AudioSource* M::*channel;
    const char* name;  // the kind's name in the sound list
};
// One row a kind, in SoundType order. The first six keep the caller's channel; the later ones always
// play on their own.
constexpr Cue kCues[] = {
    {&M::Click_sound, &M::DefSource, "click_sound"},
    {&M::winSound, &M::BonusSource, "win_sound"},
    {&M::full_bottle_sound, &M::BonusSource, "full_bottle"},
    {&M::Rew_sound, &M::BonusSource, "rew_sound"},
    {&M::add_bottle_sound, &M::BonusSource, "add_bottle"},
    {&M::switch_sound, &M::BonusSource, "switch_sound"},
    {&M::coin_sound, &M::CoinSource, "coin"},
    {&M::fanfare_sound, &M::RewardSource, "reward"},
    {&M::lift_sound, &M::HandSource, "lift"},
    {&M::put_down_sound, &M::HandSource, "put_down"},
    {&M::refuse_sound, &M::HandSource, "refuse"},
};
// The kind's number is the row's index, so refuse = 10 demands 11 rows. This catches a missing
// row, not two rows in the wrong order.
static_assert(std::size(kCues) == static_cast<std::size_t>(M::SoundType::refuse) + 1);
constexpr std::size_t kCallerChannelKinds = static_cast<std::size_t>(M::SoundType::switch_sound) + 1;
}  // namespace

void AudioManager::PlaySound(SoundType type, Source source) {
    if (Prefs::GetInt(keys::Volume_Effects_set) != 1) return;
    const auto kind = static_cast<std::size_t>(type);
    // A negative kind becomes a huge number in the unsigned cast, so this one test turns away both
    // ends; 10 is the last kind accepted.
    if (kind >= std::size(kCues)) {
        engine::Log::Warning("audio: no effect of kind " + std::to_string(kind));
        return;
    }
    const Cue& cue = kCues[kind];
    if (kind >= kCallerChannelKinds) {
        engine::AudioSource* own = this->*cue.channel;
        if (!own) return;
        if (type == SoundType::coin) {
            const double now = world().time().unscaledTime;
            // A dropped clink does not move lastCoin_, so steady requests still sound. After a
            // clink at 10.00 s, one at 10.05 is dropped and one at 10.07 is heard, being 0.07 s
            // after the last heard.
            if (now - lastCoin_ < kCoinGapSeconds) return;
            lastCoin_ = now;
        }
        own->clip = this->*cue.clip;
        own->Play();
        return;
    }
    // Each of the six has its fixed channel's clip, whatever `source` says, and plays on `source`.
    if (engine::AudioSource* fixed = this->*cue.channel) fixed->clip = this->*cue.clip;
    engine::AudioSource* channel = source == Source::def ? DefSource : BonusSource;
    if (!channel) return;
    // The click channel restarted with the same clip within one frame is heard once: a button whose own
    // handler plays the click also carries the click behaviour, and one press makes one click.
    if (source == Source::def) {
        const std::uint64_t frame = world().time().frameCount;
        // A different clip, or the same one a frame later, passes; the initial frame of UINT64_MAX
        // lets the first click through.
        if (lastClick_.frame == frame && lastClick_.clip == channel->clip) return;
        lastClick_ = {frame, channel->clip};
    }
    channel->Play();
}

std::string AudioManager::EffectName(const std::string& clip) const {
    // The search compares clip names, not kinds: "sound:reward" gives "rew_sound", while
    // "sound:fanfare" gives "reward". If two kinds shared a clip, the earlier row would win.
    for (const Cue& cue : kCues)
        if (this->*cue.clip == clip) return cue.name;
    return {};
}

// For the first six kinds this pairing matters: PlaySound puts the clip on the kind's fixed
// channel but plays the channel named by the source.
void AudioManager::PlayEffect(SoundType type) {
    if (AudioManager* audio = GetInstance())
        audio->PlaySound(type, type == SoundType::click_sound ? Source::def : Source::bonus);
}

void AudioManager::palyClickSound() {
    // Plays the click on the bonus channel, replacing the clip there, and bypasses the
    // once-per-frame check that guards DefSource.
    if (Prefs::GetInt(keys::Volume_Effects_set) != 1 || !BonusSource) return;
    BonusSource->clip = Click_sound;
    BonusSource->Play();
}

void AudioManager::SwitchVibration() {
    Prefs::SetInt(keys::Vibr_Set, Prefs::GetInt(keys::Vibr_Set) != 1 ? 1 : 0);
}

void AudioManager::SwitchEffects() {
    Prefs::SetInt(keys::Volume_Effects_set, Prefs::GetInt(keys::Volume_Effects_set) != 1 ? 1 : 0);
}

}  // namespace decant::services::audio
