/*
 * Checks AudioManager by what it stores and by what its audio sources played, and at what volume.
 * A test takes the manager from Started(), calls the play and switch methods, then compares the
 * preference with the state of the source. The stored switches outlive the manager, so a test that
 * needs special values writes them before Started().
 */
#include "services/audio/AudioManager.h"

#include "../ServiceTestSupport.h"
#include "common/PrefKeys.h"

namespace decant::services::audio {
namespace {

namespace keys = common::keys;
using store::Prefs;

class AudioManagerTest : public testing::ServiceTest {
  protected:
    // Runs one frame after creating the manager, so Start is done before a test calls anything on
    // it.
    AudioManager* Started() {
        AudioManager* a = AudioManager::GetInstance();
        world.Frame(testing::kStep);  // Start
        return a;
    }
};

TEST_F(AudioManagerTest, AFreshInstallTurnsTheThreeSwitchesOnOnce) {
    Started();
    EXPECT_TRUE(Prefs::HasKey(keys::StartAppAudio));
    for (const char* key : {keys::Audio_set, keys::Volume_Effects_set, keys::Vibr_Set})
        EXPECT_EQ(Prefs::GetInt(key), 1) << key;
    // A later start keeps what the player chose.
    Prefs::SetInt(keys::Audio_set, 0);
    // Imitates an app restart: the instances are reset, the old object is removed and a frame
    // passes before Started() asks for a new manager. The preferences stay, so a 1 here would mean
    // that the defaults had been written twice.
    ResetAllSingletons();
    world.Destroy(world.Find("AudioManager"));
    world.Frame(testing::kStep);
    Started();
    EXPECT_EQ(Prefs::GetInt(keys::Audio_set), 0);
}

TEST_F(AudioManagerTest, AStoredTwoCountsAsOffAndTheSwitchTurnsItOn) {
    // With this key present the start does not count as the first, so the twos below are what the
    // manager reads.
    Prefs::SetInt(keys::StartAppAudio, 1);
    for (const char* key : {keys::Audio_set, keys::Volume_Effects_set, keys::Vibr_Set})
        Prefs::SetInt(key, 2);
    AudioManager* a = Started();
    a->PlaySound();
    EXPECT_FALSE(a->BG_AS->isPlaying());
    a->PlaySound(AudioManager::SoundType::win_sound, AudioManager::Source::bonus);
    EXPECT_TRUE(a->BonusSource->played().empty());
    // Both 0 and 2 mean off, so this press takes 2 to 1. The second press further down takes 1 to
    // 0: off is written as 0, not as 2.
    a->SwitchSound();
    a->SwitchEffects();
    a->SwitchVibration();
    for (const char* key : {keys::Audio_set, keys::Volume_Effects_set, keys::Vibr_Set})
        EXPECT_EQ(Prefs::GetInt(key), 1) << key;
    EXPECT_TRUE(a->BG_AS->isPlaying());
    EXPECT_FLOAT_EQ(a->BG_AS->volume, 0.17f);
    a->SwitchEffects();
    a->SwitchVibration();
    EXPECT_EQ(Prefs::GetInt(keys::Volume_Effects_set), 0);
    EXPECT_EQ(Prefs::GetInt(keys::Vibr_Set), 0);
}

TEST_F(AudioManagerTest, MusicPlaysAtItsThreeVolumesAndSwitchesOffAndBackFromTheStart) {
    AudioManager* a = Started();
    a->PlaySound();
    EXPECT_TRUE(a->BG_AS->isPlaying());
    EXPECT_FLOAT_EQ(a->BG_AS->volume, 0.17f);
    a->LoverSoundVolume();
    EXPECT_FLOAT_EQ(a->BG_AS->volume, 0.1f);
    EXPECT_TRUE(a->BG_AS->isPlaying());
    a->PlaySound();  // the next scene start
    EXPECT_FLOAT_EQ(a->BG_AS->volume, 0.17f);
    EXPECT_EQ(a->BG_AS->played().size(), 1u);  // brought back, not restarted
    a->SwitchSound();
    EXPECT_EQ(Prefs::GetInt(keys::Audio_set), 0);
    EXPECT_FALSE(a->BG_AS->isPlaying());
    EXPECT_FLOAT_EQ(a->BG_AS->volume, 0.f);
    a->PlaySound();
    EXPECT_FALSE(a->BG_AS->isPlaying());
    // Only this call adds a second entry to the plays. PlaySound() while switched off added none,
    // and neither did the return from 0.1 to 0.17.
    a->SwitchSound();
    EXPECT_EQ(Prefs::GetInt(keys::Audio_set), 1);
    EXPECT_TRUE(a->BG_AS->isPlaying());
    EXPECT_EQ(a->BG_AS->played().size(), 2u);
    EXPECT_FLOAT_EQ(a->BG_AS->played().back().volume, 0.17f);
}

TEST_F(AudioManagerTest, EachKindGoesToItsFixedChannel) {
    AudioManager* a = Started();
    using T = AudioManager::SoundType;
    using S = AudioManager::Source;
    struct Case {
        T type;
        S source;
        std::string clip;
    };
    // The switch_sound case must stay last, because the check after the loop expects BonusSource
    // to still hold that clip.
    for (const Case& k :
         {Case{T::click_sound, S::def, a->Click_sound}, Case{T::win_sound, S::bonus, a->winSound},
          Case{T::full_bottle, S::bonus, a->full_bottle_sound}, Case{T::rew_sound, S::bonus, a->Rew_sound},
          Case{T::add_bottle, S::bonus, a->add_bottle_sound},
          Case{T::switch_sound, S::bonus, a->switch_sound}}) {
        a->PlaySound(k.type, k.source);
        engine::AudioSource* channel = k.source == S::def ? a->DefSource : a->BonusSource;
        ASSERT_FALSE(channel->played().empty());
        EXPECT_EQ(channel->played().back().clip, k.clip);
    }
    // The clip follows the kind even when the caller names the other channel.
    std::size_t before = a->BonusSource->played().size();
    // The click clip is put on DefSource, but the play happens on BonusSource, which repeats the
    // clip it already had. Its count rises by one and the newest entry is switch_sound.
    a->PlaySound(T::click_sound, S::bonus);
    EXPECT_EQ(a->DefSource->clip, a->Click_sound);
    EXPECT_EQ(a->BonusSource->played().size(), before + 1);
    EXPECT_EQ(a->BonusSource->played().back().clip, a->switch_sound);
}

}  // namespace
}  // namespace decant::services::audio
