/*
 * Turns the game's JSON texts into typed levels, settings and layouts, or into a LoadError naming
 * the file, the JSON path and what was expected. Each Parse function hands its text to ParseWith,
 * which runs a Read function over a Reader; the Reader keeps the first failure and makes later
 * reads stop. Those steps check one document on its own. CheckConsistency then compares the
 * documents with each other, so it needs all four parts of GameData filled, and LoadGameData calls
 * it last. WriteLevelCatalogue goes the other way and must keep to the shape ReadLevel accepts.
 */
#include "levels/DataLoader.h"

#include "levels/CompactCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "levels/CatalogueReader.h"
#include "levels/CompactCatalogue.h"
#include "levels/ExactSolver.h"
#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/Json.h"

namespace decant::levels {

using common::BoardOf;
using common::BonusTypeFromName;
using common::Bottle;
using common::BottleStyle;
using common::Difficulty;
using common::GameLevelSettings;
using common::GeneralGameSettings;
using common::kBottleCapacity;
using common::LayoutSet;
using common::Level;
using common::LiquidKey;
using common::LiquidLayers;
using common::Move;
using common::NumberBonus;
using common::TubeBack;
using common::TutorialsLevel;
using engine::AnimationCurve;
using engine::Color;

namespace {

using nlohmann::json;

using store::JsonPointer;

// A short description of a JSON value for messages.
std::string Found(const json* v) {
    if (v == nullptr) return "nothing";
    switch (v->type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array of " + std::to_string(v->size());
        case json::value_t::string: {
            std::string s = v->get<std::string>();
            // Long texts are cut to their first 40 bytes so that one bad value cannot flood a
            // message.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "the text \"" + s + "\"";
        }
        case json::value_t::boolean:
            return v->get<bool>() ? "true" : "false";
        default:
            // Numbers end up here and are printed as JSON, so a message can read "found 2.5".
            return v->dump();
    }
}

// The stream's default format keeps six significant digits, so a float 0.1 widened to double
// prints as 0.1 and not as 0.10000000149011612. Messages stay close to what the data file says.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Walks a document with the JSON path at hand; the first failure is kept and every later call answers false.
class Reader {
  public:
    // The name is copied into a string, so the view passed in need not outlive the Reader.
    explicit Reader(std::string_view file) : file_(file) {}

    // Ask this before error(), which dereferences the optional and has nothing to return while no
    // failure is stored.
    bool failed() const { return error_.has_value(); }
    const LoadError& error() const { return *error_; }

    // Answers false in each case, so a reading step can report and leave with one return
    // statement. A second failure does not replace the first, since it is often just a result of
    // it. The empty path means the document root and is shown as "/".
    bool Fail(const std::string& path, std::string message) {
        if (!error_) error_ = LoadError{file_, path.empty() ? "/" : path, std::move(message)};
        return false;
    }

    // An empty result comes with a stored failure, so ParseWith needs no message of its own for
    // text that is not JSON.
    std::optional<json> Parse(std::string_view text) {
        std::string what;
        std::optional<json> parsed = store::ParseJson(text, &what);
        if (!parsed) {
            // Without the parser's "[json.exception...] " tag.
            if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
            Fail("", "expected a JSON document: " + what);
        }
        return parsed;
    }

    // Also the gate that stops work after a failure: Member asks it first, so the readers built on
    // Member do nothing once an error is stored, even when the value itself is fine.
    bool Object(const json& v, const std::string& path) {
        if (failed()) return false;
        if (!v.is_object()) return Fail(path, "expected an object, found " + Found(&v));
        return true;
    }

    // A member; a missing required one fails, a missing optional one answers null.
    const json* Member(const json& obj, const std::string& path, std::string_view key, bool required = true) {
        // Member lookup on a non-object is reported here, which is why callers can pass an array
        // element straight to Int or String without testing its type.
        if (!Object(obj, path)) return nullptr;
        auto it = obj.find(std::string(key));
        if (it == obj.end()) {
            if (required)
                Fail(JsonPointer(path, key),
                     "expected the member \"" + std::string(key) + "\", found nothing");
            // Null therefore means either an absent optional member or a failure. Callers that
            // accept optional members tell the two apart with failed().
            return nullptr;
        }
        // The pointer refers into the parsed document and is good only while that document lives
        // unchanged. A member holding JSON null counts as present, so an optional member set to
        // null still fails its type check.
        return &*it;
    }

    // A member of another type fails even when it is optional; only leaving it out is accepted. As
    // with Member, a null answer needs failed() to be understood.
    const json* Array(const json& obj, const std::string& path, std::string_view key, bool required = true) {
        const json* v = Member(obj, path, key, required);
        if (v == nullptr) return nullptr;
        if (!v->is_array()) {
            Fail(JsonPointer(path, key), "expected an array, found " + Found(v));
            return nullptr;
        }
        return v;
    }

    // A number written as 3.0 is refused, because the parser stores it as floating point and not
    // as an integer.
    bool IntValue(const json& v, const std::string& path, int& out) {
        if (failed()) return false;
        if (!v.is_number_integer()) return Fail(path, "expected a whole number, found " + Found(&v));
        // The value is fetched in 64 bits and narrowed only after the range test, so 2147483648
        // gives a message instead of turning into a negative int.
        const auto value = v.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return Fail(path, "expected a 32-bit whole number, found " + Found(&v));
        }
        out = static_cast<int>(value);
        return true;
    }

    bool Int(const json& obj, const std::string& path, std::string_view key, int& out, bool required = true) {
        const json* v = Member(obj, path, key, required);
        // With no member to read, out keeps the value it had, and the answer is true if the member
        // was optional. A required one has already stored a failure in Member, so the same
        // expression gives false. Float, String, Colour and Curve follow this pattern too.
        if (v == nullptr) return !failed();
        return IntValue(*v, JsonPointer(path, key), out);
    }

    // Both bounds are allowed values, and the member is required. On a range failure out already
    // holds the refused number, so callers must go by the answer and not by out.
    bool IntIn(const json& obj, const std::string& path, std::string_view key, int& out, int lo, int hi) {
        if (!Int(obj, path, key, out)) return false;
        if (out < lo || out > hi) {
            return Fail(JsonPointer(path, key), "expected a whole number from " + std::to_string(lo) +
                                                    " to " + std::to_string(hi) + ", found " +
                                                    std::to_string(out));
        }
        return true;
    }

    bool FloatValue(const json& v, const std::string& path, float& out) {
        if (failed()) return false;
        if (!v.is_number()) return Fail(path, "expected a number, found " + Found(&v));
        const double d = v.get<double>();
        // The limit of 1e30 lies well under the largest float, about 3.4e38, so the cast below
        // cannot produce an infinity. Whole numbers such as 2 are accepted as well, since
        // is_number covers them.
        if (!std::isfinite(d) || std::fabs(d) > 1e30) return Fail(path, "expected a finite number");
        out = static_cast<float>(d);
        return true;
    }

