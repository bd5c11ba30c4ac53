// Puzzle codes: every shipped board comes back exactly from its code, within the length a person can type,
// and a code that fails a check says which one.

#include <gtest/gtest.h>

#include "../support/ShippedData.h"
#include "common/PuzzleCode.h"
#include "levels/PuzzleCheck.h"

namespace decant::levels {
namespace {

// Checks that boards survive the trip to a typed code and back, and that bad codes are refused
// with the right message. The round-trip tests encode real or built boards, decode the text and
// hand both boards to ExpectSameBoard. The refusal tests go through CheckPuzzleCode instead, using
// either a damaged good code or one assembled from raw bits. Bits, Bottle and Join lay out the
// body, and Forged adds the version and a matching checksum, so these helpers must keep to the
// layout and checksum the decoder reads.
void ExpectSameBoard(const common::Level& a, const common::Level& b) {
    ASSERT_EQ(a.numberOfBottlesOnlevel.size(), b.numberOfBottlesOnlevel.size());
    EXPECT_EQ(a.Numberofbottles_FilledToWin, b.Numberofbottles_FilledToWin);
    for (std::size_t i = 0; i < a.numberOfBottlesOnlevel.size(); ++i) {
        const common::Bottle& x = a.numberOfBottlesOnlevel[i];
        const common::Bottle& y = b.numberOfBottlesOnlevel[i];
        ASSERT_EQ(x.numberOfColorsInBottle, y.numberOfColorsInBottle) << "bottle " << i;
        // Slots above the layer count are not compared, so leftover colours there cannot fail the
        // test.
        for (int k = 0; k < x.numberOfColorsInBottle; ++k) {
            const auto& cx = x.bottleColors[static_cast<std::size_t>(k)];
            const auto& cy = y.bottleColors[static_cast<std::size_t>(k)];
            EXPECT_TRUE(cx.r == cy.r && cx.g == cy.g && cx.b == cy.b && cx.a == cy.a)
                << "bottle " << i << " layer " << k;
        }
    }
}

TEST(PuzzleCode, EveryShippedLevelComesBackExactlyWithinSeventyTwoCharacters) {
    const auto& levels = testsupport::ShippedData().levels.game_levels;
    ASSERT_FALSE(levels.empty());
    std::size_t longest = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        // Level numbers start at 1 while the list starts at 0, hence the + 1.
        const bool hidden = common::IsHiddenLevelNumber(static_cast<int>(n) + 1);
        auto code = common::EncodePuzzle(levels[n], hidden);
        // Index 0 holds the code and index 1 the error text. The streamed std::get<1> runs only
        // when the assertion fails; on success it would throw.
        ASSERT_EQ(code.index(), 0u) << "level " << n + 1 << ": " << std::get<1>(code);
        const std::string& text = std::get<0>(code);
        longest = std::max(longest, text.size());
        auto back = common::DecodePuzzle(text);
        ASSERT_EQ(back.index(), 0u) << "level " << n + 1 << ": " << std::get<1>(back);
        EXPECT_EQ(std::get<0>(back).hidden, hidden);
        ExpectSameBoard(levels[n], std::get<0>(back).level);
    }
    EXPECT_LE(longest, 72u);
}

TEST(PuzzleCode, TheFullestBoardOfTheLargestLayoutFitsInSeventyTwoCharacters) {
    common::Level full("full", 16, {});
    for (int b = 0; b < common::kPuzzleCodeMaxBottles; ++b) {
        common::Bottle bottle;
        // The modulo keeps the palette index within 0..15, so bottle 16 takes colour 0 again.
        bottle.bottleColors.fill(common::PuzzleCodePalette()[static_cast<std::size_t>(b % 16)]);
        full.numberOfBottlesOnlevel.push_back(bottle);
    }
    const std::string code = common::PuzzleCodeOf(full, true);
    ASSERT_FALSE(code.empty());
    // In the layout Forged uses, 17 bottles of four layers take 5 + 5 + 1 + 17 * 19 = 334 bits,
    // which is 67 symbols, or 70 with the version and two checksum symbols.
    EXPECT_LE(code.size(), 72u);
    full.numberOfBottlesOnlevel.push_back(full.numberOfBottlesOnlevel[0]);
    EXPECT_EQ(common::EncodePuzzle(full, false).index(), 1u) << "18 bottles have no code";
}

TEST(PuzzleCode, CaseHyphensAndLookAlikeLettersAreRead) {
    const common::Level& level = testsupport::ShippedData().levels.game_levels.at(4);
    std::string code = common::PuzzleCodeOf(level, false);
    ASSERT_FALSE(code.empty());
    std::string typed;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Turns 10AB2 into loab-2: digits become the letters they resemble, the rest goes to lower
        // case, and a hyphen follows each fourth character.
        char c = code[i] == '0' ? 'o' : code[i] == '1' ? 'l' : static_cast<char>(std::tolower(code[i]));
        typed += c;
        if (i % 4 == 3) typed += '-';
    }
    auto back = common::DecodePuzzle(typed);
    ASSERT_EQ(back.index(), 0u) << std::get<1>(back);
    ExpectSameBoard(level, std::get<0>(back).level);
}

