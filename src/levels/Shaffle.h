#pragma once

// The shuffle service of level authoring and the gift boxes: one pseudo-random generator for the whole
// process. Every game and authoring run seeds it from the run's seed as it starts; only a use outside a run
// makes it on first use, seeded with the low 16 bits of the date-time tick count. Main thread only.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace decant::levels {

class Shaffle {
  public:
    // A uniform integer in [0, n); 0 when n is 1 or less.
    static int Next(int n);
    // Reseeds the process's generator, so the shuffles that follow repeat for a seed.
    static void Seed(std::uint64_t seed);

    // The array form: for n from the length down to 2, swap entries n - 1 and Next(n).
    template <typename T>
    static void Shuffle(std::span<T> array) {
        for (std::size_t n = array.size(); n >= 2; --n) {
            const auto k = static_cast<std::size_t>(Next(static_cast<int>(n)));
            std::swap(array[n - 1], array[k]);
        }
    }
    template <typename T, std::size_t N>
    static void Shuffle(std::array<T, N>& array) {
        Shuffle(std::span<T>(array));
    }

    // The list form: while n > 1, k = Next(n), n -= 1, swap entries k and n. The same permutation for the
    // same draws as the array form; both are uniform.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            const auto k = static_cast<std::size_t>(Next(static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

}  // namespace decant::levels
