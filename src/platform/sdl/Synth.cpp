/*
 * Makes the game's sounds by arithmetic: each maker starts from a silent buffer, mixes tones,
 * glides and filtered noise into it, and scales the result to a peak of its own. KindOfClip turns
 * a clip name into a kind and Synthesise turns a kind into samples, both walking the table in
 * SoundRecipes. The mixing helpers add to what the buffer holds and stop at its end, so layers may
 * overlap or run over. Noise state is local to a maker, so the same kind and seed give the same
 * samples.
 */
#include "platform/sdl/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace decant::sdl {

namespace {

constexpr float kTau = 6.2831853f;

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
}

// Steps a linear congruential generator held by the caller, relying on unsigned wrap-around, and
// maps 15 of its bits to -1..1: 32767 gives 32767 / 16383.5 - 1 = 1. The lowest bits are dropped
// because they repeat with short periods.
float Noise(unsigned& s) {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 9) & 0x7FFF) / 16383.5f - 1.0f;
}

// Equal temperament: 3 gives 440 * 2^(3/12), about 523 Hz (C5), and -12 gives 220 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Adds a plucked or bell-like tone at `start` seconds.
void Tone(std::vector<float>& out, float start, float freq, float length, float gain, float decay,
          float harmonic = 0.3f, float attack = 0.004f) {
    std::size_t s0 = static_cast<std::size_t>(start * kSampleRate);
    std::size_t n = static_cast<std::size_t>(length * kSampleRate);
    for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // The linear rise over `attack` starts the tone at zero, so it does not click in.
        float env = std::min(1.0f, t / attack) * std::exp(-t * decay);
        float v = std::sin(kTau * freq * t) + harmonic * std::sin(kTau * 2 * freq * t) +
                  harmonic * 0.4f * std::sin(kTau * 3 * freq * t);
        out[s0 + i] += gain * env * v;
    }
}

// Adds a glide that moves by equal ratios: halfway from 350 to 1200 Hz it is at sqrt(350 * 1200),
// about 648 Hz. Both frequencies must be above zero.
void Sweep(std::vector<float>& out, float start, float f0, float f1, float length, float gain) {
    std::size_t s0 = static_cast<std::size_t>(start * kSampleRate);
    std::size_t n = static_cast<std::size_t>(length * kSampleRate);
    float phase = 0;
    for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        float f = f0 * std::pow(f1 / f0, t);
        // Phase is summed step by step because the frequency moves; sin(kTau * f * t) would bend
        // the pitch wrongly.
        phase += kTau * f / kSampleRate;
        float env = std::sin(3.14159265f * t);
        out[s0 + i] += gain * env * std::sin(phase);
    }
}

// Adds low-passed noise (smoothing `k` a sample) dying away at `decay` a second: the body of a tap or a
// knock.
void Thud(std::vector<float>& out, float start, float length, float k, float gain, float decay,
          unsigned& rng) {
    const auto s0 = static_cast<std::size_t>(start * kSampleRate);
    const auto n = static_cast<std::size_t>(length * kSampleRate);
    float lp = 0;
    for (std::size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // One-pole low-pass: each sample closes the fraction k of the gap to the new noise value,
        // so a smaller k sounds duller.
        lp += k * (Noise(rng) - lp);
        out[s0 + i] += gain * lp * std::exp(-t * decay);
    }
}

// Brings the loudest sample to `peak`, so gains inside a maker only set the balance between its
// layers. A silent buffer is left alone, which avoids dividing by zero.
void Normalise(std::vector<float>& v, float peak) {
    float m = 0;
    for (float x : v)
        m = std::max(m, std::fabs(x));
    if (m > 0)
        for (float& x : v)
            x *= peak / m;
}

