/*
 * Holds the state that game code sets on visual and sound components for a front end to read;
 * nothing is drawn or played here. Play on particle effects and animators stamps the World's
 * unscaled time, while sounds pass through AudioSource::Record, which feeds both the source's own
 * list and the World's sound log.
 */
#include "platform/engine/Rendering.h"

#include "platform/engine/World.h"

namespace decant::engine {

// An unset name reads as 0 and is not added; HasFloat tells it from a stored 0.
float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Material::GetInt(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::Clear() : it->second;
}

Material& SpriteRenderer::EnsureMaterial(const std::string& shader) {
    // The shader name is used only when no material exists yet.
    if (!material) material = std::make_shared<Material>(shader);
    return *material;
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0) return;
    // Points skipped by the growth are left at the origin.
    if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1);
    positions[static_cast<size_t>(index)] = p;
}

void ParticleHolder::Play() {
    playing_ = true;
    ++playCount_;
    startedAt_ = World::Current().time().unscaledTime;
}

void Animator::SetTrigger(const std::string& name) {
    pendingTriggers_.insert(name);
    triggerHistory_.push_back(name);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state) {
    lastState_ = state;
    lastStateTime_ = World::Current().time().unscaledTime;
}

void AudioSource::Record(const std::string& what, float vol) {
    // Only the recent past is kept, so a long session does not grow.
    constexpr size_t kKeep = 64;
    if (played_.size() >= 2 * kKeep) {
        size_t drop = played_.size() - kKeep;
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(drop));
        // taken_ indexes played_, so it shifts with the erase: at 128 entries 64 go, and a taken_
        // of 100 becomes 36, while 10 becomes 0.
        taken_ = taken_ > drop ? taken_ - drop : 0;
    }
    World& world = this->world();
    played_.push_back({what, vol, world.time().unscaledTime});
    world.sounds().Record(what, channel, world.time().frameCount);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    playing_ = true;
    Record(clip, volume);
}

// Does not set playing_, which follows the main clip only.
void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    Record(oneShotClip, volume * volumeScale);
}

std::vector<AudioSource::Played> AudioSource::TakeNewSounds() {
    std::vector<Played> fresh(played_.begin() + static_cast<std::ptrdiff_t>(taken_), played_.end());
    taken_ = played_.size();
    return fresh;
}

}  // namespace decant::engine