    bool Float(const json& obj, const std::string& path, std::string_view key, float& out,
               bool required = true) {
        const json* v = Member(obj, path, key, required);
        if (v == nullptr) return !failed();
        return FloatValue(*v, JsonPointer(path, key), out);
    }

    bool String(const json& obj, const std::string& path, std::string_view key, std::string& out,
                bool required = true) {
        const json* v = Member(obj, path, key, required);
        if (v == nullptr) return !failed();
        if (!v->is_string()) return Fail(JsonPointer(path, key), "expected a text, found " + Found(v));
        out = v->get<std::string>();
        return true;
    }

    bool ColourValue(const json& v, const std::string& path, Color& out) {
        if (failed()) return false;
        // The colour stays empty both for a value that is not a text and for a text FromHex turns
        // down, so one message serves both cases.
        std::optional<Color> c;
        if (v.is_string()) c = Color::FromHex(v.get<std::string>());
        if (!c) return Fail(path, "expected a colour \"RRGGBBAA\" (eight hex digits), found " + Found(&v));
        out = *c;
        return true;
    }

    bool Colour(const json& obj, const std::string& path, std::string_view key, Color& out,
                bool required = true) {
        const json* v = Member(obj, path, key, required);
        if (v == nullptr) return !failed();
        return ColourValue(*v, JsonPointer(path, key), out);
    }

    // An empty array passes here with an empty result; ReadSettings sets the minimum length for
    // its palettes. The path of a bad entry carries its index, for example /TopBaseColor/3.
    bool ColourList(const json& obj, const std::string& path, std::string_view key, std::vector<Color>& out) {
        const json* v = Array(obj, path, key);
        if (v == nullptr) return false;
        const std::string at = JsonPointer(path, key);
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            Color c;
            if (!ColourValue((*v)[i], JsonPointer(at, i), c)) return false;
            out.push_back(c);
        }
        return true;
    }

    // N is deduced from the destination array, so the declared size of the field decides how many
    // numbers the file must hold. Changing that size changes the data format.
    template <std::size_t N>
    bool FloatArray(const json& obj, const std::string& path, std::string_view key,
                    std::array<float, N>& out) {
        const json* v = Array(obj, path, key);
        if (v == nullptr) return false;
        const std::string at = JsonPointer(path, key);
        if (v->size() != N) return Fail(at, "expected " + std::to_string(N) + " numbers, found " + Found(v));
        for (std::size_t i = 0; i < N; ++i) {
            if (!FloatValue((*v)[i], JsonPointer(at, i), out[i])) return false;
        }
        return true;
    }

    // A curve: {"linear": [[time, value], ...]} with straight segments, or {"keys": [{"time", "value",
    // "inTangent", "outTangent"}, ...]}; times strictly ascending, at least one key.
    bool Curve(const json& obj, const std::string& path, std::string_view key, AnimationCurve& out,
               bool required = true) {
        const json* v = Member(obj, path, key, required);
        if (v == nullptr) return !failed();
        // All paths below start from the curve's own position, so an error deep in a key reads
        // like /curveWheel/keys/2/time.
        const std::string at = JsonPointer(path, key);
        if (!Object(*v, at)) return false;
        std::vector<engine::Keyframe> keys;
        // If a curve has both members, "linear" wins and "keys" is not looked at.
        const bool linear = v->contains("linear");
        if (!linear && !v->contains("keys")) {
            return Fail(
                at,
                "expected a curve {\"linear\": [[time, value], ...]} or {\"keys\": [{\"time\", \"value\", "
                "\"inTangent\", \"outTangent\"}, ...]}, found " +
                    Found(v));
        }
        const json* list = Array(*v, at, linear ? "linear" : "keys");
        if (list == nullptr) return false;
        const std::string listAt = JsonPointer(at, linear ? "linear" : "keys");
        // An empty list is refused here, before either curve constructor would get a list without
        // keys.
        if (list->empty()) return Fail(listAt, "expected at least one key, found none");
        std::vector<std::pair<float, float>> points;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& k = (*list)[i];
            const std::string kAt = JsonPointer(listAt, i);
            engine::Keyframe frame;
            // A linear point is a two-number array, while a full key is an object. The point case
            // tests its shape itself because indexing k[0] and k[1] relies on it; the key case
            // leaves that to Member.
            if (linear) {
                if (!k.is_array() || k.size() != 2) {
                    return Fail(kAt, "expected a point [time, value], found " + Found(&k));
                }
                if (!FloatValue(k[0], JsonPointer(kAt, 0), frame.time) ||
                    !FloatValue(k[1], JsonPointer(kAt, 1), frame.value)) {
                    return false;
                }
                points.emplace_back(frame.time, frame.value);
            } else {
                // Tangents may be left out, in which case the frame keeps the values a new
                // Keyframe starts with. Time and value are required.
                if (!Float(k, kAt, "time", frame.time) || !Float(k, kAt, "value", frame.value) ||
                    !Float(k, kAt, "inTangent", frame.inTangent, false) ||
                    !Float(k, kAt, "outTangent", frame.outTangent, false)) {
                    return false;
                }
                keys.push_back(frame);
            }
            // The current key was pushed just above, so entry i - 1 is the one before it. Only one
            // of the two lists is being filled, and the index must go to that one.
            const float prev = linear ? (i > 0 ? points[i - 1].first : 0) : (i > 0 ? keys[i - 1].time : 0);
            // Times are compared after rounding to float. 1000000.01 and 1000000.02 both become
            // 1000000 and are refused as equal, although they differ in the file.
            if (i > 0 && !(frame.time > prev)) {
                return Fail(kAt, "expected key times in strictly ascending order, found " +
                                     Number(frame.time) + " after " + Number(prev));
            }
        }
        // out is assigned only once the whole list has passed, so a failed read leaves the
        // caller's curve as it was.
        out = linear ? AnimationCurve::Linear(points) : AnimationCurve(std::move(keys));
        return true;
    }

  private:
    std::string file_;
    // Once set it is never cleared, which is what makes a failure final for the whole document.
    std::optional<LoadError> error_;
};

// [SECTION] Levels

bool ReadBottle(Reader& r, const json& v, const std::string& path, Bottle& out) {
    if (!r.Object(v, path)) return false;
    if (!r.String(v, path, "Bottlename", out.Bottlename, false)) return false;
    // The bottle name is optional, while the colours and the fill count are not.
    const json* colours = r.Array(v, path, "bottleColors");
    if (colours == nullptr) return false;
    const std::string at = JsonPointer(path, "bottleColors");
    // All the entries must be there and be valid colours, even for a bottle whose
    // numberOfColorsInBottle is 0 or 2. The message spells out the 4, so it has to change together
    // with kBottleCapacity.
    if (colours->size() != kBottleCapacity) {
        return r.Fail(at, "expected exactly 4 colours, found " + Found(colours));
    }
    for (std::size_t i = 0; i < kBottleCapacity; ++i) {
        if (!r.ColourValue((*colours)[i], JsonPointer(at, i), out.bottleColors[i])) return false;
    }
    return r.IntIn(v, path, "numberOfColorsInBottle", out.numberOfColorsInBottle, 0, kBottleCapacity);
}