std::string Replaced(std::string s, std::size_t at, char c) {
    s[at] = c;
    return s;
}

// A code built bit by bit with a correct checksum, to reach the checks past it.
std::string Forged(const std::vector<int>& bodyBits) {
    std::vector<int> symbols{common::kPuzzleCodeVersion};
    // Packs five bits per symbol, high bit first, and fills a short last group with zeros: bits 1,
    // 1 become 11000, symbol 24, written R.
    for (std::size_t i = 0; i < bodyBits.size(); i += 5) {
        int v = 0;
        for (std::size_t k = i; k < i + 5; ++k)
            v = (v << 1) | (k < bodyBits.size() ? bodyBits[k] : 0);
        symbols.push_back(v);
    }
    std::uint32_t crc = 0;
    for (int s : symbols)
        for (int bit = 4; bit >= 0; --bit) {
            // The top bit must be read before the shift, because the 10-bit mask drops it.
            const std::uint32_t top = (crc >> 9) & 1u;
            crc = (crc << 1) & 0x3FFu;
            if (top ^ ((static_cast<std::uint32_t>(s) >> bit) & 1u)) crc ^= 0x233u;
        }
    // Both halves are taken after the loop, so the checksum does not cover itself. For the lone
    // symbol 1 the remainder is 0x233, giving 17 and 19, written HK.
    symbols.push_back(static_cast<int>(crc >> 5));
    symbols.push_back(static_cast<int>(crc & 31));
    std::string out;
    // The alphabet leaves out I, L, O and U; its 32 characters match the range of a five-bit
    // symbol.
    for (int s : symbols)
        out += "0123456789ABCDEFGHJKMNPQRSTVWXYZ"[s];
    return out;
}

