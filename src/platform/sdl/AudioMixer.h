#pragma once

#include <SDL.h>

#include <map>
#include <memory>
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
    const std::vector<float>* Clip(const std::string& name);
    static void Callback(void* self, Uint8* stream, int len);
    void Mix(float* out, int frames, int channels);

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    bool ownsSubsystem_ = false;
    std::string driver_;
    std::map<std::string, std::vector<float>> clips_;
    std::vector<Voice> voices_;  // touched by the audio thread under the device lock
};

}  // namespace decant::sdl
