#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace decant::engine {

// Named float, int and colour parameters of a shader. A renderer holds its own instance.
class Material {
  public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    const std::string& shader() const { return shader_; }

    void SetFloat(const std::string& name, float v) { Set(floats_, name, v); }
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int v) { Set(ints_, name, v); }
    int GetInt(const std::string& name) const;
    void SetColor(const std::string& name, Color c) { Set(colors_, name, c); }
    Color GetColor(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    bool HasInt(const std::string& name) const { return ints_.count(name) != 0; }
    bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, int>& ints() const { return ints_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    // Raised by every write that changes a value, so a reader can tell a changed material without reading it.
    std::uint64_t revision() const { return revision_; }

  private:
    template <typename T>
    void Set(std::map<std::string, T>& values, const std::string& name, const T& v) {
        auto [it, added] = values.try_emplace(name, v);
        if (added || !(it->second == v)) {
            it->second = v;
            ++revision_;
        }
    }

    std::string shader_;
    std::uint64_t revision_ = 0;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, Color> colors_;
};

// What the front end draws for a sprite.
enum class DrawKind {
    Picture,      // the picture `sprite` names (none: a plain rectangle of `color`)
    BottleGlass,  // a bottle's glass; a liquid beside it is drawn inside its shape
    Liquid,       // a bottle's liquid, as its LiquidLook says, inside the glass beside it
};

// The look of a bottle's liquid as the front end reads it. The game fills it from the liquid material's
// parameters every frame before the frame is drawn.
struct LiquidLook {
    float fill = 0;  // the fraction of the inside's area under liquid
    Color layer[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};  // bottom to top
    Color surface{0, 0, 0, 1};                                                  // the surface ellipse
    bool empty = false;                                                         // nothing shows
    float bounds[3] = {0.205f, 0.41f, 0.615f};  // area fractions where layers 2, 3, 4 begin
    float ellipseSize = 1;                      // the surface's width as a fraction of the liquid's width
    float ellipseHeight = 0;                    // the surface's height as a fraction of the bottle's height
    bool flowing = false;                       // liquid runs out of the mouth
    // While the bottle tilts, the liquid is drawn this many times its amount, so a pouring bottle shows
    // liquid up to its lip; 1 at rest.
    float tiltScale = 1;
    int symbol[4] = {0, 0, 0, 0};  // each layer's colour symbol (0: none)
};

// A picture in the world. `sprite` names a procedural picture the front end draws; `size` is in
// world units. Higher sorting orders draw on top (sortingLayer first, then sortingOrder).
class SpriteRenderer : public Component {
  public:
    DrawKind kind = DrawKind::Picture;
    LiquidLook liquid;  // read when kind is Liquid
    std::string sprite;
    Color color = Color::White();
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector2 size{1, 1};
    bool flipX = false;
    // The scene's backdrop: where the window is wider than the design, the front end extends it to the
    // window's edges (keeping its proportions) so the game stands centred over it.
    bool backdrop = false;
    // A mark that belongs on a layer of the bottle's liquid (0..3, bottom first; -1: none): the front end
    // centres it on that layer's band wherever the liquid's level and tilt put it, else at its own place.
    int liquidLayer = -1;
    // Set for renderers whose shader reads parameters (the bottle liquid); shared by nobody else.
    std::shared_ptr<Material> material;
    Material& EnsureMaterial(const std::string& shader);
};

// A polyline in the world (the pour stream).
class LineRenderer : public Component {
  public:
    std::vector<Vector3> positions;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    int sortingOrder = 0;
    void SetPosition(int index, Vector3 p);
    void setPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    int positionCount() const { return static_cast<int>(positions.size()); }
};

// A particle effect: the front end animates it while it plays.
class ParticleHolder : public Component {
  public:
    enum class Kind {
        Splash,    // drops that keep spraying while it plays
        Confetti,  // one burst of paper
    };
    Kind kind = Kind::Splash;
    Color startColor = Color::White();
    int sortingOrder = 0;
    // A shower over the whole view (the win's celebration) rather than a burst where the holder stands.
    bool wholeView = false;
    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    double startedAt() const { return startedAt_; }

  private:
    bool playing_ = false;
    int playCount_ = 0;
    double startedAt_ = 0;
};

// Text drawn in the world (level labels over the board).
class TextLabel : public Component {
  public:
    std::string text;
    Color color = Color::White();
    float fontSize = 0.5f;  // world units
    int sortingOrder = 0;
};

// An animation controller: records what the code asks for, so the front end can animate it and
// tests can see it. Flags set with SetBool stay until changed; triggers are kept for the frame in
// which they were set (consumed by the front end) and appended to `triggerHistory`.
class Animator : public Component {
  public:
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { pendingTriggers_.erase(name); }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void Play(const std::string& state);
    const std::string& lastState() const { return lastState_; }
    double lastStateTime() const { return lastStateTime_; }
    bool TriggerPending(const std::string& name) const { return pendingTriggers_.count(name) != 0; }
    void ConsumeTriggers() { pendingTriggers_.clear(); }
    const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }
    const std::map<std::string, bool>& bools() const { return bools_; }
    float speed = 1;

  private:
    std::set<std::string> pendingTriggers_;
    std::vector<std::string> triggerHistory_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::string lastState_;
    double lastStateTime_ = 0;
};

// A sound emitter. The front end plays what it asks for; headless runs only record it.
class AudioSource : public Component {
  public:
    std::string clip;
    std::string channel;  // what the World's sound log calls this source
    float volume = 1;
    bool loop = false;
    bool mute = false;
    void Play();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    void Pause() { playing_ = false; }
    void UnPause() { playing_ = !clip.empty(); }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    struct Played {
        std::string clip;
        float volume;
        double time;
    };
    const std::vector<Played>& played() const { return played_; }
    // Sounds started since the front end last looked.
    std::vector<Played> TakeNewSounds();

  private:
    void Record(const std::string& what, float vol);
    bool playing_ = false;
    std::vector<Played> played_;
    size_t taken_ = 0;
};

}  // namespace decant::engine
