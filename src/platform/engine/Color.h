#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace decant::engine {

// Four 32-bit floats, nominally 0..1. operator== is the exact comparison.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Upper-case "RRGGBBAA", each channel rounded to the nearest byte after clamping to 0..1.
    std::string ToHex() const;
    // Accepts exactly eight hex digits, either case; channels read back as byte / 255.
    static std::optional<Color> FromHex(std::string_view text);

    // Readability of text, as the accessibility guidelines measure it: the relative luminance of the
    // sRGB colour (0 black .. 1 white, alpha ignored) and the contrast ratio of two colours,
    // (lighter + 0.05) / (darker + 0.05), from 1 (none) to 21 (black on white). Text wants 4.5 or more.
    float Luminance() const;
    static float Contrast(const Color& a, const Color& b);
    // `top` laid over `below` by its alpha (the result is opaque when `below` is).
    static Color Over(const Color& top, const Color& below);
};

}  // namespace decant::engine
