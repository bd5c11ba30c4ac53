#pragma once

#include <string>
#include <vector>

namespace decant::sdl {

// The game's sounds, synthesised at start (mono float samples at kSampleRate).
constexpr int kSampleRate = 44100;
enum class SoundKind { Click, Win, FullBottle, Reward, AddBottle, Switch, Pouring, Music, Other };

// A clip name from the scene (any spelling: "click", "Click_sound", "pouringSound", "bg_music") to its sound.
SoundKind KindOfClip(const std::string& clipName);
std::vector<float> Synthesise(SoundKind kind, unsigned seed = 1);

}  // namespace decant::sdl
