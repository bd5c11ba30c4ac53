#pragma once

#include <SDL.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdl/Synth.h"

namespace decant::engine {
class World;
}

namespace decant::sdl {

// Plays what the world's audio sources ask for on one SDL audio device. A looping source (the music)
// keeps one voice that follows its playing state, volume and mute; any other source starts a voice per
// new sound, and a new sound of its own clip cuts off the previous one (a channel plays one clip at a time).
// The game's sounds are made on a worker once the device is open, so that a window opens without waiting
// for them; an effect asked for before the worker made it is made there and then (it sounds at once),
// a loop (the music) starts once it is made. Without threads (the browser) each is made when first asked for.
class AudioMixer {
  public:
    // `driver` empty: SDL's default. Answers nullptr (and the reason) when no device opens.
    static std::unique_ptr<AudioMixer> Open(const std::string& driver, std::string* error);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void Update(engine::World& world);
    int voiceCount() const;

  private:
    AudioMixer() = default;
    struct Voice {
        const std::vector<float>* clip = nullptr;
        std::size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        std::uint64_t owner = 0;  // source key; channel voices of a source share it
        bool channel = false;     // started by the source's own clip (cut off by the next)
        bool seen = true;
    };
    // One of the game's sounds, made once by whichever thread needs it first.
    struct Made {
        SoundKind kind = SoundKind::Other;
        std::vector<float> (*make)(unsigned seed) = nullptr;
        std::once_flag once;
        std::vector<float> samples;
        std::atomic<bool> ready{false};
        void Make();
    };
    // Shared with the worker, which is not waited for at the end: a run that quits at once does not wait
    // for the music to be made.
    struct Sounds {
        explicit Sounds(std::size_t n) : made(n) {}
        std::vector<Made> made;  // by their place in SoundRecipes()
        std::atomic<bool> stop{false};
    };
    // The clip's samples; nullptr while a game sound is still being made and `wait` is false.
    const std::vector<float>* Clip(const std::string& name, bool wait = true);
    static void Callback(void* self, Uint8* stream, int len);
    void Mix(float* out, int frames, int channels);

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    bool ownsSubsystem_ = false;
    std::string driver_;
    std::map<std::string, std::vector<float>> clips_;  // sounds of other names, made on the main thread
    std::shared_ptr<Sounds> sounds_;
    std::vector<Voice> voices_;  // touched by the audio thread under the device lock
};

}  // namespace decant::sdl
