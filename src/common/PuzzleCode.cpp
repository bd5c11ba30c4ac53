/*
 * Turns a level into a short checksummed text and back. The encoder packs the fill target, the
 * hidden flag and the bottles into a run of bits, cuts it into 5-bit symbols, puts the version
 * symbol in front and two checksum symbols behind, then maps each symbol to a letter or digit. The
 * decoder undoes this in reverse, checking version, length and checksum before it reads a board
 * bit. Both sides must use the same field widths in the same order, because nothing in the code
 * marks where a field starts. Failures come back as a message in the variant's second alternative.
 */
#include "common/PuzzleCode.h"

#include <array>
#include <cstdint>

namespace decant::common {

namespace {
// Crockford's base 32: no I, L, O or U, so no letter passes for a digit.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Field widths are part of the format. Five bits hold 0 to 31, enough for 17 bottles; three bits
// hold a layer count, with 5 to 7 left for the decoder to refuse; four bits index exactly 16
// colours.
constexpr int kCountBits = 5;
constexpr int kLayerCountBits = 3;
constexpr int kColourBits = 4;
constexpr int kChecksumChars = 2;

// A symbol's value, or -1. Lower case reads as upper case; O reads as 0, I and L as 1.
int SymbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// A CRC over the 5-bit symbols (generator x^10 + x^9 + x^5 + x^4 + x + 1): any one symbol mistyped and any
// two neighbours swapped change it.
int Checksum(const std::vector<int>& symbols, std::size_t count) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (int bit = 4; bit >= 0; --bit) {
            const std::uint32_t in = (static_cast<std::uint32_t>(symbols[i]) >> bit) & 1u;
            const std::uint32_t top = (crc >> 9) & 1u;
            crc = (crc << 1) & 0x3FFu;
            // 0x233 is the generator without its x^10 term, which the mask above has already
            // shifted out. The register stays within ten bits, so the result fits two symbols.
            if (top ^ in) crc ^= 0x233u;
        }
    }
    return static_cast<int>(crc);
}

class BitWriter {
  public:
    void Put(unsigned value, int bits) {
        for (int b = bits - 1; b >= 0; --b)
            bits_.push_back(((value >> b) & 1u) != 0);
    }
    // Cuts the bits into groups of five, highest bit first, and fills the last group with zeros.
    // One empty bottle takes 5 + 5 + 1 + 3 = 14 bits, so it gives three symbols with one padding
    // bit.
    std::vector<int> Symbols() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < bits_.size(); i += 5) {
            int v = 0;
            for (std::size_t k = i; k < i + 5; ++k)
                v = (v << 1) | (k < bits_.size() && bits_[k] ? 1 : 0);
            out.push_back(v);
        }
        return out;
    }

  private:
    std::vector<bool> bits_;
};

// Reads back what BitWriter packed, from symbol first up to but not including end. Positions count
// bits: bit 7 is in symbol 1, shifted down by 4 - 2 = 2. It keeps a reference, so the symbols must
// outlive it.
class BitReader {
  public:
    BitReader(const std::vector<int>& symbols, std::size_t first, std::size_t end)
        : symbols_(symbols), at_(first * 5), end_(end * 5) {}
    bool Get(int bits, unsigned& value) {
        // A field that does not fit whole is refused, leaving value and position as they were.
        if (at_ + static_cast<std::size_t>(bits) > end_) return false;
        value = 0;
        for (int b = 0; b < bits; ++b, ++at_)
            value = (value << 1) | ((static_cast<unsigned>(symbols_[at_ / 5]) >> (4 - at_ % 5)) & 1u);
        return true;
    }
    // What is left is the padding of the last symbol: fewer than five bits, all zero.
    bool OnlyPaddingLeft() {
        // Five or more bits left would be a whole surplus symbol, which the encoder never writes.
        // With nothing left, the zero-bit read succeeds and the answer is true.
        if (end_ - at_ >= 5) return false;
        unsigned rest = 0;
        return Get(static_cast<int>(end_ - at_), rest) && rest == 0;
    }

  private:
    const std::vector<int>& symbols_;
    std::size_t at_;
    std::size_t end_;
};

// Compares 8-bit red, green and blue, so alpha and float differences that round away do not
// matter; -1 means the colour cannot be encoded.
int PaletteIndex(const Color& c) {
    const std::vector<Color>& palette = PuzzleCodePalette();
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (LiquidKey(palette[i]) == LiquidKey(c)) return static_cast<int>(i);
    return -1;
}
}  // namespace

const std::vector<Color>& PuzzleCodePalette() {
    // Version 1's colours; a new palette needs a new version, or old codes would change colour.
    static const std::vector<Color> palette = [] {
        std::vector<Color> p;
        // The position in this list is the number written into codes: E53935 is 0, F5F5F5 is 15.
        for (const char* hex :
             {"E53935FF", "FB8C00FF", "FDD835FF", "43A047FF", "1E88E5FF", "8E24AAFF", "EC407AFF", "26C6DAFF",
              "C0CA33FF", "6D4C41FF", "283593FF", "00897BFF", "9E9E9EFF", "9CCC65FF", "B39DDBFF", "F5F5F5FF"})
            p.push_back(*Color::FromHex(hex));
        return p;
    }();
    return palette;
}