// Bottles are appended to out, so it must come in fresh. They are read before the target and the
// solution, because both of those are checked against the number of bottles.
bool ReadLevel(Reader& r, const json& v, const std::string& path, Level& out) {
    if (!r.Object(v, path)) return false;
    if (!r.String(v, path, "level_name", out.level_name, false)) return false;
    const json* bottles = r.Array(v, path, "numberOfBottlesOnlevel");
    if (bottles == nullptr) return false;
    const std::string at = JsonPointer(path, "numberOfBottlesOnlevel");
    // The size tests come before the loop, so an array with far too many entries is turned down
    // without converting its bottles.
    if (bottles->size() < 2) return r.Fail(at, "expected at least 2 bottles, found " + Found(bottles));
    if (bottles->size() > 255) return r.Fail(at, "expected at most 255 bottles, found " + Found(bottles));
    for (std::size_t i = 0; i < bottles->size(); ++i) {
        Bottle bottle;
        if (!ReadBottle(r, (*bottles)[i], JsonPointer(at, i), bottle)) return false;
        out.numberOfBottlesOnlevel.push_back(std::move(bottle));
    }
    const int count = static_cast<int>(out.numberOfBottlesOnlevel.size());
    // This is a first, loose limit: a level with 7 bottles may ask for 1 to 7. CheckLevelContent
    // later lowers the maximum to the number of colours in the level.
    if (!r.IntIn(v, path, "Numberofbottles_FilledToWin", out.Numberofbottles_FilledToWin, 1, count))
        return false;

    // Moves are collected in a local list and handed over when all have passed. An empty array
    // gives a solution that is present but has no moves, which is not the same as having none.
    if (const json* solution = r.Array(v, path, "solution", false)) {
        const std::string sAt = JsonPointer(path, "solution");
        std::vector<Move> moves;
        for (std::size_t i = 0; i < solution->size(); ++i) {
            const json& m = (*solution)[i];
            const std::string mAt = JsonPointer(sAt, i);
            if (!m.is_array() || m.size() != 2)
                return r.Fail(mAt, "expected a move [from, to], found " + Found(&m));
            Move move;
            if (!r.IntValue(m[0], JsonPointer(mAt, 0), move.from) ||
                !r.IntValue(m[1], JsonPointer(mAt, 1), move.to)) {
                return false;
            }
            // Each value is paired with its position in the move so that the path points at the
            // faulty half. With 5 bottles the move [1, 5] is reported at its entry 1 as "from 0 to
            // 4, found 5".
            for (auto [value, index] : {std::pair{move.from, 0}, std::pair{move.to, 1}}) {
                if (value < 0 || value >= count) {
                    return r.Fail(JsonPointer(mAt, static_cast<std::size_t>(index)),
                                  "expected a bottle index from 0 to " + std::to_string(count - 1) +
                                      ", found " + std::to_string(value));
                }
            }
            moves.push_back(move);
        }
        out.solution = std::move(moves);
    }
    // Array gives null both for a solution that is absent and for one of the wrong type; this
    // tells them apart before the difficulty is read.
    if (r.failed()) return false;
    if (const json* d = r.Member(v, path, "difficulty", false)) {
        const std::string dAt = JsonPointer(path, "difficulty");
        Difficulty difficulty;
        // Int writes to an int, so the count is read into a local first and copied over
        // afterwards. A count beyond the 32-bit range is therefore refused.
        int states = 0;
        // The difficulty as a whole is optional, but once it is there both of its numbers are
        // required.
        if (!r.Int(*d, dAt, "solutionLength", difficulty.solutionLength) ||
            !r.Int(*d, dAt, "statesExplored", states)) {
            return false;
        }
        difficulty.statesExplored = states;
        out.difficulty = difficulty;
    }
    return !r.failed();
}

// Serves the catalogue and the tutorial alike. The paths built here, /game_levels/ followed by an
// index from 0, are what LoadError::ToString looks for when it adds the level number, so the two
// must stay in step.
bool ReadLevelList(Reader& r, const json& root, std::vector<Level>& out) {
    const json* list = r.Array(root, "", "game_levels");
    if (list == nullptr) return false;
    if (list->empty()) return r.Fail("/game_levels", "expected at least one level, found none");
    for (std::size_t i = 0; i < list->size(); ++i) {
        Level level;
        if (!ReadLevel(r, (*list)[i], JsonPointer("/game_levels", i), level)) return false;
        out.push_back(std::move(level));
    }
    return true;
}

// [SECTION] Settings

