/*
 * Checks the quick level reader against the full one: the quick reader may decline a text, but
 * when it takes one, both must yield the same catalogue. Each is wrapped to return a plain string,
 * so one comparison covers levels, errors and refusals alike. The shipped catalogue is tried
 * first, then single edits of one tiny document, then random damage to the opening levels of the
 * shipped text.
 */
#include "levels/CatalogueReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "levels/DataLoader.h"

namespace decant::levels {

using common::Bottle;
using common::GameLevelSettings;
namespace {

std::string ShippedCatalogue() {
    // Binary mode stops line-break translation, which would spoil the byte-for-byte comparison
    // with the writer's output. A file that cannot be opened gives an empty string here, not an
    // exception.
    std::ifstream in(std::filesystem::path(DECANT_SOURCE_DIR) / "data" / "levels.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the full reader alone makes of a text: the catalogue written back, or its error.
std::string Full(std::string_view text) {
    auto r = ParseLevelCatalogue(text, kLevelsFile, false);
    if (auto* e = std::get_if<LoadError>(&r)) return "error: " + e->ToString();
    return WriteLevelCatalogue(std::get<GameLevelSettings>(r).game_levels);
}

// The fixed sentence stands for an empty result. The tests below compare against its exact words,
// so change it in all places together.
std::string Quick(std::string_view text) {
    auto levels = ReadLevelCatalogueQuickly(text);
    return levels ? WriteLevelCatalogue(*levels) : "left to the full reader";
}

TEST(CatalogueReader, ReadsTheShippedCatalogueAsTheFullReaderDoes) {
    const std::string text = ShippedCatalogue();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Quick(text), Full(text));
    EXPECT_EQ(Quick(text), text) << "the writer's own bytes come back";
}

// Two bottles, one to fill, one move from 0 to 1. The second bottle has no name, so the accepted
// case also covers a left-out Bottlename. The edits below search for pieces of this text, spacing
// included.
const char* const kOne =
    R"({"game_levels": [{"level_name": "a", "Numberofbottles_FilledToWin": 1, "numberOfBottlesOnlevel": [)"
    R"({"Bottlename": "b0", "bottleColors": ["FF0000FF", "FF0000FF", "FF0000FF", "FF0000FF"], )"
    R"("numberOfColorsInBottle": 3}, {"bottleColors": ["000000FF", "000000FF", "000000FF", "000000FF"], )"
    R"("numberOfColorsInBottle": 0}], "solution": [[0, 1]], "difficulty": {"statesExplored": 2, )"
    R"("solutionLength": 1}}]})";

TEST(CatalogueReader, AcceptsOnlyWhatTheFullReaderReadsTheSame) {
    struct Case {
        const char* name;
        std::string text;
        bool quick;  // the quick reader takes it
    };
    // Replaces the first occurrence only. A piece that is not in kOne makes find return npos and
    // replace throw std::out_of_range, so a stale case fails loudly instead of testing the
    // unedited text.
    auto with = [](std::string from, std::string to) {
        std::string s = kOne;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const Case cases[] = {
        {"members in any order, spacing of any kind", std::string(kOne), true},
        {"an unknown member", with(R"("level_name")", R"("extra": 1, "level_name")"), false},
        {"an escape in a name", with(R"("b0")", R"("b\u0030")"), false},
        {"a name above ASCII", with(R"("b0")", "\"b\xC3\xA9\""), false},
        {"a fraction", with(R"(FilledToWin": 1)", R"(FilledToWin": 1.0)"), false},
        {"a repeated member", with(R"("level_name": "a")", R"("level_name": "a", "level_name": "b")"), false},
        {"layers out of range", with(R"(Bottle": 3)", R"(Bottle": 5)"), false},
        {"three colours",
         with(R"("FF0000FF", "FF0000FF", "FF0000FF", "FF0000FF")", R"("FF0000FF", "FF0000FF", "FF0000FF")"),
         false},
        {"a bad colour",
         with(R"("FF0000FF", "FF0000FF", "FF0000FF", "FF0000FF")",
              R"("FF0000FF", "FF0000FF", "FF0000FF", "FF00GGFF")"),
         false},
        {"a move to no bottle", with("[[0, 1]]", "[[0, 2]]"), false},
        {"a move of three", with("[[0, 1]]", "[[0, 1, 1]]"), false},
        {"a fill target above the bottles", with(R"(FilledToWin": 1)", R"(FilledToWin": 3)"), false},
        {"a null solution", with("[[0, 1]]", "null"), false},
        {"text after the document", std::string(kOne) + " x", false},
        {"cut short", std::string(kOne).substr(0, 120), false},
        {"no levels", R"({"game_levels": []})", false},
        {"a number too long for 32 bits", with(R"("statesExplored": 2)", R"("statesExplored": 12345678901)"),
         false},
    };
    for (const Case& c : cases) {
        const std::string quick = Quick(c.text);
        if (c.quick) {
            EXPECT_EQ(quick, Full(c.text)) << c.name;
        } else {
            // Only the refusal is checked: the quick reader may leave a text to the full reader
            // whether or not that one accepts it.
            EXPECT_EQ(quick, "left to the full reader") << c.name;
        }
    }
}

// Damage anywhere in a real catalogue: whatever the quick reader takes, the full reader reads the same.
TEST(CatalogueReader, NeverDisagreesWithTheFullReaderOnDamagedText) {
    const std::string shipped = ShippedCatalogue();
    // Cuts before the first level end at or after byte 4000 and closes the level, the list and the
    // document by hand, which keeps 600 rounds of double parsing short. The assertion below proves
    // that the cut text is still valid.
    const std::string text = shipped.substr(0, shipped.find("\n    },\n", 4000)) + "\n    }\n  ]\n}\n";
    ASSERT_EQ(Quick(text), Full(text));
    // The fixed seed and plain remainders give the same damage on every run, so a reported round
    // can be repeated.
    std::mt19937 rng(11);
    int taken = 0;
    const std::string alphabet = "{}[],:\"0123456789-.eE \nabAF\\";
    for (int round = 0; round < 600; ++round) {
        std::string damaged = text;
        const std::size_t at = rng() % damaged.size();
        switch (rng() % 3) {
            case 0:
                damaged[at] = alphabet[rng() % alphabet.size()];
                break;
            case 1:
                damaged.erase(at, 1 + rng() % 3);
                break;
            default:
                damaged.insert(at, 1, alphabet[rng() % alphabet.size()]);
        }
        const std::string quick = Quick(damaged);
        if (quick != "left to the full reader") {
            // An error from the full reader starts with "error: " and can never equal a written
            // catalogue, so this also catches a text that only the quick reader accepts.
            ASSERT_EQ(quick, Full(damaged)) << "round " << round;
            ++taken;
        }
    }
    // Without this the loop would pass even if the quick reader refused every damaged text and
    // nothing had been compared.
    EXPECT_GT(taken, 20) << "harmless damage (spacing, digits, names) is read quickly";
}

}  // namespace
}  // namespace decant::levels
