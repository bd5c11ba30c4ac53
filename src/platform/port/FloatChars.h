#pragma once

// Shortest round-trip text for floating-point numbers, and the reverse, with the results of std::to_chars and
// std::from_chars. Some standard libraries (libc++ 13, the web build's) delete their floating-point
// overloads; there the portable forms below take over, writing the very same bytes. The portable forms are
// always compiled so a native test can hold them against the standard library's.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION)
#define DECANT_PORTABLE_FLOAT_CHARS 1
#endif

namespace decant::port {

namespace portable {

namespace detail {

template <typename T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Adds `step` (+1 or -1) to the last digit of `digits` (no point, no sign); false when it would leave the
// digit count (a carry out of the first digit or a borrow into a leading zero).
inline bool StepLastDigit(std::string& digits, int step) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        int d = digits[i] - '0' + step;
        if (d >= 0 && d <= 9) {
            digits[i] = static_cast<char>('0' + d);
            return digits[0] != '0';
        }
        digits[i] = step > 0 ? '0' : '9';
    }
    return false;
}

// The fewest significant digits that read back as `value` (finite, not zero, positive), and the decimal
// exponent of the first one: value ~ d.ddd x 10^exponent. Of the candidates of that length the nearest wins.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    constexpr int kMax = std::is_same_v<T, float> ? 9 : 17;
    char buffer[64];
    for (int precision = 1; precision <= kMax; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        std::string mantissa;
        const char* p = buffer;
        for (; *p != 'e'; ++p)
            if (*p != '.') mantissa += *p;
        int exp = std::atoi(p + 1);
        auto fits = [&](const std::string& m, int e) {
            std::string text = m.substr(0, 1) + "." + m.substr(1) + "e" + std::to_string(e);
            return ReadBack<T>(text.c_str()) == value;
        };
        if (fits(mantissa, exp)) {
            digits = mantissa, exponent = exp;
        } else {
            // The nearest text of this length can fall outside the values that read back where the gap to
            // the next float changes (powers of two); the one on the other side may still fit.
            bool found = false;
            for (int step : {1, -1}) {
                std::string other = mantissa;
                if (StepLastDigit(other, step) && fits(other, exp)) {
                    digits = other, exponent = exp, found = true;
                    break;
                }
            }
            if (!found) continue;
        }
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        return;
    }
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace detail

// std::to_chars(first, last, value): the shortest text that reads back exactly, fixed or scientific
// ("1e+20", two exponent digits at least), whichever is shorter, fixed on a tie.
template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    static_assert(std::is_floating_point_v<T>);
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return detail::Put(first, last, text + "nan");
    if (std::isinf(value)) return detail::Put(first, last, text + "inf");
    if (value == 0) return detail::Put(first, last, text + "0");
    std::string digits;
    int e = 0;
    detail::ShortestDigits(std::fabs(value), digits, e);
    const int n = static_cast<int>(digits.size());
    const int absExp = e < 0 ? -e : e;
    const int sciLength = n + (n > 1 ? 1 : 0) + 2 + (absExp >= 100 ? 3 : 2);
    const int fixedLength = e >= 0 ? (n <= e + 1 ? e + 1 : n + 1) : 1 + 1 + (-e - 1) + n;
    if (sciLength < fixedLength) {
        text += digits[0];
        if (n > 1) text += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', absExp);
        text += exp;
    } else if (e >= 0 && n <= e + 1) {
        // A whole number: its exact digits, as printf("%.0f") writes them.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        text += whole;
    } else if (e >= 0) {
        text += digits.substr(0, static_cast<std::size_t>(e) + 1) + "." +
                digits.substr(static_cast<std::size_t>(e) + 1);
    } else {
        text += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    }
    return detail::Put(first, last, text);
}

// std::from_chars(first, last, value) in its general form: no leading blank or '+', no hexadecimal prefix;
// out of range answers result_out_of_range and leaves `value` as it was.
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    std::string text(first, last);
    const char* s = text.c_str();
    const char* body = s + (*s == '-' ? 1 : 0);
    bool number = std::isdigit(static_cast<unsigned char>(*body)) ||
                  (*body == '.' && std::isdigit(static_cast<unsigned char>(body[1])));
    bool word = std::strchr("iInN", *body) != nullptr && *body != '\0';
    if (!number && !word) return {first, std::errc::invalid_argument};
    if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        text.resize(static_cast<std::size_t>(body - s) + 1);
    s = text.c_str();
    char* end = nullptr;
    errno = 0;
    T parsed = std::is_same_v<T, float> ? static_cast<T>(std::strtof(s, &end))
                                        : static_cast<T>(std::strtod(s, &end));
    if (end == s) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - s);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace portable

template <typename T>
std::to_chars_result FloatToChars(char* first, char* last, T value) {
#ifdef DECANT_PORTABLE_FLOAT_CHARS
    return portable::ToChars(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

template <typename T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
#ifdef DECANT_PORTABLE_FLOAT_CHARS
    return portable::FromChars(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace decant::port