std::vector<float> MakeClick(unsigned seed) {
    unsigned rng = seed * 2654435761u + 12345u;
    std::vector<float> out = Silence(0.06f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // After 10 ms the noise is down to e^-3 (5%) while the tone is still at e^-0.9 (41%): a
        // snap, then a short body.
        out[i] = (0.5f * Noise(rng) * std::exp(-t * 300) + std::sin(kTau * 1800 * t) * std::exp(-t * 90));
    }
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> MakeWin(unsigned /*seed*/) {
    std::vector<float> out = Silence(1.3f);
    const int notes[] = {3, 7, 10, 15, 19};  // C E G C E
    // Starts are 0.11 s apart, so notes ring on under the next. The last starts at 0.44 s and
    // would end at 1.44 s; Tone cuts it at the clip's 1.3 s, when it has decayed to about 3%.
    for (int i = 0; i < 5; ++i)
        Tone(out, 0.11f * static_cast<float>(i), Note(notes[i]), 1.0f, 0.5f, 4.0f);
    Tone(out, 0.55f, Note(10), 0.7f, 0.3f, 3.0f);
    Tone(out, 0.55f, Note(15), 0.7f, 0.3f, 3.0f);
    Normalise(out, 0.7f);
    return out;
}

std::vector<float> MakeFullBottle(unsigned /*seed*/) {
    std::vector<float> out = Silence(0.9f);
    Tone(out, 0.0f, Note(22), 0.9f, 0.6f, 6.0f, 0.5f);
    Tone(out, 0.09f, Note(27), 0.8f, 0.5f, 6.0f, 0.5f);
    Normalise(out, 0.65f);
    return out;
}

std::vector<float> MakeReward(unsigned /*seed*/) {
    std::vector<float> out = Silence(0.6f);
    Sweep(out, 0, 350, 1200, 0.35f, 0.5f);
    // The first three notes start before the glide ends at 0.35 s, which ties the two parts
    // together.
    for (int i = 0; i < 4; ++i)
        Tone(out, 0.2f + 0.07f * static_cast<float>(i), Note(24 + 4 * i), 0.3f, 0.25f, 14.0f);
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> MakeAddBottle(unsigned /*seed*/) {
    std::vector<float> out = Silence(0.35f);
    Sweep(out, 0, 900, 260, 0.16f, 0.7f);
    Tone(out, 0.12f, Note(12), 0.22f, 0.4f, 18.0f, 0.1f);
    Normalise(out, 0.6f);
    return out;
}

std::vector<float> MakeSwitch(unsigned seed) {
    unsigned rng = seed * 2654435761u + 12345u;
    std::vector<float> out = Silence(0.4f);
    float lp = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(out.size());
        // t runs from 0 to 1 over the clip, so fmod(t * 2, 1) restarts halfway and gives two
        // swells of 0.2 s each.
        float env = std::pow(std::sin(3.14159265f * std::fmod(t * 2, 1.0f)), 2.0f);
        // The filter opens with the swell, from 0.05 to 0.3, so the noise gets brighter as it gets
        // louder.
        float k = 0.05f + 0.25f * env;
        lp += k * (Noise(rng) - lp);
        out[i] = lp * env;
    }
    Normalise(out, 0.5f);
    return out;
}

std::vector<float> MakePouring(unsigned seed) {
    unsigned rng = seed * 2654435761u + 12345u;
    std::vector<float> out = Silence(1.4f);
    float lp = 0, lp2 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        lp += 0.08f * (Noise(rng) - lp);
        // Subtracting a second, slower low-pass takes out the rumble and leaves a middle band.
        lp2 += 0.02f * (lp - lp2);
        // Fades in over 80 ms and out over the last 300 ms; the 1.4 must match the length given to
        // Silence.
        float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, (1.4f - t) / 0.3f);
        out[i] = (lp - lp2) * env * (0.7f + 0.3f * std::sin(kTau * 7 * t));
    }
    // Bubbles: short rising chirps.
    for (int b = 0; b < 14; ++b) {
        // Noise spans -1..1, so starts fall between 0.05 and 1.25 s and pitches between 500 and
        // 1500 Hz; the latest chirp ends by 1.285 s, inside the clip.
        float start = 0.05f + 1.2f * static_cast<float>((Noise(rng) + 1) * 0.5f);
        float f = 500 + 500 * (Noise(rng) + 1);
        Sweep(out, start, f, f * 1.6f, 0.035f, 0.35f);
    }
    Normalise(out, 0.45f);
    return out;
}

// Eight seconds that loop: C, A minor, F, G pads with a soft plucked tune over them.
std::vector<float> MakeMusic(unsigned /*seed*/) {
    std::vector<float> out;
    const float bar = 2.0f;
    out = Silence(4 * bar);
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k) {
            float f = Note(chords[c][k]);
            std::size_t s0 = static_cast<std::size_t>(static_cast<float>(c) * bar * kSampleRate);
            std::size_t n = static_cast<std::size_t>(bar * kSampleRate);
            // No bounds check here, unlike the helpers: four bars of 2 * 44100 = 88200 samples
            // fill the buffer's 352800 exactly.
            for (std::size_t i = 0; i < n; ++i) {
                float t = static_cast<float>(i) / kSampleRate;
                // Each chord fades in and out inside its own bar, so chord changes and the loop
                // point fall where the pads are almost silent.
                float env = std::min(1.0f, t / 0.4f) * std::min(1.0f, (bar - t) / 0.4f);
                out[s0 + i] +=
                    0.12f * env * (std::sin(kTau * f * t) + 0.2f * std::sin(kTau * f * 2.003f * t));
            }
        }
    const int tune[16] = {3, 7, 10, 7, 12, 10, 7, 5, 5, 8, 12, 8, 10, 14, 10, 7};
    for (int i = 0; i < 16; ++i)
        Tone(out, 0.5f * static_cast<float>(i), Note(tune[i]), 0.5f, 0.18f, 5.0f, 0.2f, 0.01f);
    Normalise(out, 0.5f);
    return out;
}

// A short bright clink: two inharmonic partials of a small metal disc, struck.
std::vector<float> MakeCoin(unsigned seed) {
    unsigned rng = seed * 2654435761u + 777u;
    std::vector<float> out = Silence(0.12f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        out[i] = 0.15f * Noise(rng) * std::exp(-t * 600);
    }
    Tone(out, 0, Note(39), 0.12f, 0.5f, 38.0f, 0.0f, 0.001f);         // about 3.9 kHz
    Tone(out, 0, Note(39) * 1.47f, 0.1f, 0.3f, 55.0f, 0.0f, 0.001f);  // the disc's second mode
    Normalise(out, 0.45f);
    return out;
}

