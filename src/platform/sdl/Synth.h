#pragma once

#include <string>
#include <vector>

namespace decant::sdl {

// The game's sounds, synthesised at start (mono float samples at kSampleRate).
constexpr int kSampleRate = 44100;
enum class SoundKind {
    Click,
    Win,
    FullBottle,
    Reward,
    AddBottle,
    Switch,
    Pouring,
    Music,
    Coin,
    Fanfare,
    Lift,
    PutDown,
    Refuse,
    Other
};

struct SoundRecipe {
    SoundKind kind;
    std::vector<const char*> words;             // a clip name holding one of them (any case) is this sound
    std::vector<float> (*make)(unsigned seed);  // its samples
};
// Every game sound but Other, in the order clip names are matched (the mixer makes them in this order).
const std::vector<SoundRecipe>& SoundRecipes();

// A clip name from the scene (any spelling: "click", "Click_sound", "pouringSound", "bg_music") to its sound.
SoundKind KindOfClip(const std::string& clipName);
std::vector<float> Synthesise(SoundKind kind, unsigned seed = 1);

}  // namespace decant::sdl
