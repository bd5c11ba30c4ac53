/*
 * Parses the catalogue by recursive descent over one cursor, p_, that only moves forward. Object
 * and Array handle the brackets and commas and call back for each member or element, so the
 * readers of levels, bottles and difficulty hold only the rules of their own members. A false from
 * the innermost call passes up through them all and ends as no value. Nothing rewinds the cursor,
 * so a reader that has failed cannot be used again.
 */
#include "levels/CatalogueReader.h"

#include <limits>

namespace decant::levels {

using common::Bottle;
using common::Difficulty;
using common::kBottleCapacity;
using common::Level;
using common::Move;
using engine::Color;

namespace {

// Each call answers false at the first thing it does not accept; the whole read then gives up.
class QuickReader {
  public:
    // The reader keeps pointers into the caller's text, which must outlive it; the views Text
    // hands out point there too.
    explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Accepts one object whose single member is a list of at least one level. After a failure
    // `out` may hold the levels read so far, so the caller must drop it.
    bool Catalogue(std::vector<Level>& out) {
        bool seen = false;
        if (!Object([&](std::string_view key) {
                if (key != "game_levels" || seen) return false;
                seen = true;
                return Array([&] {
                    Level level;
                    if (!ReadLevel(level)) return false;
                    out.push_back(std::move(level));
                    return true;
                });
            })) {
            return false;
        }
        // Take skips blanks only before a character, so those after the last brace are skipped
        // here; anything else left over refuses the text.
        Space();
        return seen && !out.empty() && p_ == end_;
    }

  private:
    // Members may come in any order. The name, solution and difficulty may be missing; the other
    // two are required.
    bool ReadLevel(Level& level) {
        bool name = false, filled = false, bottles = false, solution = false, difficulty = false;
        bool ok = Object([&](std::string_view key) {
            if (key == "level_name") return Once(name) && String(level.level_name);
            if (key == "Numberofbottles_FilledToWin")
                return Once(filled) && Int(level.Numberofbottles_FilledToWin);
            if (key == "numberOfBottlesOnlevel") {
                return Once(bottles) && Array([&] {
                           Bottle b;
                           if (!ReadBottle(b)) return false;
                           level.numberOfBottlesOnlevel.push_back(std::move(b));
                           return true;
                       });
            }
            if (key == "solution") {
                std::vector<Move> moves;
                if (!Once(solution) || !Array([&] {
                        Move m;
                        int i = 0;
                        // i picks the target: the first number goes to from, the second to to. A
                        // third fails at i < 2, and [3] ends with i at 1 and is refused.
                        if (!Array([&] { return i < 2 && Int(i++ == 0 ? m.from : m.to); }) || i != 2)
                            return false;
                        moves.push_back(m);
                        return true;
                    })) {
                    return false;
                }
                // Set even for an empty list, so "solution": [] gives a solution without pours,
                // unlike a missing member.
                level.solution = std::move(moves);
                return true;
            }
            if (key == "difficulty") return Once(difficulty) && ReadDifficulty(level);
            return false;
        });
        // These checks wait until the object is closed, because the solution or the fill count may
        // stand before the bottles they are checked against.
        if (!ok || !filled || !bottles) return false;
        const int count = static_cast<int>(level.numberOfBottlesOnlevel.size());
        if (count < 2 || count > 255) return false;
        if (level.Numberofbottles_FilledToWin < 1 || level.Numberofbottles_FilledToWin > count) return false;
        if (level.solution) {
            // Pours use indices from 0: with 14 bottles, 13 is the last one accepted.
            for (const Move& m : *level.solution)
                if (m.from < 0 || m.from >= count || m.to < 0 || m.to >= count) return false;
        }
        return true;
    }

