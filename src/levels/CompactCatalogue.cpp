/*
 * Writes levels as lines of text and reads them back. The writer collects the palette first, in
 * order of first appearance, since each bottle stores its colours as positions in it; the reader
 * likewise needs the palette line before any level. Both sides share kDigits and UsualName, so
 * what the writer leaves out the reader can restore. The writer reports a fault through `why`, the
 * reader as a LoadError carrying the current line.
 */
#include "levels/CompactCatalogue.h"

#include <algorithm>
#include <charconv>

#include "levels/DataLoader.h"

namespace decant::levels {

namespace {

using common::Bottle;
using common::Color;
using common::kBottleCapacity;
using common::Level;

// A character's position is its value, so 'a' is 10 and 'z' is 35. The length also sets the
// largest palette.
constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kColoursLabel = "colours";

// Slots count from 0, so a third bottle with layers is "bottle_2". Changing this rule would rename
// bottles in texts already written, because their usual names are not stored.
std::string UsualName(const Bottle& b, std::size_t slot) {
    return b.numberOfColorsInBottle == 0 ? "Empty" : "bottle_" + std::to_string(slot);
}

// A name fits where it stands: printable ASCII without the separators of its line.
bool Fits(std::string_view name, bool spaces) {
    // Only a level name may hold spaces, as it runs to the end of its line; in a bottle name a
    // space would end the list of bottles early.
    return std::all_of(name.begin(), name.end(), [spaces](char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f && c != ';' && c != '=' && (spaces || c != ' ');
    });
}

// Keeps empty parts: "a;;b" gives three, and an empty text gives one empty part, so the first
// element is there for every input. The parts are views into `text`.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(by, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool IsCompactCatalogue(std::string_view text) {
    return text.substr(0, kCompactCatalogueHeader.size()) == kCompactCatalogueHeader;
}

std::optional<std::string> WriteCompactCatalogue(const std::vector<Level>& levels, std::string* why) {
    auto fail = [why](std::string message) -> std::optional<std::string> {
        if (why) *why = std::move(message);
        return std::nullopt;
    };
    std::vector<std::string> palette;
    // Colours count as the same when their hex texts match. Those in slots above the layer count
    // are collected too, since all four are written for each bottle.
    for (const Level& level : levels)
        for (const Bottle& b : level.numberOfBottlesOnlevel)
            for (const Color& c : b.bottleColors)
                if (std::find(palette.begin(), palette.end(), c.ToHex()) == palette.end())
                    palette.push_back(c.ToHex());
    // Past this check each index is below 36 and has a digit.
    if (palette.size() > kDigits.size())
        return fail("the catalogue has " + std::to_string(palette.size()) +
                    " colours; the compact form holds " + std::to_string(kDigits.size()));
    std::string out(kCompactCatalogueHeader);
    out += kColoursLabel;
    for (const std::string& hex : palette)
        out += ' ' + hex;
    out += '\n';
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const Level& level = levels[n];
        if (!Fits(level.level_name, true))
            return fail("level " + std::to_string(n + 1) + ": its name does not fit on a line");
        out += std::to_string(level.Numberofbottles_FilledToWin) + ' ';
        for (std::size_t i = 0; i < level.numberOfBottlesOnlevel.size(); ++i) {
            const Bottle& b = level.numberOfBottlesOnlevel[i];
            if (i) out += ';';
            // Four layers with palette colours 0, 0, 1, 1 come out as "40011".
            out += static_cast<char>('0' + b.numberOfColorsInBottle);
            for (const Color& c : b.bottleColors) {
                auto index = std::find(palette.begin(), palette.end(), c.ToHex()) - palette.begin();
                out += kDigits[static_cast<std::size_t>(index)];
            }
            // Only an unusual name is written. An empty one cannot be, because the reader wants at
            // least one character after "=".
            if (b.Bottlename != UsualName(b, i)) {
                if (b.Bottlename.empty() || !Fits(b.Bottlename, false))
                    return fail("level " + std::to_string(n + 1) + ", bottle " + std::to_string(i) +
                                ": its name does not fit in the compact form");
                out += '=' + b.Bottlename;
            }
        }
        out += ' ' + level.level_name + '\n';
    }
    return out;
}