// A rising major arpeggio in the win sound's bell voice, ending on a held chord: shorter and brighter
// than the win, so the two read as kin but not the same.
std::vector<float> MakeFanfare(unsigned /*seed*/) {
    std::vector<float> out = Silence(0.9f);
    const int notes[] = {10, 14, 17, 22};  // G B D G
    for (int i = 0; i < 4; ++i)
        Tone(out, 0.075f * static_cast<float>(i), Note(notes[i]), 0.5f, 0.45f, 7.0f, 0.35f);
    for (int n : {17, 22, 26})
        Tone(out, 0.3f, Note(n), 0.6f, 0.28f, 4.5f, 0.25f, 0.01f);
    Normalise(out, 0.6f);
    return out;
}

// Glass lifted: a quiet upward glide with a soft ring.
std::vector<float> MakeLift(unsigned /*seed*/) {
    std::vector<float> out = Silence(0.14f);
    Sweep(out, 0, 420, 760, 0.1f, 0.5f);
    Tone(out, 0.03f, Note(19), 0.1f, 0.15f, 40.0f, 0.1f);
    Normalise(out, 0.32f);
    return out;
}

// Glass set down: a low, muffled tap.
std::vector<float> MakePutDown(unsigned seed) {
    unsigned rng = seed * 2654435761u + 4242u;
    std::vector<float> out = Silence(0.12f);
    Thud(out, 0, 0.12f, 0.06f, 2.0f, 70.0f, rng);
    Tone(out, 0, Note(-2), 0.1f, 0.5f, 45.0f, 0.2f, 0.002f);
    Normalise(out, 0.35f);
    return out;
}

// A refused pour: a dull wooden knock, twice, low and damped.
std::vector<float> MakeRefuse(unsigned seed) {
    unsigned rng = seed * 2654435761u + 99u;
    std::vector<float> out = Silence(0.26f);
    // Both knocks draw on the same running noise state, so the second is not an exact copy of the
    // first.
    for (float at : {0.0f, 0.11f}) {
        Tone(out, at, Note(-17), 0.14f, 0.6f, 32.0f, 0.5f, 0.002f);  // about 165 Hz
        Thud(out, at, 0.03f, 0.1f, 0.8f, 160.0f, rng);
    }
    Normalise(out, 0.5f);
    return out;
}

// The fallback tone lies between 400 and 999 Hz by seed: 1750 gives 400 + 1750 % 600 = 950 Hz.
std::vector<float> MakeOther(unsigned seed) {
    std::vector<float> out = Silence(0.25f);
    Tone(out, 0, 400.0f + static_cast<float>(seed % 600), 0.25f, 0.5f, 12.0f);
    Normalise(out, 0.5f);
    return out;
}

}  // namespace

// The game's sounds. A clip's name is the first kind whose words it holds (any case); a new sound is a row.
const std::vector<SoundRecipe>& SoundRecipes() {
    // Built on the first call and shared afterwards. Row order settles names that fit several
    // rows: "back_button" is a Click because that row comes before Reward's "back".
    static const std::vector<SoundRecipe> recipes = {
        {SoundKind::Pouring, {"pour"}, MakePouring},
        {SoundKind::Music, {"music", "bg", "theme", "loop"}, MakeMusic},
        {SoundKind::Click, {"click", "tap", "button"}, MakeClick},
        {SoundKind::Win, {"win", "victory"}, MakeWin},
        {SoundKind::FullBottle, {"full"}, MakeFullBottle},
        {SoundKind::Reward, {"rew", "reward", "undo", "back"}, MakeReward},
        {SoundKind::AddBottle, {"add"}, MakeAddBottle},
        {SoundKind::Switch, {"switch", "mix"}, MakeSwitch},
        {SoundKind::Coin, {"coin", "clink"}, MakeCoin},
        {SoundKind::Fanfare, {"fanfare"}, MakeFanfare},
        {SoundKind::Lift, {"lift"}, MakeLift},
        {SoundKind::PutDown, {"put_down", "putdown"}, MakePutDown},
        {SoundKind::Refuse, {"refuse", "knock"}, MakeRefuse},
    };
    return recipes;
}

// Matches parts of words too: "window" holds "win" and becomes Win. An empty name matches nothing
// and gives Other.
SoundKind KindOfClip(const std::string& name) {
    std::string s;
    // tolower is undefined for negative values, which a plain char may hold, hence the cast
    // through unsigned char.
    for (char c : name)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const SoundRecipe& r : SoundRecipes())
        for (const char* word : r.words)
            if (s.find(word) != std::string::npos) return r.kind;
    return SoundKind::Other;
}

// Other has no row and drops through to MakeOther, as would a new kind without a recipe. Each call
// computes the samples afresh.
std::vector<float> Synthesise(SoundKind kind, unsigned seed) {
    for (const SoundRecipe& r : SoundRecipes())
        if (r.kind == kind) return r.make(seed);
    return MakeOther(seed);
}

}  // namespace decant::sdl