    // The name may be missing. The colour list must be full whatever the layer count is, so an
    // empty bottle still lists kBottleCapacity colours.
    bool ReadBottle(Bottle& b) {
        bool name = false, colours = false, layers = false;
        bool ok = Object([&](std::string_view key) {
            if (key == "Bottlename") return Once(name) && String(b.Bottlename);
            if (key == "bottleColors") {
                std::size_t i = 0;
                if (!Once(colours) || !Array([&] {
                        // Checked before the write, so a surplus colour cannot land past the end
                        // of the fixed array.
                        if (i >= kBottleCapacity) return false;
                        std::string_view hex;
                        if (!Text(hex)) return false;
                        const std::optional<Color> c = Color::FromHex(hex);
                        if (!c) return false;
                        b.bottleColors[i++] = *c;
                        return true;
                    })) {
                    return false;
                }
                return i == kBottleCapacity;
            }
            if (key == "numberOfColorsInBottle") return Once(layers) && Int(b.numberOfColorsInBottle);
            return false;
        });
        return ok && colours && layers && b.numberOfColorsInBottle >= 0 &&
               b.numberOfColorsInBottle <= kBottleCapacity;
    }

    bool ReadDifficulty(Level& level) {
        Difficulty d;
        bool length = false, states = false;
        // Int fills only an int, so the figure is read here and assigned to the field afterwards.
        int explored = 0;
        if (!Object([&](std::string_view key) {
                if (key == "solutionLength") return Once(length) && Int(d.solutionLength);
                if (key == "statesExplored") return Once(states) && Int(explored);
                return false;
            })) {
            return false;
        }
        if (!length || !states) return false;
        d.statesExplored = explored;
        level.difficulty = d;
        return true;
    }

    // Stands before the value reader in each && chain, so a repeated member is refused before it
    // can overwrite the first one.
    static bool Once(bool& seen) {
        if (seen) return false;
        seen = true;
        return true;
    }

    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // On a mismatch only blanks have been consumed, which lets callers use it as a test, as for an
    // optional comma or an early closing bracket.
    bool Take(char c) {
        Space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // {"key": value, ...}; member(key) reads the value.
    template <typename Fn>
    bool Object(Fn member) {
        // The empty object is settled first; after that each comma must be followed by a key, so
        // {"a": 1,} fails in Text.
        if (!Take('{')) return false;
        if (Take('}')) return true;
        do {
            std::string_view key;
            if (!Text(key) || !Take(':') || !member(key)) return false;
        } while (Take(','));
        return Take('}');
    }

    // [value, ...]; element() reads one.
    template <typename Fn>
    bool Array(Fn element) {
        // As in Object, a comma needs something after it: in [1,] Int finds no digit and the list
        // is refused.
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            if (!element()) return false;
        } while (Take(','));
        return Take(']');
    }

    // A text of plain ASCII without escapes.
    bool Text(std::string_view& out) {
        if (!Take('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            const auto c = static_cast<unsigned char>(*p_);
            // Refusing the backslash means the first quote found is the closing one, and the bytes
            // can be used without unescaping.
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++p_;
        }
        // The text ran out before the closing quote.
        if (p_ == end_) return false;
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
    }

    bool String(std::string& out) {
        std::string_view v;
        if (!Text(v)) return false;
        out.assign(v);
        return true;
    }

    // A whole number of at most nine digits (always a 32-bit one), no fraction or exponent.
    bool Int(int& out) {
        Space();
        bool negative = false;
        if (p_ != end_ && *p_ == '-') {
            negative = true;
            ++p_;
        }
        const char* start = p_;
        int v = 0;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            // Refuses a tenth digit before it is added, so v stays at or below 999999999 and
            // cannot overflow.
            if (p_ - start == 9) return false;
            v = v * 10 + (*p_ - '0');
            ++p_;
        }
        const auto digits = p_ - start;
        // Refuses a lone minus and leading zeros such as 07, which JSON does not allow; 0 and -0
        // both give 0.
        if (digits == 0 || (digits > 1 && *start == '0')) return false;
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
        out = negative ? -v : v;
        return true;
    }

    // The next unread character; end_ is one past the last and must not be read.
    const char* p_;
    const char* end_;
};

}  // namespace

std::optional<std::vector<Level>> ReadLevelCatalogueQuickly(std::string_view text) {
    std::vector<Level> levels;
    QuickReader reader(text);
    if (!reader.Catalogue(levels)) return std::nullopt;
    return levels;
}

}  // namespace decant::levels