std::variant<std::vector<Level>, LoadError> ReadCompactCatalogue(std::string_view text,
                                                                 std::string_view fileName) {
    std::size_t lineNumber = 1;
    // Captures by reference, so each message carries the value lineNumber has when the fault is
    // found. It must be kept up to date as reading goes on.
    auto fail = [&](std::string message) {
        return LoadError{std::string(fileName), "/line/" + std::to_string(lineNumber), std::move(message)};
    };
    if (!IsCompactCatalogue(text)) return fail("expected the line \"decant-levels 1\"");
    text.remove_prefix(kCompactCatalogueHeader.size());
    // A text cut in the middle of a line is caught here, where its shortened last name could
    // otherwise pass as a whole one.
    if (text.empty() || text.back() != '\n') {
        lineNumber = 2;
        return fail("expected the text to end with a line break (a cut file)");
    }
    // Without this, Split would yield an empty last line, which would be refused as a level.
    text.remove_suffix(1);
    std::vector<std::string_view> lines = Split(text, '\n');

    lineNumber = 2;
    std::vector<Color> palette;
    std::vector<std::string_view> words = Split(lines[0], ' ');
    if (words[0] != kColoursLabel) return fail("expected the palette line \"colours RRGGBBAA ...\"");
    // The first word is the label, so it does not count as a colour.
    if (words.size() - 1 > kDigits.size()) return fail("expected at most 36 colours");
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::optional<Color> c = Color::FromHex(words[i]);
        if (!c)
            return fail("expected a colour \"RRGGBBAA\" (eight hex digits), found \"" +
                        std::string(words[i]) + "\"");
        palette.push_back(*c);
    }

    std::vector<Level> levels;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        lineNumber = n + 2;
        std::string_view line = lines[n];
        std::size_t first = line.find(' ');
        // The bottles hold no space, so in "1 40011;00000 Level 1" the second space starts the
        // name and later ones belong to it. If the first is missing, second is npos as well and
        // one check covers both.
        std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second == std::string_view::npos) return fail("expected \"<filled to win> <bottles> <name>\"");
        Level level;
        std::string_view filled = line.substr(0, first);
        auto [end, ec] =
            std::from_chars(filled.data(), filled.data() + filled.size(), level.Numberofbottles_FilledToWin);
        // from_chars stops at the first character that is not part of the number, so the end is
        // compared too: "12x" is refused.
        if (ec != std::errc() || end != filled.data() + filled.size() || filled.empty())
            return fail("expected the number of bottles to fill, found \"" + std::string(filled) + "\"");
        level.level_name = std::string(line.substr(second + 1));
        std::vector<std::string_view> bottles = Split(line.substr(first + 1, second - first - 1), ';');
        if (bottles.size() < 2) return fail("expected at least 2 bottles");
        if (bottles.size() > 255) return fail("expected at most 255 bottles");
        for (std::size_t i = 0; i < bottles.size(); ++i) {
            std::string_view token = bottles[i];
            const std::string where = "bottle " + std::to_string(i) + ": ";
            // The length is tested first, which keeps token[0] and the four colour digits read
            // below inside the token.
            if (token.size() < 1 + kBottleCapacity || token[0] < '0' || token[0] > '0' + kBottleCapacity)
                return fail(where + "expected a layer count (0-4) and four colours, found \"" +
                            std::string(token) + "\"");
            Bottle b;
            b.numberOfColorsInBottle = token[0] - '0';
            for (std::size_t k = 0; k < kBottleCapacity; ++k) {
                std::size_t index = kDigits.find(token[1 + k]);
                // A valid digit can still lie past this palette: with 12 colours the last one
                // accepted is 'b'.
                if (index == std::string_view::npos || index >= palette.size())
                    return fail(where + "expected a colour of the palette, found '" +
                                std::string(1, token[1 + k]) + "'");
                b.bottleColors[k] = palette[index];
            }
            std::string_view rest = token.substr(1 + kBottleCapacity);
            if (rest.empty()) {
                // The layer count must already be set, as the usual name depends on it.
                b.Bottlename = UsualName(b, i);
            } else if (rest[0] == '=' && rest.size() > 1) {
                b.Bottlename = std::string(rest.substr(1));
            } else {
                return fail(where + "expected nothing or \"=name\" after its colours, found \"" +
                            std::string(rest) + "\"");
            }
            level.numberOfBottlesOnlevel.push_back(std::move(b));
        }
        const int count = static_cast<int>(level.numberOfBottlesOnlevel.size());
        // The upper limit is the number of bottles on this line, so the check has to follow the
        // loop.
        if (level.Numberofbottles_FilledToWin < 1 || level.Numberofbottles_FilledToWin > count)
            return fail("expected 1 to " + std::to_string(count) + " bottles to fill, found " +
                        std::to_string(level.Numberofbottles_FilledToWin));
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace decant::levels
