#ifdef DECANT_HAVE_SDL

#include "platform/sdl/AudioMixer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "../support/FrameRunner.h"
#include "../support/ScratchDir.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace decant::sdl {
namespace {

using testsupport::kStep;

// What one run sends to the audio device, captured through SDL's disk driver (raw 32-bit float frames).
struct Capture {
    float peak = 0;
    std::size_t samples = 0;
    std::size_t samplesToSound = 0;  // before the first sample above the threshold (all of them: none was)
};

constexpr float kAudible = 0.02f;

enum class Act { Nothing, EffectOnMutedSource, Effect, Music, PausedMusic };

Capture Listen(const std::filesystem::path& file) {
    Capture c;
    std::ifstream in(file, std::ios::binary);
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) {
        c.peak = std::max(c.peak, std::fabs(v));
        ++c.samples;
        if (c.peak <= kAudible) c.samplesToSound = c.samples;
    }
    return c;
}

// The device runs until it has taken at least `samples` (and 25 frames ran); with `untilSound`, on until it
// sounds (the music is made on a worker and starts once it is), within a generous cap for a loaded machine.
Capture RunAndListen(Act act, std::size_t samples, bool untilSound) {
    const testsupport::ScratchDir scratch("audio");
    const std::filesystem::path file = scratch / "out.raw";
    // SDL 2 reads SDL_DISKAUDIOFILE; later versions name it SDL_AUDIO_DISKFILE. Unset again however the
    // run ends.
    struct DiskFile {
        explicit DiskFile(const std::filesystem::path& f) {
            setenv("SDL_DISKAUDIOFILE", f.c_str(), 1);
            setenv("SDL_AUDIO_DISKFILE", f.c_str(), 1);
        }
        ~DiskFile() {
            unsetenv("SDL_DISKAUDIOFILE");
            unsetenv("SDL_AUDIO_DISKFILE");
        }
    } disk(file);
    {
        engine::World world;
        auto* source = world.CreateObject("BonusSource")->AddComponent<engine::AudioSource>();
        FrontEndOptions o;
        o.headless = true;
        o.width = 90;
        o.height = 160;
        o.audioDriver = "disk";
        std::string error;
        auto fe = SdlFrontEnd::Create(world, o, &error);
        EXPECT_TRUE(fe) << error;
        if (!fe) return {};
        world.onRender = [&] { fe->Render(); };
        world.Frame(kStep);
        switch (act) {
            case Act::Nothing:
                break;
            case Act::EffectOnMutedSource:
                source->mute = true;
                source->PlayOneShot("winSound");
                break;
            case Act::Effect:
                source->PlayOneShot("winSound");
                break;
            case Act::Music:
            case Act::PausedMusic:
                source->clip = "music";
                source->loop = true;
                source->volume = 0.17f;
                source->Play();
                if (act == Act::PausedMusic) source->Pause();
                break;
        }
        // The disk driver writes at the pace of a real device: frames run until it has taken enough
        // samples, not for a fixed time.
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::error_code ec;
        int frames = 0;
        auto enough = [&] {
            std::uintmax_t bytes = std::filesystem::file_size(file, ec);
            if (ec || frames < 25 || bytes < samples * sizeof(float)) return false;
            return !untilSound || (frames % 10 == 0 && Listen(file).peak > kAudible);
        };
        while (!enough() && std::chrono::steady_clock::now() < cap) {
            world.Frame(kStep);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    return Listen(file);
}

TEST(AudioMixer, PlaysWhatTheSourcesAskForAndNothingElse) {
    constexpr std::size_t kEnough = 8000;
    // An effect asked for before the worker made it is made on the spot: it is not lost.
    EXPECT_GT(RunAndListen(Act::Effect, kEnough, false).peak, kAudible) << "an effect";
    Capture music = RunAndListen(Act::Music, kEnough, true);
    EXPECT_GT(music.peak, kAudible) << "music playing";
    // The silent ones listen at least as long as the music took to sound, and then as long again.
    const std::size_t listen = std::max(kEnough, 2 * music.samplesToSound);
    struct Case {
        Act act;
        const char* what;
    };
    const Case silent[] = {
        {Act::Nothing, "nothing played"},
        {Act::EffectOnMutedSource, "an effect on a muted channel"},
        {Act::PausedMusic, "music paused"},
    };
    for (const Case& c : silent) {
        Capture got = RunAndListen(c.act, listen, false);
        EXPECT_GE(got.samples, listen) << c.what << ": the device ran";
        EXPECT_EQ(got.peak, 0.0f) << c.what;
    }
}

TEST(Synth, EverySoundOfTheTableIsMadeAudibleAndNamedByEachOfItsWords) {
    for (const SoundRecipe& recipe : SoundRecipes()) {
        for (const char* word : recipe.words) {
            // A word of a later row that an earlier row's word matches would never reach its own sound.
            EXPECT_EQ(KindOfClip(std::string("The_") + word + "_Sound"), recipe.kind) << word;
        }
        std::vector<float> s = Synthesise(recipe.kind);
        ASSERT_GT(s.size(), 1000u) << recipe.words.front();
        float peak = 0;
        for (float x : s)
            peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.3f) << recipe.words.front();
        EXPECT_LE(peak, 1.0f) << recipe.words.front();
    }
    // The scene's own clip names.
    EXPECT_EQ(KindOfClip("Click_sound"), SoundKind::Click);
    EXPECT_EQ(KindOfClip("pouringSound"), SoundKind::Pouring);
    EXPECT_EQ(KindOfClip("full_bottle_sound"), SoundKind::FullBottle);
    EXPECT_EQ(KindOfClip("Rew_sound"), SoundKind::Reward);
    EXPECT_EQ(KindOfClip("add_bottle_sound"), SoundKind::AddBottle);
    EXPECT_EQ(KindOfClip("switch_sound"), SoundKind::Switch);
    EXPECT_EQ(KindOfClip("winSound"), SoundKind::Win);
    EXPECT_EQ(KindOfClip("music"), SoundKind::Music);
    EXPECT_EQ(KindOfClip("sound:coin"), SoundKind::Coin);
    EXPECT_EQ(KindOfClip("sound:fanfare"), SoundKind::Fanfare);
    EXPECT_EQ(KindOfClip("sound:lift"), SoundKind::Lift);
    EXPECT_EQ(KindOfClip("sound:put_down"), SoundKind::PutDown);
    EXPECT_EQ(KindOfClip("sound:refuse"), SoundKind::Refuse);
    EXPECT_EQ(KindOfClip("something else"), SoundKind::Other);
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
