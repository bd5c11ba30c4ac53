#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "services/audio/AudioManager.h"

namespace decant::testsupport {

// The effects heard from sound number `since` on, as "kind@channel" ("pouring@bottle" for a pour), named
// as the driver's `sounds` op names them.
inline std::vector<std::string> Heard(engine::World& world, std::uint64_t since = 0) {
    using services::audio::AudioManager;
    std::vector<std::string> heard;
    const AudioManager* audio = AudioManager::PeekInstance();
    for (const auto& e : world.sounds().Since(since)) {
        if (e.channel == AudioManager::kMusicChannel) continue;
        std::string kind = audio ? audio->EffectName(e.clip) : "";
        if (kind.empty()) kind = e.channel == "bottle" ? "pouring" : e.clip;
        heard.push_back(kind + "@" + e.channel);
    }
    return heard;
}

inline int Count(const std::vector<std::string>& heard, const std::string& what) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), what));
}

}  // namespace decant::testsupport