bool ReadStyle(Reader& r, const json& v, const std::string& path, BottleStyle& s) {
    if (!r.Object(v, path)) return false;
    // The texts are the member names used in the data files, odd spellings included. Correcting
    // one here would make files that use it fail to load. The chain stops at the first failure,
    // and the checks after it can rely on all required values being there.
    if (!r.String(v, path, "name", s.name) || !r.FloatArray(v, path, "fillamounts", s.fillamounts) ||
        !r.FloatArray(v, path, "rotationValues", s.rotationValues) ||
        !r.Float(v, path, "timeToTotate", s.timeToTotate) ||
        !r.Curve(v, path, "ScaleAndRotationMultiplierCureve", s.ScaleAndRotationMultiplierCureve) ||
        !r.Curve(v, path, "FillAmountCurve", s.FillAmountCurve) ||
        !r.Curve(v, path, "RotationSpeedMultiplaier", s.RotationSpeedMultiplaier) ||
        !r.Curve(v, path, "TopElipseSizeInMove", s.TopElipseSizeInMove) ||
        !r.Curve(v, path, "ParticlePositionY", s.ParticlePositionY) ||
        !r.Curve(v, path, "TopElipseSize", s.TopElipseSize) ||
        !r.Curve(v, path, "TopElipseHeight", s.TopElipseHeight) ||
        !r.Float(v, path, "downSize", s.downSize, false) ||
        !r.Colour(v, path, "HideColor", s.HideColor, false)) {
        return false;
    }
    const std::string fa = JsonPointer(path, "fillamounts");
    // Entry 0 is the level of an empty bottle and entry 4 that of a full one, so the loop below
    // asks for five strictly rising values.
    if (!(s.fillamounts[0] <= 0)) {
        return r.Fail(JsonPointer(fa, 0),
                      "expected the empty level at 0 or below, found " + Number(s.fillamounts[0]));
    }
    for (std::size_t i = 1; i < 5; ++i) {
        if (!(s.fillamounts[i] > s.fillamounts[i - 1])) {
            return r.Fail(JsonPointer(fa, i), "expected levels rising with the layer count, found " +
                                                  Number(s.fillamounts[i]) + " after " +
                                                  Number(s.fillamounts[i - 1]));
        }
    }
    const std::string rv = JsonPointer(path, "rotationValues");
    for (std::size_t i = 0; i < 4; ++i) {
        // The first angle is compared with 0, which makes all four positive as well as rising.
        const float prev = i == 0 ? 0.0f : s.rotationValues[i - 1];
        if (!(s.rotationValues[i] > prev)) {
            return r.Fail(JsonPointer(rv, i),
                          "expected positive tilt angles rising with the layers poured, found " +
                              Number(s.rotationValues[i]) + " after " + Number(prev));
        }
    }
    if (!(s.timeToTotate > 0 && s.timeToTotate < 1.5f)) {
        return r.Fail(JsonPointer(path, "timeToTotate"),
                      "expected a tilt time above 0 and below 1.5 seconds, found " + Number(s.timeToTotate));
    }
    const std::string fc = JsonPointer(path, "FillAmountCurve");
    // The tilt angles and the fill levels run in opposite directions: tilting by angle i pours out
    // i + 1 layers and leaves 3 - i. For i = 0 the curve must give fillamounts[3], three layers
    // left, and for i = 3 it must give fillamounts[0], empty. The curve is read at the negative
    // angle.
    for (std::size_t i = 0; i < 4; ++i) {
        const float level = s.FillAmountCurve.Evaluate(-s.rotationValues[i]);
        const float want = s.fillamounts[3 - i];
        // The values come from separate places in the file, so a difference of up to 0.001 is
        // accepted: 0.4205 matches 0.42, while 0.422 does not.
        if (std::fabs(level - want) > 1e-3f) {
            return r.Fail(fc, "expected FillAmountCurve(-rotationValues[" + std::to_string(i) +
                                  "] = " + Number(-s.rotationValues[i]) + ") to equal fillamounts[" +
                                  std::to_string(3 - i) + "] = " + Number(want) + ", found " + Number(level));
        }
    }
    // Upright, the curve has to lie strictly above the full level; being equal to it is refused.
    if (!(s.FillAmountCurve.Evaluate(0) > s.fillamounts[4])) {
        return r.Fail(fc, "expected the level at angle 0 above fillamounts[4] = " + Number(s.fillamounts[4]) +
                              ", found " + Number(s.FillAmountCurve.Evaluate(0)));
    }
    return true;
}

// Reads one shop list for tubes, corks or backgrounds. Only with tubes set does an item need an
// objectPrefab holding a complete bottle style; for the other lists such a member would go unread.
bool ReadShopList(Reader& r, const json& root, std::string_view key, bool tubes, std::vector<TubeBack>& out) {
    const json* list = r.Array(root, "", key);
    if (list == nullptr) return false;
    const std::string at = JsonPointer("", key);
    if (list->empty())
        return r.Fail(at, "expected at least one item (item 0 is the default choice), found none");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& v = (*list)[i];
        const std::string iAt = JsonPointer(at, i);
        TubeBack item;
        if (!r.Int(v, iAt, "N_LevelToOpen", item.N_LevelToOpen) ||
            !r.String(v, iAt, "prefabSprite", item.prefabSprite)) {
            return false;
        }
        // Tested before the general lower limit, so a default item with -1 gets the message about
        // the default. Later items may have their levels in whatever order, as nothing here
        // compares neighbours.
        if (i == 0 && item.N_LevelToOpen != 0) {
            return r.Fail(JsonPointer(iAt, "N_LevelToOpen"),
                          "expected 0 for the default item, which must be unlocked, found " +
                              std::to_string(item.N_LevelToOpen));
        }
        if (item.N_LevelToOpen < 0) {
            return r.Fail(JsonPointer(iAt, "N_LevelToOpen"),
                          "expected 0 or more, found " + std::to_string(item.N_LevelToOpen));
        }
        if (tubes) {
            const json* style = r.Member(v, iAt, "objectPrefab");
            if (style == nullptr) return false;
            BottleStyle s;
            if (!ReadStyle(r, *style, JsonPointer(iAt, "objectPrefab"), s)) return false;
            item.objectPrefab = std::move(s);
        }
        out.push_back(std::move(item));
    }
    return true;
}

bool ReadSchedules(Reader& r, const json& root, GeneralGameSettings& s) {
    // Both schedules are required members but may be empty arrays. The lists in s must be empty on
    // entry, since entries are appended and back() is taken to be the previous one.
    const json* bonuses = r.Array(root, "", "Number_count");
    if (bonuses == nullptr) return false;
    for (std::size_t i = 0; i < bonuses->size(); ++i) {
        const json& v = (*bonuses)[i];
        const std::string at = JsonPointer("/Number_count", i);
        NumberBonus b;
        std::string gift;
        if (!r.IntIn(v, at, "N_LevelToOpen", b.N_LevelToOpen, 1, std::numeric_limits<int>::max()) ||
            !r.IntIn(v, at, "BonusCount", b.BonusCount, 1, 1000) || !r.String(v, at, "SelectedGift", gift)) {
            return false;
        }
        const auto type = BonusTypeFromName(gift);
        // The names in the message are typed out by hand, so a bonus added to BonusTypeFromName
        // has to be added to this text too.
        if (!type) {
            return r.Fail(JsonPointer(at, "SelectedGift"),
                          "expected one of EmptyBottle, MixColor, Restart, Return, NewBottle, NewBackground, "
                          "NewCork, found \"" +
                              gift + "\"");
        }
        b.SelectedGift = *type;
        // The test on i keeps back() off an empty list. Two bonuses for the same level are refused
        // as well: levels 5, 9, 9 fail at the third entry. CheckConsistency relies on this order.
        if (i > 0 && b.N_LevelToOpen <= s.Number_count.back().N_LevelToOpen) {
            return r.Fail(JsonPointer(at, "N_LevelToOpen"),
                          "expected levels in strictly ascending order, found " +
                              std::to_string(b.N_LevelToOpen) + " after " +
                              std::to_string(s.Number_count.back().N_LevelToOpen));
        }
        s.Number_count.push_back(b);
    }
    const json* gifts = r.Array(root, "", "N_LevelToGetCoins");
    if (gifts == nullptr) return false;
    for (std::size_t i = 0; i < gifts->size(); ++i) {
        const std::string at = JsonPointer("/N_LevelToGetCoins", i);
        int level = 0;
        if (!r.IntValue((*gifts)[i], at, level)) return false;
        if (level < 1)
            return r.Fail(at, "expected a level number of 1 or more, found " + std::to_string(level));
        // The same order rule as for the bonuses: strictly rising, hence no level twice.
        if (i > 0 && level <= s.N_LevelToGetCoins.back()) {
            return r.Fail(at, "expected levels in strictly ascending order, found " + std::to_string(level) +
                                  " after " + std::to_string(s.N_LevelToGetCoins.back()));
        }
        s.N_LevelToGetCoins.push_back(level);
    }
    return true;
}

