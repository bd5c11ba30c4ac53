// docs/levels.schema.json describes the catalogue the loader reads: the shipped file passes it, and files
// the loader refuses for their shape fail it at the same place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "levels/DataLoader.h"

namespace decant::levels {
namespace {

using nlohmann::json;

// A file that cannot be opened leaves the text empty, and json::parse throws on empty input, so
// the calling test fails there instead of going on with an empty document.
json ReadJson(const std::string& file) {
    std::ifstream f(file);
    std::stringstream text;
    text << f.rdbuf();
    return json::parse(text.str());
}

// The subset of JSON Schema the file uses: type, properties, required, additionalProperties (false), items,
// minItems, maxItems, minimum, maximum, pattern and local "$ref"s. Answers the first fault as
// "pointer: what", or an empty text.
class SchemaCheck {
  public:
    explicit SchemaCheck(json root) : root_(std::move(root)) {}

    // Faults are JSON pointers into the checked value, built up as the walk goes down; the root's
    // own pointer is the empty text, so a fault there starts with the colon.
    std::string Check(const json& value) { return Check(root_, value, ""); }

  private:
    std::string Check(const json& schema, const json& v, const std::string& at) {
        // A reference moves within the schema and not within the value, so the pointer stays as it
        // is. Dropping the "#" turns "#/$defs/x" into the JSON pointer "/$defs/x". Keywords beside
        // a "$ref" are not looked at, because the target's answer is returned at once.
        if (auto ref = schema.find("$ref"); ref != schema.end()) {
            const std::string pointer = ref->get<std::string>();
            EXPECT_EQ(pointer.rfind("#/", 0), 0u) << pointer;
            return Check(root_.at(json::json_pointer(pointer.substr(1))), v, at);
        }
        // The type is judged first, so a wrong kind of value is reported as such before its
        // members or range. The library keeps 2.5 and also 2.0 as floating point, so neither
        // counts as an integer here.
        if (auto type = schema.find("type"); type != schema.end()) {
            const std::string t = type->get<std::string>();
            const bool ok = (t == "object" && v.is_object()) || (t == "array" && v.is_array()) ||
                            (t == "string" && v.is_string()) || (t == "integer" && v.is_number_integer()) ||
                            (t == "number" && v.is_number()) || (t == "boolean" && v.is_boolean());
            if (!ok) return at + ": expected " + t;
        }
        // An unknown keyword fails the test instead of being passed over, so a rule added to the
        // schema cannot go unchecked where a value reaches it. A new keyword needs both an entry
        // here and code below.
        for (const auto& [key, rule] : schema.items()) {
            const std::string known[] = {"$schema", "title",      "description", "$defs",
                                         "type",    "properties", "required",    "additionalProperties",
                                         "items",   "minItems",   "maxItems",    "minimum",
                                         "maximum", "pattern"};
            EXPECT_NE(std::find(std::begin(known), std::end(known), key), std::end(known))
                << "the check does not know the keyword " << key;
        }
        // A missing member has no pointer of its own, so the fault is placed at the object that
        // lacks it: without its win count, level 1 answers "/game_levels/0".
        if (v.is_object()) {
            for (const auto& name : schema.value("required", json::array()))
                if (!v.contains(name.get<std::string>())) return at + ": expected " + name.get<std::string>();
            const json properties = schema.value("properties", json::object());
            for (const auto& [key, member] : v.items()) {
                if (properties.contains(key)) {
                    if (auto fault = Check(properties[key], member, at + "/" + key); !fault.empty())
                        return fault;
                } else if (schema.value("additionalProperties", true) == false) {
                    return at + "/" + key + ": not allowed";
                }
            }
        }
        if (v.is_array()) {
            if (v.size() < schema.value("minItems", 0u)) return at + ": too few items";
            // Without a "maxItems" the limit is the largest size there is, so the comparison
            // cannot hold.
            if (v.size() > schema.value("maxItems", SIZE_MAX)) return at + ": too many items";
            if (auto items = schema.find("items"); items != schema.end())
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (auto fault = Check(*items, v[i], at + "/" + std::to_string(i)); !fault.empty())
                        return fault;
        }
        if (v.is_number()) {
            if (schema.contains("minimum") && v.get<double>() < schema["minimum"].get<double>())
                return at + ": too small";
            if (schema.contains("maximum") && v.get<double>() > schema["maximum"].get<double>())
                return at + ": too large";
        }
        if (v.is_string() && schema.contains("pattern")) {
            // One pattern serves every colour of the file: compile it once.
            const std::string pattern = schema["pattern"].get<std::string>();
            auto it = patterns_.find(pattern);
            if (it == patterns_.end()) it = patterns_.emplace(pattern, std::regex(pattern)).first;
            // The search accepts a match anywhere in the text, so a pattern limits the whole
            // string just when it is anchored with ^ and $.
            if (!std::regex_search(v.get<std::string>(), it->second))
                return at + ": does not match " + pattern;
        }
        return "";
    }