// Both alternatives are strings, so results are built and read by index, not by type: 0 is the
// code, 1 the reason. The largest board, 17 full bottles, takes 11 + 17 * 19 = 334 bits, or 67
// symbols, and 70 characters with version and checksum.
std::variant<std::string, std::string> EncodePuzzle(const Level& level, bool hidden) {
    using Result = std::variant<std::string, std::string>;
    const auto& bottles = level.numberOfBottlesOnlevel;
    if (bottles.empty() || bottles.size() > static_cast<std::size_t>(kPuzzleCodeMaxBottles))
        return Result(std::in_place_index<1>, "a code holds 1 to " + std::to_string(kPuzzleCodeMaxBottles) +
                                                  " bottles, the board has " +
                                                  std::to_string(bottles.size()));
    if (level.Numberofbottles_FilledToWin < 0 || level.Numberofbottles_FilledToWin > 31)
        return Result(
            std::in_place_index<1>,
            "the fill target " + std::to_string(level.Numberofbottles_FilledToWin) + " is outside 0 to 31");
    BitWriter w;
    w.Put(static_cast<unsigned>(bottles.size()), kCountBits);
    w.Put(static_cast<unsigned>(level.Numberofbottles_FilledToWin), kCountBits);
    w.Put(hidden ? 1u : 0u, 1);
    for (std::size_t b = 0; b < bottles.size(); ++b) {
        // The clamped count is written, so a stored count out of range cannot spill into the next
        // field.
        const int layers = LiquidLayers(bottles[b]);
        w.Put(static_cast<unsigned>(layers), kLayerCountBits);
        for (int k = 0; k < layers; ++k) {
            const int index = PaletteIndex(bottles[b].bottleColors[static_cast<std::size_t>(k)]);
            if (index < 0)
                return Result(std::in_place_index<1>, "bottle " + std::to_string(b) + " layer " +
                                                          std::to_string(k) +
                                                          ": a colour outside the code's palette");
            w.Put(static_cast<unsigned>(index), kColourBits);
        }
    }
    std::vector<int> symbols{kPuzzleCodeVersion};
    for (int v : w.Symbols())
        symbols.push_back(v);
    // The sum covers the version symbol as well, and is stored with its upper five bits first.
    const int sum = Checksum(symbols, symbols.size());
    symbols.push_back(sum >> 5);
    symbols.push_back(sum & 31);
    std::string code;
    for (int v : symbols)
        code += kAlphabet[static_cast<std::size_t>(v)];
    return Result(std::in_place_index<0>, std::move(code));
}

std::string PuzzleCodeOf(const Level& level, bool hidden) {
    auto r = EncodePuzzle(level, hidden);
    return r.index() == 0 ? std::get<0>(r) : std::string();
}

std::variant<Puzzle, std::string> DecodePuzzle(std::string_view code) {
    std::vector<int> symbols;
    for (char c : code) {
        if (c == '-' || c == ' ') continue;
        const int v = SymbolValue(c);
        if (v < 0) return "'" + std::string(1, c) + "' is not a character of puzzle codes";
        symbols.push_back(v);
    }
    if (symbols.empty()) return std::string("the code is empty");
    // Tested before the checksum, so a code of another version is reported as such.
    if (symbols[0] != kPuzzleCodeVersion)
        return "unknown version " + std::to_string(symbols[0]) + " (this game reads version " +
               std::to_string(kPuzzleCodeVersion) + ")";
    // Three symbols are the least a board needs, as one empty bottle shows.
    if (symbols.size() < 1 + 3 + kChecksumChars) return std::string("the code is too short to hold a board");
    const std::size_t body = symbols.size() - kChecksumChars;
    if (Checksum(symbols, body) != symbols[body] * 32 + symbols[body + 1])
        return std::string("checksum does not match (a character is mistyped, missing or extra)");

    BitReader r(symbols, 1, body);
    unsigned count = 0, fill = 0, hidden = 0;
    if (!r.Get(kCountBits, count) || !r.Get(kCountBits, fill) || !r.Get(1, hidden))
        return std::string("the code ends inside its board");
    if (count < 1 || count > static_cast<unsigned>(kPuzzleCodeMaxBottles))
        return "the board has " + std::to_string(count) + " bottles: expected 1 to " +
               std::to_string(kPuzzleCodeMaxBottles);
    Puzzle p;
    p.hidden = hidden != 0;
    p.level.level_name = "Puzzle";
    p.level.Numberofbottles_FilledToWin = static_cast<int>(fill);
    const std::vector<Color>& palette = PuzzleCodePalette();
    for (unsigned b = 0; b < count; ++b) {
        Bottle bottle;
        // Slots above the layer count are not in the code, so they get the empty colour here.
        bottle.bottleColors.fill(kEmptySlotColor);
        unsigned layers = 0;
        if (!r.Get(kLayerCountBits, layers)) return std::string("the code ends inside its board");
        if (layers > static_cast<unsigned>(kBottleCapacity))
            return "bottle " + std::to_string(b) + " has " + std::to_string(layers) +
                   " layers: expected 0 to " + std::to_string(kBottleCapacity);
        for (unsigned k = 0; k < layers; ++k) {
            unsigned index = 0;
            if (!r.Get(kColourBits, index)) return std::string("the code ends inside its board");
            // Four bits cannot exceed 15, so the index needs no range check while the palette has
            // 16 entries.
            bottle.bottleColors[k] = palette[index];
        }
        bottle.numberOfColorsInBottle = static_cast<int>(layers);
        bottle.Bottlename = layers == 0 ? "Empty" : "bottle_" + std::to_string(b);
        p.level.numberOfBottlesOnlevel.push_back(std::move(bottle));
    }
    if (!r.OnlyPaddingLeft()) return std::string("the code holds more than its board");
    return p;
}

}  // namespace decant::common