bool ReadSettings(Reader& r, const json& root, GeneralGameSettings& s) {
    if (!r.Object(root, "")) return false;
    if (!r.String(root, "", "click_sound", s.click_sound, false)) return false;
    // The order of these reads decides which error is reported when a file has several, since only
    // the first is kept.
    if (!ReadShopList(r, root, "shopTubes", true, s.shopTubes) ||
        !ReadShopList(r, root, "shopCork", false, s.shopCork) ||
        !ReadShopList(r, root, "shopBackgrounds", false, s.shopBackgrounds) || !ReadSchedules(r, root, s)) {
        return false;
    }
    if (!r.ColourList(root, "", "TopBaseColor", s.TopBaseColor) ||
        !r.ColourList(root, "", "TopElipseColor", s.TopElipseColor)) {
        return false;
    }
    // Entry 0 is reserved and stands for no liquid, so a palette with a single entry would leave
    // no colour that a level could use. CheckLevelList turns down layers that match entry 0.
    if (s.TopBaseColor.size() < 2) {
        return r.Fail("/TopBaseColor",
                      "expected entry 0 (matching no liquid) and at least one liquid colour, found " +
                          std::to_string(s.TopBaseColor.size()) + " entries");
    }
    // The two lists belong together by index, entry by entry, so their lengths must agree.
    if (s.TopElipseColor.size() != s.TopBaseColor.size()) {
        return r.Fail("/TopElipseColor", "expected as many entries as TopBaseColor (" +
                                             std::to_string(s.TopBaseColor.size()) + "), found " +
                                             std::to_string(s.TopElipseColor.size()));
    }
    if (!r.IntIn(root, "", "NumberGift", s.NumberGift, 2, 360) ||
        !r.IntIn(root, "", "NumberCircle", s.NumberCircle, 0, 100) ||
        !r.Float(root, "", "TimeToRotate", s.TimeToRotate) ||
        !r.Float(root, "", "startAngle", s.startAngle) || !r.Curve(root, "", "curveWheel", s.curveWheel)) {
        return false;
    }
    if (!(s.TimeToRotate > 0)) {
        return r.Fail("/TimeToRotate",
                      "expected a spin time above 0 seconds, found " + Number(s.TimeToRotate));
    }
    const json* coins = r.Array(root, "", "CoinReward");
    if (coins == nullptr) return false;
    // The exact size is settled first because the loop reads entries 0 to 3 without testing again.
    if (coins->size() != 4) return r.Fail("/CoinReward", "expected 4 coin amounts, found " + Found(coins));
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string at = JsonPointer("/CoinReward", i);
        // A zero reward is accepted; a negative one is not.
        if (!r.IntValue((*coins)[i], at, s.CoinReward[i])) return false;
        if (s.CoinReward[i] < 0)
            return r.Fail(at, "expected 0 coins or more, found " + std::to_string(s.CoinReward[i]));
    }
    return true;
}

// [SECTION] Layouts

bool ReadLayouts(Reader& r, const json& root, LayoutSet& out) {
    if (!r.Object(root, "")) return false;
    if (!r.Float(root, "", "worldUnitsAcross", out.worldUnitsAcross)) return false;
    if (!(out.worldUnitsAcross >= 4 && out.worldUnitsAcross <= 100)) {
        return r.Fail("/worldUnitsAcross",
                      "expected 4 to 100 world units, found " + Number(out.worldUnitsAcross));
    }
    const float halfW = out.worldUnitsAcross / 2;
    // The height follows from the width at a screen shape of 720 by 1280. For 9 world units
    // across, halfW is 4.5 and halfH is 4.5 * 1280 / 720 = 8.
    const float halfH = halfW * 1280.0f / 720.0f;
    const json* holders = r.Array(root, "", "bottlesPositionsHolder");
    if (holders == nullptr) return false;
    if (holders->empty())
        return r.Fail("/bottlesPositionsHolder", "expected a holder for 2 bottles, found none");
    for (std::size_t k = 0; k < holders->size(); ++k) {
        const json& h = (*holders)[k];
        const std::string at = JsonPointer("/bottlesPositionsHolder", k);
        // Holder k serves k + 2 bottles: the first is for 2, the next for 3, with no gaps. The
        // "bottles" member repeats this number, so a holder that is missing or out of place is
        // noticed at the first one that does not fit.
        const int want = static_cast<int>(k) + 2;
        int bottles = 0;
        if (!r.Int(h, at, "bottles", bottles)) return false;
        if (bottles != want) {
            return r.Fail(JsonPointer(at, "bottles"), "expected holder " + std::to_string(k) + " to be for " +
                                                          std::to_string(want) + " bottles, found " +
                                                          std::to_string(bottles));
        }
        const json* slots = r.Array(h, at, "slots");
        if (slots == nullptr) return false;
        const std::string sAt = JsonPointer(at, "slots");
        // A holder has exactly one slot for each bottle, neither spare nor short.
        if (static_cast<int>(slots->size()) != want) {
            return r.Fail(sAt, "expected " + std::to_string(want) + " slots, found " + Found(slots));
        }
        std::vector<engine::Vector2> positions;
        for (std::size_t i = 0; i < slots->size(); ++i) {
            const json& p = (*slots)[i];
            const std::string pAt = JsonPointer(sAt, i);
            if (!p.is_array() || p.size() != 2)
                return r.Fail(pAt, "expected a position [x, y], found " + Found(&p));
            engine::Vector2 v;
            if (!r.FloatValue(p[0], JsonPointer(pAt, 0), v.x) ||
                !r.FloatValue(p[1], JsonPointer(pAt, 1), v.y))
                return false;
            // A position is the middle of a slot, so half the slot's size is added before
            // comparing with the edge. A slot that just touches the edge is accepted.
            if (std::fabs(v.x) + LayoutSet::kSlotWidth / 2 > halfW ||
                std::fabs(v.y) + LayoutSet::kSlotHeight / 2 > halfH) {
                return r.Fail(pAt, "expected the bottle on screen (|x| <= " +
                                       Number(halfW - LayoutSet::kSlotWidth / 2) +
                                       ", |y| <= " + Number(halfH - LayoutSet::kSlotHeight / 2) +
                                       "), found [" + Number(v.x) + ", " + Number(v.y) + "]");
            }
            // The list holds the slots accepted so far, so each pair is tested once and the later
            // slot is the one reported. Two slots overlap only if they are too close in both
            // directions; exactly one slot width apart is enough.
            for (std::size_t j = 0; j < positions.size(); ++j) {
                if (std::fabs(positions[j].x - v.x) < LayoutSet::kSlotWidth &&
                    std::fabs(positions[j].y - v.y) < LayoutSet::kSlotHeight) {
                    return r.Fail(pAt, "expected room to tap: slot " + std::to_string(i) + " overlaps slot " +
                                           std::to_string(j) + " (bottles need " +
                                           Number(LayoutSet::kSlotWidth) + " x " +
                                           Number(LayoutSet::kSlotHeight) + " world units)");
                }
            }
            positions.push_back(v);
        }
        out.bottlesPositionsHolder.push_back(std::move(positions));
    }
    return true;
}

