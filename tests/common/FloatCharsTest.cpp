/*
 * Holds the portable number formatting and parsing to the results of std::to_chars and
 * std::from_chars. Two helpers write one value each way, and the tests compare the texts over
 * chosen edge values, regular sweeps and seeded random bit patterns; reading is compared by error,
 * end position and value. Under libc++ that part is compiled out and the short-buffer test alone
 * remains.
 */
#include "platform/port/FloatChars.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace decant::port {
namespace {

// The portable forms stand in for the standard library where it lacks them (the web build): the text written
// and read must be the very same as the standard library's, so the save file's bytes do not depend on the
// build.
#if !defined(_LIBCPP_VERSION)

template <typename T>
std::string Standard(T v) {
    // Without a format argument to_chars picks the shorter of fixed and scientific notation, so
    // even a double takes at most 24 characters.
    char b[512];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

template <typename T>
std::string Portable(T v) {
    char b[512];
    auto r = portable::ToChars(b, b + sizeof b, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(b, r.ptr);
}

// Bits must be an unsigned integer as wide as T, because sizeof v bytes are copied out of it. The
// seed is fixed, so a failing value comes up again on the next run.
template <typename T, typename Bits>
void CompareRandomBits(int count, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < count; ++i) {
        Bits bits = static_cast<Bits>(rng());
        T v;
        std::memcpy(&v, &bits, sizeof v);
        // How a NaN's sign and payload are written is left to the implementation, so there is no
        // one text to compare with.
        if (std::isnan(v)) continue;
        ASSERT_EQ(Portable(v), Standard(v)) << "bits " << bits;
    }
}

TEST(FloatChars, FloatsWriteLikeTheStandardLibrary) {
    for (float v : {0.3f,
                    0.0f,
                    -0.0f,
                    1.0f,
                    -1.0f,
                    0.5f,
                    1e-5f,
                    1e10f,
                    123000000.0f,
                    100000.0f,
                    1e5f,
                    0.0001f,
                    1e-45f,
                    FLT_MIN,
                    FLT_MAX,
                    16777216.0f,
                    8.589973e9f,
                    0.1f,
                    2.5f,
                    1.17549435e-38f,
                    std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(Portable(v), Standard(v)) << Standard(v);
    // Fills and slider values: every step of a thousandth from 0 to 1.
    for (int i = 0; i <= 1000; ++i)
        ASSERT_EQ(Portable(static_cast<float>(i) / 1000.0f), Standard(static_cast<float>(i) / 1000.0f));
    // Every power of two, where the gap to the next float changes.
    for (int e = -149; e <= 127; ++e)
        ASSERT_EQ(Portable(std::ldexp(1.0f, e)), Standard(std::ldexp(1.0f, e))) << e;
    CompareRandomBits<float, std::uint32_t>(50000, 7);
}

TEST(FloatChars, DoublesWriteLikeTheStandardLibrary) {
    for (double v :
         {0.3, 0.1 + 0.2, 1e22, 1e21, 1e-7, 123456789012.0, 1152921504606846976.0, 9007199254740993.0,
          DBL_MAX, DBL_MIN, 5e-324, -2.5, 1e100, 0.30000001192092896, 4.35, 100.0})
        EXPECT_EQ(Portable(v), Standard(v)) << Standard(v);
    // From the smallest subnormal double, 2^-1074, to the largest finite power of two.
    for (int e = -1074; e <= 1023; ++e)
        ASSERT_EQ(Portable(std::ldexp(1.0, e)), Standard(std::ldexp(1.0, e))) << e;
    CompareRandomBits<double, std::uint64_t>(30000, 11);
}

TEST(FloatChars, ReadsLikeTheStandardLibrary) {
    const std::vector<std::string> texts = {
        "0.3", "1e+20", "-0",  "12abc", "+1",  " 1",    "",     "-",      ".5",   "5.",       "0x1p3",
        "inf", "-inf",  "nan", "1e400", "abc", "1e-2x", "1.5e", "3.4e38", "-.25", "infinity", "007"};
    for (const std::string& t : texts) {
        // Both start at 42 because from_chars leaves its output alone on an error: "1e400" is out
        // of range and must still show 42, while "12abc" gives 12 and stops at offset 2.
        double standard = 42, portableValue = 42;
        auto a = std::from_chars(t.data(), t.data() + t.size(), standard);
        auto b = portable::FromChars(t.data(), t.data() + t.size(), portableValue);
        EXPECT_EQ(b.ec, a.ec) << '"' << t << '"';
        EXPECT_EQ(b.ptr - t.data(), a.ptr - t.data()) << '"' << t << '"';
        // A NaN is unequal even to itself, so for "nan" the error and the end position have to do.
        if (a.ec == std::errc() && !std::isnan(standard)) {
            EXPECT_EQ(portableValue, standard) << '"' << t << '"';
        }
        if (a.ec != std::errc()) {
            EXPECT_EQ(portableValue, 42) << '"' << t << '"';
        }
    }
}

#endif

TEST(FloatChars, TooSmallABufferIsRefused) {
    char b[3];
    // The shortest text, "0.125", needs five characters and the buffer has three.
    auto r = FloatToChars(b, b + sizeof b, 0.125f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace decant::port
