/*
 * Plays the sounds of the world's audio sources through one SDL device, mixing them in software.
 * Open starts the device and, where threads are allowed, a worker that synthesises the clips ahead
 * of use. Update, called with the world, turns each source's state and new sounds into voices, and
 * Mix adds those voices together on SDL's audio thread. Both change the voice list, so Update
 * holds the device lock while it does. Voices point at clip samples owned by the mixer, which must
 * stay in place while they play.
 */
#include "platform/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"

namespace decant::sdl {

namespace {
constexpr std::size_t kMaxVoices = 24;

// Sources on the same object share the id and are told apart by address.
std::uint64_t KeyOf(const engine::AudioSource* s) {
    // Object id and the component's address: a source destroyed and replaced at the same address is new.
    return (s->gameObject()->id() << 20) ^
           static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(s) >> 4);
}
}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::Open(const std::string& driver, std::string* error) {
    std::unique_ptr<AudioMixer> m(new AudioMixer());
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (rc != 0) {
        if (error) *error = std::string("audio: ") + SDL_GetError();
        return nullptr;
    }
    m->ownsSubsystem_ = true;
    m->driver_ = driver;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = m.get();
    // With no changes allowed, SDL converts to the requested format itself, so Mix can rely on
    // float samples. The device opens paused, and the callback first runs after the unpause below,
    // when channels_ and the clips are set up.
    m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m->device_ == 0) {
        if (error) *error = std::string("audio: ") + SDL_GetError();
        return nullptr;
    }
    m->channels_ = have.channels;
    const auto& recipes = SoundRecipes();
    m->sounds_ = std::make_shared<Sounds>(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        m->sounds_->made[i].kind = recipes[i].kind;
        m->sounds_->made[i].make = recipes[i].make;
    }
#ifndef DECANT_NO_THREADS
    // The detached worker shares ownership of the clips, so they outlive the mixer if it is
    // destroyed during synthesis.
    std::thread([sounds = m->sounds_] {
        for (Made& made : sounds->made) {
            if (sounds->stop) break;
            made.Make();
        }
    }).detach();
#endif
    SDL_PauseAudioDevice(m->device_, 0);
    return m;
}

AudioMixer::~AudioMixer() {
    // Closing the device first ends the callback before the voices it reads are destroyed. The
    // stop flag then lets the worker quit before its next clip.
    if (device_) SDL_CloseAudioDevice(device_);
    if (sounds_) sounds_->stop = true;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Worker and game may ask for the same clip at once: one makes it, the other blocks until it is
// done. ready is set last, so it is never seen before the samples are complete.
void AudioMixer::Made::Make() {
    std::call_once(once, [this] {
        samples = make(1);
        ready = true;
    });
}

// Finds the clip made for this name's kind, or synthesises and caches one by name when no recipe
// has that kind. With wait false it answers null for a recipe clip that isn't ready, instead of
// blocking.
const std::vector<float>* AudioMixer::Clip(const std::string& name, bool wait) {
    SoundKind k = KindOfClip(name);
    if (sounds_)
        for (Made& made : sounds_->made) {
            if (made.kind != k) continue;
#ifndef DECANT_NO_THREADS
            if (!made.ready && !wait) return nullptr;
#else
            (void)wait;  // no worker to wait for: made here, when first asked for
#endif
            made.Make();
            return &made.samples;
        }
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        // The name becomes the seed, so names of one kind can sound different: "ab" gives 97 * 31
        // + 98 = 3105.
        unsigned h = 0;
        for (char c : name)
            h = h * 31 + static_cast<unsigned char>(c);
        it = clips_.emplace(name, Synthesise(k, h)).first;
    }
    return &it->second;
}