// The frame shared by the JSON Parse functions. The answer of read is ignored because the Reader
// already holds the error; failed() alone decides whether the half-filled out is dropped or
// returned. A document whose root is not an object never reaches read.
template <typename T, typename Fn>
std::variant<T, LoadError> ParseWith(std::string_view text, std::string_view fileName, Fn read) {
    Reader r(fileName);
    std::optional<json> root = r.Parse(text);
    T out;
    if (root && r.Object(*root, "")) read(r, *root, out);
    if (r.failed()) return r.error();
    return out;
}

std::variant<std::string, LoadError> ReadFile(const std::filesystem::path& path) {
    // Regular files only, up to a size: a pipe or a device in place of a data file never hangs start-up.
    std::string why;
    if (auto text = store::ReadFile(path, &why)) return std::move(*text);
    // Only the bare file name goes into the file field. LoadGameData overwrites it for the
    // catalogue, whose name may come from the caller.
    return LoadError{path.filename().string(), "/",
                     "expected a readable file at " + path.string() + " (" + why + ")"};
}

// Liquid colours matched against the palette the way the stalemate check codes them: red, green and blue
// times 1000, truncated.
std::array<int, 3> Thousandths(const Color& c) {
    // The clamp comes first because converting a float outside the int range is undefined. A
    // channel of 128/255 gives 501.96 and is cut to 501. Alpha is left out, so colours differing
    // only in alpha count as the same.
    auto t = [](float v) { return static_cast<int>(std::clamp(v * 1000.0f, -2e9f, 2e9f)); };
    return {t(c.r), t(c.g), t(c.b)};
}

// Checks each level against the other files: there must be a holder for its bottle count, and its
// layers must be in the palette above entry 0. The palette is sorted once up front so that each
// lookup is a binary search.
std::optional<LoadError> CheckLevelList(const std::vector<Level>& levels, const GameData& data,
                                        std::string_view fileName, bool extraSlot) {
    // Sorted by colour, the first entry of a colour kept, as in the lookup.
    std::vector<std::pair<std::array<int, 3>, std::size_t>> palette;
    for (std::size_t j = 0; j < data.settings.TopBaseColor.size(); ++j)
        palette.emplace_back(Thousandths(data.settings.TopBaseColor[j]), j);
    // The sort has to be stable: equal colours stay in index order, and unique then keeps the
    // lowest index. If entries 1 and 4 share a colour, 1 remains; if entry 0 shares one with entry
    // 3, that colour counts as entry 0 and is refused as a liquid.
    std::stable_sort(palette.begin(), palette.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    palette.erase(std::unique(palette.begin(), palette.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  palette.end());
    auto find = [&palette](const Color& c) {
        const std::array<int, 3> key = Thousandths(c);
        auto it = std::lower_bound(palette.begin(), palette.end(), key,
                                   [](const auto& e, const std::array<int, 3>& k) { return e.first < k; });
        // lower_bound may stop at a neighbouring colour, so the key is compared again before the
        // entry counts as found.
        return it != palette.end() && it->first == key ? it : palette.end();
    };
    // A level's layers come in runs of one colour: the last colour's answer is kept.
    const Color* last = nullptr;
    bool lastListed = false;
    auto listed = [&](const Color& c) {
        if (last == nullptr || c.r != last->r || c.g != last->g || c.b != last->b) {
            const auto it = find(c);
            // A colour must be found and must not be entry 0; the message below looks it up again
            // to say which of the two went wrong.
            lastListed = it != palette.end() && it->second != 0;
            last = &c;
        }
        return lastListed;
    };
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const Level& level = levels[n];
        const std::string at = JsonPointer("/game_levels", n);
        const int count = static_cast<int>(level.numberOfBottlesOnlevel.size());
        const int levelNumber = static_cast<int>(n) + 1;
        // The extra slot concerns the catalogue only; the tutorial is checked with extraSlot
        // false. Numbers count from 1 here, while the path in at counts from 0.
        const bool withExtra = extraSlot && levelNumber >= kFirstLevelWithExtraSlot;
        // A level with 6 bottles needs a holder for 6, and from kFirstLevelWithExtraSlot on also
        // one for 7.
        for (int need : {count, count + 1}) {
            if (need == count + 1 && !withExtra) continue;
            if (data.layouts.SlotsFor(need) == nullptr) {
                return LoadError{std::string(fileName), JsonPointer(at, "numberOfBottlesOnlevel"),
                                 "expected a bottle count that layouts.json has a holder for: level " +
                                     std::to_string(levelNumber) + " needs " + std::to_string(need) +
                                     " slots" + (need > count ? " (with the extra slot)" : "") +
                                     ", holders go from 2 to " +
                                     std::to_string(data.layouts.LargestBottleCount())};
            }
        }
        for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
            const Bottle& bottle = level.numberOfBottlesOnlevel[b];
            // Only the layers that LiquidLayers counts are looked up, so the colours stored beyond
            // them do not have to be in the palette.
            for (int i = 0; i < LiquidLayers(bottle); ++i) {
                const Color& c = bottle.bottleColors[static_cast<std::size_t>(i)];
                if (!listed(c)) {
                    const auto it = find(c);
                    return LoadError{
                        std::string(fileName),
                        JsonPointer(
                            JsonPointer(JsonPointer(at, "numberOfBottlesOnlevel"), b) + "/bottleColors",
                            static_cast<std::size_t>(i)),
                        "expected a liquid colour listed in TopBaseColor of game_settings.json at an entry "
                        "above 0, "
                        "found " +
                            c.ToHex() + (it == palette.end() ? " (not listed)" : " (entry 0 means empty)")};
                }
            }
        }
    }
    return std::nullopt;
}

// Whether the taps, played through the pour rule, leave at least the level's target of complete bottles.
bool TapsWin(const Level& level, std::initializer_list<Move> taps) {
    // Plays on a board of its own and leaves the level untouched. A pour that the rule refuses
    // ends the attempt at once, even if the board was already won.
    core::Board board = BoardOf(level);
    for (const Move& m : taps) {
        if (!core::MakePour(board, m.from, m.to)) return false;
    }
    return core::IsWon(board);
}

