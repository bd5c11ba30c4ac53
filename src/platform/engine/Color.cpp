/*
 * Converts colours to and from eight-digit hex and does the arithmetic for contrast and layering.
 * Reading goes through two tables built at compile time, one from character to digit and one from
 * byte to channel. Contrast rests on Luminance, which first undoes the sRGB curve.
 */
#include "platform/engine/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace decant::engine {

namespace {
int ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v >= 1.0f) return 255;
    // Halves round away from zero: 0.5 gives 127.5 and so 128.
    return static_cast<int>(std::lround(v * 255.0f));
}
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Every catalogue layer's colour is read here: the digits and the channels come from tables.
constexpr auto kHexDigits = [] {
    // Has an entry for each byte value, with -1 for what is not a hex digit, so FromHex needs no
    // range test.
    std::array<std::int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(HexDigit(static_cast<char>(c)));
    return t;
}();
constexpr auto kChannels = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] = static_cast<float>(v) / 255.0f;
    return t;
}();
}  // namespace

std::string Color::ToHex() const {
    // Eight digits and the terminating null.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    float ch[4];
    for (int i = 0; i < 4; ++i) {
        const int hi = kHexDigits[static_cast<unsigned char>(text[2 * i])];
        const int lo = kHexDigits[static_cast<unsigned char>(text[2 * i + 1])];
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" is 8 * 16 + 0 = 128, which reads back as about 0.502.
        ch[i] = kChannels[static_cast<std::size_t>(hi * 16 + lo)];
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

float Color::Luminance() const {
    auto linear = [](float c) {
        c = std::clamp(c, 0.0f, 1.0f);
        // sRGB is linear near black and a power curve above that; the weights below apply to
        // linear light only.
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

float Color::Contrast(const Color& a, const Color& b) {
    float la = a.Luminance(), lb = b.Luminance();
    // Taking the larger luminance on top makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Color::Over(const Color& top, const Color& below) {
    float t = std::clamp(top.a, 0.0f, 1.0f);
    // White at alpha 0.25 over opaque black gives 0.25 in each colour channel and alpha 0.25 +
    // 0.75 = 1.
    return {top.r * t + below.r * (1 - t), top.g * t + below.g * (1 - t), top.b * t + below.b * (1 - t),
            t + below.a * (1 - t)};
}

}  // namespace decant::engine
