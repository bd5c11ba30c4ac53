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
};

}  // namespace decant::engine