std::optional<LoadError> CheckTutorial(const TutorialsLevel& tutorial) {
    const std::string file(kTutorialFile);
    // Must come first, since the steps below are taken by index.
    if (tutorial.game_levels.size() != 3) {
        return LoadError{
            file, "/game_levels",
            "expected the 3 tutorial steps, found " + std::to_string(tutorial.game_levels.size())};
    }
    if (!TapsWin(tutorial.game_levels[0], {{0, 1}})) {
        return LoadError{
            file, "/game_levels/0",
            "expected step 1 to be won by pouring bottle 0 into bottle 1, the one pour it allows"};
    }
    // The taps are played in the written order, 0 to 2 and then 0 to 1. Step 3 is not played
    // through here; it only has to exist.
    if (!TapsWin(tutorial.game_levels[1], {{0, 2}, {0, 1}})) {
        return LoadError{
            file, "/game_levels/1",
            "expected step 2 to be won by pouring bottle 0 into bottle 2, then bottle 0 into bottle "
            "1, the two pours it allows"};
    }
    return std::nullopt;
}

}  // namespace

// Checks one level by itself, without palette or layouts. The result is a path within the level
// and a message; CheckConsistency puts /game_levels/ and the index in front. Nothing is returned
// when the level is fine.
std::optional<std::pair<std::string, std::string>> CheckLevelContent(const Level& level) {
    // The map is ordered by colour key, so with several wrong counts the same one is reported on
    // each run.
    std::map<std::uint32_t, int> counts;
    for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
        const Bottle& bottle = level.numberOfBottlesOnlevel[b];
        const int n = LiquidLayers(bottle);
        // A bottle that is not full starts out as false, so three equal layers and an empty bottle
        // both pass.
        bool same = n == kBottleCapacity;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t key = LiquidKey(bottle.bottleColors[static_cast<std::size_t>(i)]);
            ++counts[key];
            if (i > 0 && key != LiquidKey(bottle.bottleColors[static_cast<std::size_t>(i - 1)])) same = false;
        }
        if (same) {
            return std::pair{JsonPointer("/numberOfBottlesOnlevel", b),
                             "expected no bottle complete at the start (it could never be counted as full), "
                             "found four layers of " +
                                 bottle.bottleColors[0].ToHex()};
        }
    }
    for (const auto& [key, count] : counts) {
        // Four layers of a colour fill one bottle exactly. A level with 3 colours must therefore
        // hold 12 layers, 4 of each.
        if (count != kBottleCapacity) {
            // Room for six hex digits and the closing zero; the mask keeps the number from growing
            // past six digits.
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", key & 0xFFFFFFu);
            return std::pair{std::string("/numberOfBottlesOnlevel"),
                             "expected every liquid colour exactly 4 times, found " + std::string(hex) + " " +
                                 std::to_string(count) + " times"};
        }
    }
    // Each colour can fill just one bottle, so 5 colours allow a target of at most 5, even on a
    // level with 7 bottles.
    if (level.Numberofbottles_FilledToWin > static_cast<int>(counts.size())) {
        return std::pair{std::string("/Numberofbottles_FilledToWin"),
                         "expected at most the level's " + std::to_string(counts.size()) +
                             " colours, found " + std::to_string(level.Numberofbottles_FilledToWin)};
    }
    return std::nullopt;
}

std::string LoadError::ToString() const {
    // Paths count from 0; the author counts levels (and tutorial steps) from 1.
    std::string where = path;
    constexpr std::string_view kLevels = "/game_levels/";
    // rfind with position 0 only matches at the start of the path, so it acts as a starts-with
    // test.
    if (path.rfind(kLevels, 0) == 0) {
        const std::size_t digits = path.find_first_not_of("0123456789", kLevels.size());
        // If the path ends with the number, digits is npos and the length comes out huge, which
        // substr cuts to the end of the text. /game_levels/11/solution and /game_levels/11 both
        // yield "11", shown as level 12.
        const std::string index = path.substr(kLevels.size(), digits - kLevels.size());
        // At most eight digits reach stoi, so the number fits an int, with room to add one.
        if (!index.empty() && index.size() < 9) {
            // Searches within the name instead of comparing, so a file given with its folder is
            // recognised too.
            const bool tutorial = file.find(kTutorialFile) != std::string::npos;
            where += std::string(tutorial ? " (tutorial step " : " (level ") +
                     std::to_string(std::stoi(index) + 1) + ")";
        }
    }
    return file + ": " + where + ": " + message;
}

std::variant<GameLevelSettings, LoadError> ParseLevelCatalogue(std::string_view text,
                                                               std::string_view fileName, bool quick) {
    // The form is recognised from the text and not from the file name, so either kind may be
    // passed under whatever name.
    if (IsCompactCatalogue(text)) {
        auto levels = ReadCompactCatalogue(text, fileName);
        if (auto* e = std::get_if<LoadError>(&levels)) return std::move(*e);
        return GameLevelSettings{std::move(std::get<std::vector<Level>>(levels))};
    }
    if (quick) {
        // The catalogue as the game writes it reads in one pass; anything else, faults included, takes the
        // full reader, which says what is wrong.
        if (std::optional<std::vector<Level>> levels = ReadLevelCatalogueQuickly(text))
            return GameLevelSettings{std::move(*levels)};
    }
    // Reached when quick is false or the quick pass gave nothing. Reading again from the start
    // costs time only in those cases and yields the exact path of a fault.
    return ParseWith<GameLevelSettings>(
        text, fileName,
        [](Reader& r, const json& root, GameLevelSettings& out) { ReadLevelList(r, root, out.game_levels); });
}

std::variant<TutorialsLevel, LoadError> ParseTutorialLevels(std::string_view text,
                                                            std::string_view fileName) {
    return ParseWith<TutorialsLevel>(text, fileName, [](Reader& r, const json& root, TutorialsLevel& out) {
        ReadLevelList(r, root, out.game_levels);
    });
}

std::variant<GeneralGameSettings, LoadError> ParseGameSettings(std::string_view text,
                                                               std::string_view fileName) {
    return ParseWith<GeneralGameSettings>(text, fileName, ReadSettings);
}

std::variant<LayoutSet, LoadError> ParseLayouts(std::string_view text, std::string_view fileName) {
    return ParseWith<LayoutSet>(text, fileName, ReadLayouts);
}

// Reads a single level whose object is the document root, so error paths start at the level
// itself, as in /numberOfBottlesOnlevel/2.
std::variant<Level, LoadError> ParseLevel(std::string_view text, std::string_view fileName) {
    return ParseWith<Level>(text, fileName,
                            [](Reader& r, const json& root, Level& out) { ReadLevel(r, root, "", out); });
}

