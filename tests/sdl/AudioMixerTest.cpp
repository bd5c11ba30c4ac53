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
};

enum class Act { Nothing, EffectOnMutedSource, Effect, Music, PausedMusic };

Capture RunAndListen(Act act) {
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
        // samples (a generous cap for a loaded machine), not for a fixed time.
        constexpr std::uintmax_t kEnoughBytes = 8000 * sizeof(float);
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        int frames = 0;
        while ((frames < 25 || std::filesystem::file_size(file, ec) < kEnoughBytes || ec) &&
               std::chrono::steady_clock::now() < cap) {
            world.Frame(kStep);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    Capture c;
    std::ifstream in(file, std::ios::binary);
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) {
        c.peak = std::max(c.peak, std::fabs(v));
        ++c.samples;
    }
    return c;
}

TEST(AudioMixer, PlaysWhatTheSourcesAskForAndNothingElse) {
    struct Case {
        Act act;
        bool sound;
        const char* what;
    };
    const Case cases[] = {
        {Act::Nothing, false, "nothing played"},
        {Act::EffectOnMutedSource, false, "an effect on a muted channel"},
        {Act::Effect, true, "an effect"},
        {Act::Music, true, "music playing"},
        {Act::PausedMusic, false, "music paused"},
    };
    for (const Case& c : cases) {
        Capture got = RunAndListen(c.act);
        EXPECT_GT(got.samples, 4000u) << c.what << ": the device ran";
        if (c.sound)
            EXPECT_GT(got.peak, 0.02f) << c.what;
        else
            EXPECT_EQ(got.peak, 0.0f) << c.what;
    }
}

TEST(Synth, EveryGameSoundIsMadeAndAudible) {
    for (const char* clip : {"Click_sound", "winSound", "full_bottle_sound", "Rew_sound", "add_bottle_sound",
                             "switch_sound", "pouringSound", "music"}) {
        std::vector<float> s = Synthesise(KindOfClip(clip));
        ASSERT_GT(s.size(), 1000u) << clip;
        float peak = 0;
        for (float x : s)
            peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.3f) << clip;
        EXPECT_LE(peak, 1.0f) << clip;
    }
    EXPECT_EQ(KindOfClip("click"), SoundKind::Click);
    EXPECT_EQ(KindOfClip("pouringSound"), SoundKind::Pouring);
    EXPECT_EQ(KindOfClip("switch_sound"), SoundKind::Switch);
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