void AudioMixer::Update(engine::World& world) {
    if (!device_) return;
    const auto sources = world.FindObjectsOfType<engine::AudioSource>();
    std::vector<std::vector<engine::AudioSource::Played>> news;
    news.reserve(sources.size());
    // The clips are made before the device is locked: the audio thread never waits for one.
    for (auto* src : sources) {
        news.push_back(src->TakeNewSounds());
        if (!src->loop)
            for (auto& p : news.back())
                Clip(p.clip);
    }
    SDL_LockAudioDevice(device_);
    // Loops are marked unseen here and marked again below if their source still wants them. Those
    // left unseen are removed at the end, which covers a source that is gone, no longer loops or
    // has no clip.
    for (auto& v : voices_)
        if (v.loop) v.seen = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        auto* src = sources[i];
        std::uint64_t key = KeyOf(src);
        const auto& fresh = news[i];
        float gain = src->mute ? 0.0f : 1.0f;
        if (src->loop) {
            auto it = std::find_if(voices_.begin(), voices_.end(),
                                   [&](const Voice& v) { return v.loop && v.owner == key; });
            if (src->clip.empty()) continue;
            const std::vector<float>* clip = Clip(src->clip, false);
            if (!clip) continue;  // still being made: it starts once it is
            if (it == voices_.end()) {
                // The zero volume and paused state are placeholders, overwritten a few lines down.
                voices_.push_back({clip, 0, 0, true, true, key, true, true});
                it = voices_.end() - 1;
            }
            bool restart =
                std::any_of(fresh.begin(), fresh.end(), [&](auto& p) { return p.clip == src->clip; });
            // Playing the same clip again rewinds it; otherwise the loop carries on from where it
            // was.
            if (restart || it->clip != clip) it->position = 0;
            it->clip = clip;
            it->volume = src->volume * gain;
            it->paused = !src->isPlaying();
            it->seen = true;
            continue;
        }
        for (auto& p : fresh) {
            // A sound that is the source's own clip replaces the previous one from that source,
            // while other clips overlap freely.
            bool own = p.clip == src->clip;
            if (own) {
                voices_.erase(
                    std::remove_if(voices_.begin(), voices_.end(),
                                   [&](const Voice& v) { return !v.loop && v.channel && v.owner == key; }),
                    voices_.end());
            }
            if (voices_.size() >= kMaxVoices) {
                // New voices go to the back, so the first one-shot found is the oldest. Loops are
                // never dropped to make room.
                auto oldest =
                    std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
                if (oldest != voices_.end()) voices_.erase(oldest);
            }
            // A one-shot keeps its starting volume, and after a mute it stays silent even if the
            // source is unmuted. A loop's volume is read again on each update.
            voices_.push_back({Clip(p.clip), 0, p.volume * gain, false, false, key, own, true});
        }
        // Mute applies at once to what the source is still playing.
        if (src->mute)
            for (auto& v : voices_)
                if (v.owner == key) v.volume = 0;
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.loop && !v.seen; }),
        voices_.end());
    SDL_UnlockAudioDevice(device_);
}

int AudioMixer::voiceCount() const {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    int n = static_cast<int>(voices_.size());
    SDL_UnlockAudioDevice(device_);
    return n;
}

void AudioMixer::Callback(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    // len is in bytes: 8192 bytes of stereo float are 8192 / 4 / 2 = 1024 frames.
    int frames = len / static_cast<int>(sizeof(float)) / m->channels_;
    m->Mix(reinterpret_cast<float*>(stream), frames, m->channels_);
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    for (auto& v : voices_) {
        // A paused voice keeps its position and resumes there. Skipping empty clips matters
        // because a loop would otherwise wrap to 0 and read past the end.
        if (v.paused || !v.clip || v.clip->empty()) continue;
        for (int i = 0; i < frames; ++i) {
            // A loop wraps in the middle of the buffer without a gap. A finished one-shot leaves
            // its position at the end, which is how the sweep below recognises it.
            if (v.position >= v.clip->size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            float s = (*v.clip)[v.position++] * v.volume;
            for (int c = 0; c < channels; ++c)
                out[i * channels + c] += s;
        }
    }
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return !v.loop && v.clip && v.position >= v.clip->size(); }),
        voices_.end());
    // A soft limit instead of hard clipping when several sounds overlap.
    for (int i = 0; i < frames * channels; ++i)
        out[i] = std::tanh(out[i]);
}

}  // namespace decant::sdl