// Compares the parts with each other after each has been read. The first mismatch is returned as
// an error. With contentRules false, the rules within a level and the tutorial pours are skipped,
// but palette and layouts are still checked.
std::optional<LoadError> CheckConsistency(const GameData& data, std::string_view levelsFileName,
                                          bool contentRules) {
    if (auto e = CheckLevelList(data.levels.game_levels, data, levelsFileName, true)) return e;
    if (auto e = CheckLevelList(data.tutorial.game_levels, data, kTutorialFile, false)) return e;
    if (contentRules) {
        for (const auto* list : {&data.levels.game_levels, &data.tutorial.game_levels}) {
            // The address of the list tells which file the error should name.
            const bool catalogue = list == &data.levels.game_levels;
            for (std::size_t n = 0; n < list->size(); ++n) {
                if (auto problem = CheckLevelContent((*list)[n])) {
                    return LoadError{catalogue ? std::string(levelsFileName) : std::string(kTutorialFile),
                                     JsonPointer("/game_levels", n) + problem->first, problem->second};
                }
            }
        }
        // Comes after the content rules, so a tutorial step with wrong colour counts is reported
        // as that and not as one that cannot be won.
        if (auto e = CheckTutorial(data.tutorial)) return e;
    }
    const int length = static_cast<int>(data.levels.game_levels.size());
    for (const NumberBonus& b : data.settings.Number_count) {
        // Bonuses past the last level are only logged, so the data still loads.
        if (b.N_LevelToOpen > length) {
            engine::Log::Warning(std::string(kSettingsFile) + ": Number_count lists level " +
                                 std::to_string(b.N_LevelToOpen) + ", beyond the " + std::to_string(length) +
                                 " levels of the catalogue");
            // The levels rise strictly, so those after this one are beyond the end too; one
            // warning is enough.
            break;
        }
    }
    for (int level : data.settings.N_LevelToGetCoins) {
        if (level > length) {
            engine::Log::Warning(std::string(kSettingsFile) + ": N_LevelToGetCoins lists level " +
                                 std::to_string(level) + ", beyond the " + std::to_string(length) +
                                 " levels of the catalogue");
            break;
        }
    }
    return std::nullopt;
}

// Loads the catalogue, tutorial, settings and layouts in turn and stops at the first error, so a
// returned GameData has been through every step. An override replaces the catalogue alone; the
// other three files still come from dataDir.
std::variant<GameData, LoadError> LoadGameData(const std::filesystem::path& dataDir,
                                               const std::optional<std::filesystem::path>& levelsOverride,
                                               bool contentRules) {
    GameData data;
    // A folder without levels.json may carry the compact form (the browser page's).
    std::string_view defaultName = kLevelsFile;
    std::error_code ec;
    // With an error code passed in, exists answers false instead of throwing. If both forms are
    // present the plain one is used; if neither is, the plain name stays and the read below
    // reports it.
    if (!std::filesystem::exists(dataDir / kLevelsFile, ec) &&
        std::filesystem::exists(dataDir / kCompactLevelsFile, ec))
        defaultName = kCompactLevelsFile;
    const std::filesystem::path levelsPath = levelsOverride.value_or(dataDir / defaultName);
    // With an override, messages show the path as given; otherwise the bare file name is enough.
    const std::string levelsName = levelsOverride ? levelsPath.string() : std::string(defaultName);

    auto text = ReadFile(levelsPath);
    if (auto* e = std::get_if<LoadError>(&text)) {
        // ReadFile fills in just the last part of the path, so the name is replaced to match the
        // one used in parse errors.
        e->file = levelsName;
        return *e;
    }
    auto levels = ParseLevelCatalogue(std::get<std::string>(text), levelsName);
    if (auto* e = std::get_if<LoadError>(&levels)) return *e;
    data.levels = std::move(std::get<GameLevelSettings>(levels));

    // The same variable is used again, which replaces the catalogue's text now that its levels
    // have been moved into data.
    text = ReadFile(dataDir / kTutorialFile);
    if (auto* e = std::get_if<LoadError>(&text)) return *e;
    auto tutorial = ParseTutorialLevels(std::get<std::string>(text));
    if (auto* e = std::get_if<LoadError>(&tutorial)) return *e;
    data.tutorial = std::move(std::get<TutorialsLevel>(tutorial));

    text = ReadFile(dataDir / kSettingsFile);
    if (auto* e = std::get_if<LoadError>(&text)) return *e;
    auto settings = ParseGameSettings(std::get<std::string>(text));
    if (auto* e = std::get_if<LoadError>(&settings)) return *e;
    data.settings = std::move(std::get<GeneralGameSettings>(settings));

    text = ReadFile(dataDir / kLayoutsFile);
    if (auto* e = std::get_if<LoadError>(&text)) return *e;
    auto layouts = ParseLayouts(std::get<std::string>(text));
    if (auto* e = std::get_if<LoadError>(&layouts)) return *e;
    data.layouts = std::move(std::get<LayoutSet>(layouts));

    // Has to come last, as it looks at levels, tutorial, settings and layouts together.
    if (auto e = CheckConsistency(data, levelsName, contentRules)) return *e;
    return data;
}

// Writes the text by hand and not through a json tree, so the member order is fixed and each
// bottle gets a line of its own. An empty list still gives valid JSON, but ReadLevelList would
// refuse it.
std::string WriteLevelCatalogue(const std::vector<Level>& game_levels) {
    std::ostringstream out;
    out << "{\n  \"game_levels\": [";
    for (std::size_t n = 0; n < game_levels.size(); ++n) {
        const Level& level = game_levels[n];
        // The comma is written in front of each level except the first, so none is left after the
        // last one, which JSON does not allow. Bottles, colours and moves are separated in the
        // same way.
        out << (n == 0 ? "\n" : ",\n") << "    {\n";
        // Names pass through the JSON library so that quotes and backslashes in them are escaped.
        out << "      \"level_name\": " << json(level.level_name).dump() << ",\n";
        out << "      \"Numberofbottles_FilledToWin\": " << level.Numberofbottles_FilledToWin << ",\n";
        out << "      \"numberOfBottlesOnlevel\": [";
        for (std::size_t b = 0; b < level.numberOfBottlesOnlevel.size(); ++b) {
            const Bottle& bottle = level.numberOfBottlesOnlevel[b];
            out << (b == 0 ? "\n" : ",\n") << "        {\"Bottlename\": " << json(bottle.Bottlename).dump()
                << ", \"bottleColors\": [";
            // All the colours are written, whatever the fill count, because ReadBottle insists on
            // the full number of entries.
            for (std::size_t i = 0; i < kBottleCapacity; ++i) {
                out << (i == 0 ? "" : ", ") << '"' << bottle.bottleColors[i].ToHex() << '"';
            }
            out << "], \"numberOfColorsInBottle\": " << bottle.numberOfColorsInBottle << "}";
        }
        out << "\n      ]";
        // Optional parts are left out altogether when absent; writing null instead would fail in
        // ReadLevel. A present but empty solution is written as [] and reads back as such.
        if (level.solution) {
            out << ",\n      \"solution\": [";
            for (std::size_t i = 0; i < level.solution->size(); ++i) {
                const Move& m = (*level.solution)[i];
                out << (i == 0 ? "" : ", ") << '[' << m.from << ", " << m.to << ']';
            }
            out << "]";
        }
        if (level.difficulty) {
            out << ",\n      \"difficulty\": {\"solutionLength\": " << level.difficulty->solutionLength
                << ", \"statesExplored\": " << level.difficulty->statesExplored << "}";
        }
        out << "\n    }";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

}  // namespace decant::levels