    json root_;
    std::map<std::string, std::regex> patterns_;
};

const std::string kSource = DECANT_SOURCE_DIR;

TEST(LevelSchema, TheShippedCataloguePasses) {
    SchemaCheck schema(ReadJson(kSource + "/docs/levels.schema.json"));
    EXPECT_EQ(schema.Check(ReadJson(kSource + "/data/levels.json")), "");
}

TEST(LevelSchema, ShapesTheLoaderRefusesFailItAtTheSamePath) {
    SchemaCheck schema(ReadJson(kSource + "/docs/levels.schema.json"));
    json base = ReadJson(kSource + "/data/levels.json");
    // Two levels are enough for the pointers below and keep the repeated checks short. The cut
    // catalogue must pass first, so that a later fault can come just from the one edit.
    base["game_levels"] = json::array({base["game_levels"][0], base["game_levels"][1]});
    ASSERT_EQ(schema.Check(base), "");
    struct Case {
        const char* pointer;
        const char* value;  // null: the member removed
        const char* path;   // where both the schema and the loader put the fault
    };
    const Case cases[] = {
        {"/game_levels/1/numberOfBottlesOnlevel/0/bottleColors/2", R"("12345")",
         "/game_levels/1/numberOfBottlesOnlevel/0/bottleColors/2"},
        {"/game_levels/1/numberOfBottlesOnlevel/0/bottleColors", R"(["E53935FF"])",
         "/game_levels/1/numberOfBottlesOnlevel/0/bottleColors"},
        {"/game_levels/0/numberOfBottlesOnlevel/1/numberOfColorsInBottle", "5",
         "/game_levels/0/numberOfBottlesOnlevel/1/numberOfColorsInBottle"},
        {"/game_levels/0/numberOfBottlesOnlevel/1/numberOfColorsInBottle", "2.5",
         "/game_levels/0/numberOfBottlesOnlevel/1/numberOfColorsInBottle"},
        {"/game_levels/0/Numberofbottles_FilledToWin", nullptr, "/game_levels/0"},
        {"/game_levels/1/numberOfBottlesOnlevel", "[]", "/game_levels/1/numberOfBottlesOnlevel"},
        {"/game_levels/0/solution/0", "[1]", "/game_levels/0/solution/0"},
        {"/game_levels", "[]", "/game_levels"},
    };
    for (const Case& c : cases) {
        json doc = base;
        const json::json_pointer at(c.pointer);
        if (c.value) {
            doc[at] = json::parse(c.value);
        } else {
            // Removal goes through the parent: for "/game_levels/0/Numberofbottles_FilledToWin"
            // the object at "/game_levels/0" drops that key.
            doc[at.parent_pointer()].erase(at.back());
        }
        const std::string fault = schema.Check(doc);
        // The schema's pointer ends at the first colon and must equal the expected path. The
        // loader's path need only begin with it, so it may point deeper or say more.
        EXPECT_EQ(fault.substr(0, fault.find(':')), c.path) << fault;
        const auto loaded = ParseLevelCatalogue(doc.dump(), "levels.json", false);
        ASSERT_TRUE(std::holds_alternative<LoadError>(loaded)) << c.pointer;
        EXPECT_EQ(std::get<LoadError>(loaded).path.rfind(c.path, 0), 0u) << std::get<LoadError>(loaded).path;
    }
}

}  // namespace
}  // namespace decant::levels