// Most significant bit first, so Bits(6, 3) gives 1, 1, 0. Bits of the value above count are
// dropped.
std::vector<int> Bits(unsigned value, int count) {
    std::vector<int> out;
    for (int b = count - 1; b >= 0; --b)
        out.push_back(static_cast<int>((value >> b) & 1u));
    return out;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Two bottles of one colour split two and two, and an empty one: winnable.
std::vector<int> Bottle(unsigned layers, unsigned colour) {
    // Three bits can say up to 7 layers, which lets a case claim 6. Each layer then adds a
    // four-bit colour, so Bottle(2, 5) is 010 0101 0101.
    std::vector<int> out = Bits(layers, 3);
    for (unsigned k = 0; k < layers; ++k) {
        auto c = Bits(colour, 4);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

TEST(PuzzleCode, BadCodesSayWhichCheckFailed) {
    const std::string good = common::PuzzleCodeOf(testsupport::ShippedData().levels.game_levels.at(9), false);
    ASSERT_FALSE(good.empty());
    ASSERT_EQ(CheckPuzzleCode(good).index(), 0u) << std::get<1>(CheckPuzzleCode(good));
    // Choosing B when the middle character is already A guarantees a real change.
    const std::string mistyped = Replaced(good, good.size() / 2, good[good.size() / 2] == 'A' ? 'B' : 'A');
    const std::string swapped = [&] {
        std::string s = good;
        // Starting at 3 leaves the version and the first two body symbols in place. An unequal
        // pair is needed, since swapping equal neighbours would leave the code valid.
        for (std::size_t i = 3; i + 1 < s.size(); ++i)
            if (s[i] != s[i + 1]) {
                std::swap(s[i], s[i + 1]);
                break;
            }
        return s;
    }();
    // Each reason is a fragment of the expected message. The forged bodies start with the bottle
    // count, a second five-bit number and the hidden bit.
    const struct {
        std::string code;
        std::string reason;
    } cases[] = {
        {"", "the code is empty"},
        {"1U3", "'U' is not a character"},
        {"1ab*", "'*' is not a character"},
        {Replaced(good, 0, '7'), "unknown version 7"},
        {"1A", "too short"},
        {mistyped, "checksum does not match"},
        {swapped, "checksum does not match"},
        {good.substr(0, good.size() - 1), "checksum does not match"},
        {Forged(Join({Bits(0, 5), Bits(0, 5), Bits(0, 1)})), "the board has 0 bottles"},
        {Forged(Join({Bits(20, 5), Bits(1, 5), Bits(0, 1)})), "the board has 20 bottles"},
        {Forged(Join({Bits(3, 5), Bits(1, 5), Bits(0, 1), Bottle(4, 0)})), "ends inside its board"},
        {Forged(Join({Bits(1, 5), Bits(0, 5), Bits(0, 1), Bits(6, 3)})), "bottle 0 has 6 layers"},
        {Forged(Join({Bits(2, 5), Bits(1, 5), Bits(0, 1), Bottle(4, 3), Bottle(0, 0), Bits(31, 5)})),
         "more than its board"},
        // Three of one colour: the loader's rules refuse it.
        {Forged(Join({Bits(2, 5), Bits(1, 5), Bits(0, 1), Bottle(3, 2), Bottle(0, 0)})), "level rules"},
        // Two colours crossed in two full bottles with no room: no pour is possible.
        {Forged(Join({Bits(2, 5), Bits(2, 5), Bits(0, 1), Bits(4, 3), Bits(0, 4), Bits(1, 4), Bits(0, 4),
                      Bits(1, 4), Bits(4, 3), Bits(1, 4), Bits(0, 4), Bits(1, 4), Bits(0, 4)})),
         "cannot be won"},
    };
    for (const auto& c : cases) {
        auto r = CheckPuzzleCode(c.code);
        ASSERT_EQ(r.index(), 1u) << "'" << c.code << "' was accepted";
        const std::string& why = std::get<1>(r);
        EXPECT_NE(why.find(c.reason), std::string::npos) << "'" << c.code << "': " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
}

TEST(PuzzleCode, AForgedWinnableBoardPassesEveryCheck) {
    // Pouring one pair of layers onto the other fills a bottle, so the board can be won. The body
    // has 36 bits, so this also covers a last symbol with four padding zeros.
    auto r = CheckPuzzleCode(
        Forged(Join({Bits(3, 5), Bits(1, 5), Bits(1, 1), Bottle(2, 5), Bottle(2, 5), Bottle(0, 0)})));
    ASSERT_EQ(r.index(), 0u) << std::get<1>(r);
    EXPECT_TRUE(std::get<0>(r).hidden);
    EXPECT_EQ(std::get<0>(r).level.numberOfBottlesOnlevel.size(), 3u);
}

}  // namespace
}  // namespace decant::levels
