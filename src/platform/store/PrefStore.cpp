// The preference store and its file.
//   [SECTION] Reading values: types, the 32-bit and float ranges
//   [SECTION] Writing the text: keys, floats that read back exact, the two sections
//   [SECTION] Opening: the file, its previous generation, what is set aside
//   [SECTION] Values: get, set, delete
//   [SECTION] Flushing: the text, the writer thread, failures and recovery
//   [SECTION] Prefs: the installed store the game reads through
#include "platform/store/PrefStore.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/port/FloatChars.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/BackgroundWriter.h"
#include "platform/store/Json.h"

namespace decant::store {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using engine::Log::Printable;

constexpr std::string_view kIntsMember = "ints";
constexpr std::string_view kFloatsMember = "floats";
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

// [SECTION] Reading values: types, the 32-bit and float ranges

std::string Quoted(const fs::path& path) {
    return "\"" + Printable(path.string()) + "\"";
}

const char* TypeName(const json& value) {
    return JsonTypeName(value, JsonNumbers::IntegerOrFraction);
}

// An integer entry. Whole numbers beyond 32 bits, and whole numbers written as floats ("5000.0"), are read
// saturated to the 32-bit range (`held` says so): a count that grew too large keeps as much as it can hold.
std::optional<std::int32_t> AsInt32(const json& value, bool& held) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    held = false;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        held = u > static_cast<std::uint64_t>(kMax);
        return held ? kMax : static_cast<std::int32_t>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        held = i < kMin || i > kMax;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(i, kMin, kMax));
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        held = true;
        return static_cast<std::int32_t>(std::clamp(d, static_cast<double>(kMin), static_cast<double>(kMax)));
    }
    return std::nullopt;
}

std::optional<float> AsFloat(const json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // Everything below FLT_MAX plus half a unit in its last place rounds to a finite float (the shortest text
    // of FLT_MAX itself, 3.4028235e+38, lies above FLT_MAX).
    static const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (!std::isfinite(d) || std::fabs(d) >= limit) return std::nullopt;
    return static_cast<float>(d);
}

// [SECTION] Writing the text: keys, floats that read back exact, the two sections

void AppendKey(std::string& out, const std::string& key) {
    bool plain = true;  // printable ASCII needing no escape: every key the game uses
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += key;
        out += '"';
        return;
    }
    // Invalid UTF-8 in a key is replaced (U+FFFD) rather than making the file unreadable.
    out += JsonLine(json(key));
}

void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += '"';
        out += kNaN;
        out += '"';
        return;
    }
    if (std::isinf(value)) {
        out += '"';
        out += value > 0 ? kInfinity : kMinusInfinity;
        out += '"';
        return;
    }
    char buffer[64];
    // The shortest text that gives this float back. The reader goes through double, so check that the double
    // rounds to the same float; where it would not, write the double's own shortest text, which always does.
    auto [end, ec] = port::FloatToChars(buffer, buffer + sizeof buffer, value);
    double back = 0;
    port::FloatFromChars(buffer, end, back);
    const float again = static_cast<float>(back);
    if (ec != std::errc() || std::memcmp(&again, &value, sizeof value) != 0) {
        end = port::FloatToChars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    }
    out.append(buffer, end);
    // "1" would read back as an integer and "-0" as plain 0: a float always shows a point or an exponent.
    if (std::string_view(buffer, static_cast<std::size_t>(end - buffer)).find_first_of(".e") ==
        std::string_view::npos) {
        out += ".0";
    }
}

void AppendInt(std::string& out, std::int32_t value) {
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

template <typename Map, typename Append>
void AppendSection(std::string& out, std::string_view name, const Map& map, Append append) {
    out += "  \"";
    out += name;
    out += "\": {";
    bool first = true;
    for (const auto& [key, value] : map) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        AppendKey(out, key);
        out += ": ";
        append(out, value);
    }
    out += first ? "}" : "\n  }";
}

}  // namespace

// [SECTION] Opening: the file, its previous generation, what is set aside

PrefStore::PrefStore(const fs::path& file) {
    Open(file);
}

fs::path PrefStore::PreviousPath(const fs::path& file) {
    fs::path previous = file;
    previous += ".previous";
    return previous;
}

// Reads `text` into the maps. Answers why the whole text is unusable, or nothing; entries that are bad on
// their own are listed in `dropped` and left out.
std::optional<std::string> PrefStore::Parse(const std::string& text, std::vector<std::string>& dropped,
                                            std::vector<std::string>& held) {
    ints_.clear();
    floats_.clear();
    std::string error;
    const std::optional<json> parsed = ParseJson(text, &error);
    if (!parsed) return "is not valid JSON: " + error;
    const json& root = *parsed;
    const char* shape = "is not shaped as {\"ints\":{...},\"floats\":{...}}";
    if (!root.is_object()) return std::string(shape) + ": the top is " + TypeName(root);
    const auto intsIt = root.find(kIntsMember);
    const auto floatsIt = root.find(kFloatsMember);
    if (intsIt != root.end() && !intsIt->is_object())
        return std::string(shape) + ": \"ints\" is " + TypeName(*intsIt);
    if (floatsIt != root.end() && !floatsIt->is_object())
        return std::string(shape) + ": \"floats\" is " + TypeName(*floatsIt);

    // The shape is sound: keep every good entry, drop the bad ones.
    auto note = [](std::vector<std::string>& list, std::string_view section, const std::string& key,
                   std::string what) {
        list.push_back(std::string(section) + "." + JsonLine(json(key), true) + " (" + std::move(what) + ")");
    };
    auto drop = [&](std::string_view section, const std::string& key, std::string what) {
        note(dropped, section, key, std::move(what));
    };
    if (intsIt != root.end()) {
        for (const auto& [key, value] : intsIt->items()) {
            bool wasHeld = false;
            if (auto i = AsInt32(value, wasHeld)) {
                ints_.emplace(key, *i);
                if (wasHeld) note(held, kIntsMember, key, JsonLine(value) + " read as " + std::to_string(*i));
            } else {
                drop(kIntsMember, key, std::string("expected a 32-bit integer, found ") + TypeName(value));
            }
        }
    }
    if (floatsIt != root.end()) {
        for (const auto& [key, value] : floatsIt->items()) {
            if (ints_.count(key) != 0) {
                drop(kFloatsMember, key, "the key is also an int; the int is kept");
            } else if (auto f = AsFloat(value)) {
                floats_.emplace(key, *f);
            } else {
                drop(kFloatsMember, key, std::string("expected a 32-bit float, found ") + TypeName(value));
            }
        }
    }
    return std::nullopt;
}

namespace {
// "N bad entries: a, b, c, and 2 more" for the log.
std::string Listed(const std::vector<std::string>& entries) {
    std::string list;
    constexpr std::size_t kShown = 5;
    for (std::size_t i = 0; i < entries.size() && i < kShown; ++i)
        list += (i ? ", " : "") + entries[i];
    if (entries.size() > kShown) list += ", and " + std::to_string(entries.size() - kShown) + " more";
    return Printable(list);
}
}  // namespace

// Loads the previous generation into the maps when it is there and sound. Answers whether it did; `why`
// says what was wrong with one that is there but could not be used.
bool PrefStore::LoadPrevious(std::string* why) {
    const fs::path previous = PreviousPath(path_);
    std::error_code ec;
    if (fs::symlink_status(previous, ec).type() == fs::file_type::not_found) return false;
    std::string readError;
    const std::optional<std::string> text = ReadFile(previous, &readError);
    std::vector<std::string> dropped, held;
    std::optional<std::string> problem =
        text ? Parse(*text, dropped, held) : "cannot be read (" + readError + ")";
    if (!problem) return true;
    ints_.clear();
    floats_.clear();
    // Whatever it holds is never replaced by this run's defaults.
    previousGuarded_ = true;
    if (why) *why = *problem;
    return false;
}

LoadOutcome PrefStore::Open(const fs::path& file) {
    path_ = file;
    ints_.clear();
    floats_.clear();
    dirty_ = false;
    lastFlushFailed_ = false;
    failedFlushes_ = 0;
    persistent_ = !file.empty();
    currentGood_ = false;
    previousGuarded_ = false;
    lastLoad_ = LoadOutcome::Fresh;
    if (file.empty()) return lastLoad_;

    RemoveStaleTemporaries(file);
    RemoveStaleTemporaries(PreviousPath(file));
    const fs::path previous = PreviousPath(file);

    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        // The newest file gone (removed by hand, lost by a tool) beside a sound previous generation: that
        // one is the player's progress, not a fresh start.
        std::string why;
        if (LoadPrevious(&why)) {
            engine::Log::Warning("preferences: " + Quoted(file) +
                                 " is missing; recovered from the previous generation " + Quoted(previous));
            dirty_ = true;  // the next flush writes the recovered values as the newest file
            lastLoad_ = LoadOutcome::Recovered;
        } else if (previousGuarded_) {
            engine::Log::Warning("preferences: " + Quoted(file) + " is missing and the previous generation " +
                                 Quoted(previous) + " " + Printable(why) +
                                 "; starting with defaults, and that file is left as it is");
        }
        return lastLoad_;
    }

    // A file that cannot be read may be perfectly good (a passing I/O error, permissions): try again, and if
    // it stays unreadable leave it alone and run on what the previous generation holds, or on defaults,
    // neither of which is written over it.
    std::string readError;
    std::optional<std::string> text;
    for (int attempt = 0; attempt < kReadAttempts && !text; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kReadRetryMs));
        text = ReadFile(file, &readError);
    }
    if (!text) {
        persistent_ = false;
        const std::string head = "preferences: " + Quoted(file) + " cannot be read (" + Printable(readError) +
                                 ") after " + std::to_string(kReadAttempts) + " tries; it is left as it is";
        if (LoadPrevious(nullptr)) {
            engine::Log::Warning(head + " and this run plays on the previous generation " + Quoted(previous) +
                                 ", saving nothing");
            lastLoad_ = LoadOutcome::UnreadablePlayingPrevious;
        } else {
            engine::Log::Warning(head + " and this run plays on defaults that are not saved");
            lastLoad_ = LoadOutcome::Unreadable;
        }
        return lastLoad_;
    }

    std::vector<std::string> dropped, held;
    if (auto why = Parse(*text, dropped, held)) {
        // Read but not usable at all: set it aside (never over an older one) and fall back on the previous
        // generation when that one is sound.
        std::string asideError;
        fs::path keptAs;
        const bool moved = KeepAside(file, ".corrupt", &asideError, &keptAs);
        const std::string aside = moved ? "kept aside as " + Quoted(keptAs)
                                        : "could not keep it aside (" + Printable(asideError) + ")";
        std::string previousWhy;
        if (LoadPrevious(&previousWhy)) {
            engine::Log::Warning("preferences: " + Quoted(file) + " " + Printable(*why) + "; " + aside +
                                 "; recovered from the previous generation " + Quoted(previous));
            dirty_ = true;  // the next flush writes the recovered values as the newest file
            lastLoad_ = LoadOutcome::Recovered;
            return lastLoad_;
        }
        engine::Log::Warning("preferences: " + Quoted(file) + " " + Printable(*why) + "; " + aside +
                             (previousGuarded_ ? "; the previous generation " + Printable(previousWhy) : "") +
                             "; starting with defaults");
        if (!moved) persistent_ = false;  // a file that could not be moved is not written over either
        lastLoad_ = LoadOutcome::SetAside;
        return lastLoad_;
    }
    if (!held.empty()) {
        engine::Log::Warning("preferences: " + Quoted(file) + ": held " + std::to_string(held.size()) +
                             " entr" + (held.size() == 1 ? "y" : "ies") +
                             " at 32-bit integers: " + Listed(held));
        dirty_ = true;  // the next flush writes them as the integers they now are
    }
    if (dropped.empty()) {
        currentGood_ = true;
        lastLoad_ = LoadOutcome::Loaded;
        return lastLoad_;
    }

    std::string copyError;
    const std::optional<fs::path> aside = WriteAside(file, *text, &copyError);
    engine::Log::Warning("preferences: " + Quoted(file) + ": dropped " + std::to_string(dropped.size()) +
                         " bad entr" + (dropped.size() == 1 ? "y" : "ies") + ": " + Listed(dropped) +
                         "; kept " + std::to_string(ints_.size() + floats_.size()) + " good ones; " +
                         (aside ? "the file as found is in " + Quoted(*aside)
                                : "could not copy the file as found (" + Printable(copyError) + ")"));
    dirty_ = true;  // the next flush writes the cleaned file
    lastLoad_ = LoadOutcome::DroppedEntries;
    return lastLoad_;
}

// [SECTION] Values: get, set, delete

std::int32_t PrefStore::GetInt(std::string_view key, std::int32_t def) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? def : it->second;
}

namespace {
// A key holds one type at a time: storing it in `own` drops it from `other`. Marks a change only when the
// value differs (`same` says when it does not).
template <class Own, class Other, class T, class Same>
void Store(Own& own, Other& other, std::string_view key, T value, bool& dirty, Same same) {
    if (auto o = other.find(key); o != other.end()) {
        other.erase(o);
        dirty = true;
    }
    auto it = own.find(key);
    if (it == own.end()) {
        own.emplace(std::string(key), value);
        dirty = true;
    } else if (!same(it->second, value)) {
        it->second = value;
        dirty = true;
    }
}
}  // namespace

void PrefStore::SetInt(std::string_view key, std::int32_t value) {
    Store(ints_, floats_, key, value, dirty_, [](std::int32_t a, std::int32_t b) { return a == b; });
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? def : it->second;
}

void PrefStore::SetFloat(std::string_view key, float value) {
    // Bitwise: -0 and NaN are changes too.
    Store(floats_, ints_, key, value, dirty_,
          [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; });
}

bool PrefStore::HasKey(std::string_view key) const {
    return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    if (auto i = ints_.find(key); i != ints_.end()) {
        ints_.erase(i);
        dirty_ = true;
    }
    if (auto f = floats_.find(key); f != floats_.end()) {
        floats_.erase(f);
        dirty_ = true;
    }
}

void PrefStore::DeleteAll() {
    if (ints_.empty() && floats_.empty()) return;
    ints_.clear();
    floats_.clear();
    dirty_ = true;
}

// [SECTION] Flushing: the text, the writer thread, failures and recovery

std::string PrefStore::ToText() const {
    std::string out;
    out.reserve(64 + 40 * (ints_.size() + floats_.size()));
    out += "{\n";
    AppendSection(out, kIntsMember, ints_, AppendInt);
    out += ",\n";
    AppendSection(out, kFloatsMember, floats_, AppendFloat);
    out += "\n}\n";
    return out;
}

bool PrefStore::Flush() {
    if (writer_ && !path_.empty()) {
        // What became of the record handed over before: a failure is reported, and the record goes again.
        if (std::optional<BackgroundWriter::Result> last = writer_->TakeResult(path_)) {
            if (!last->ok) {
                NoteFlushFailure(last->why);
                dirty_ = true;
            } else {
                NoteFlushSuccess();
            }
        }
    }
    if (!dirty_) return true;
    if (path_.empty() || !persistent_) {
        dirty_ = false;
        return true;
    }
    if (writer_) {
        std::optional<std::filesystem::path> previous;
        if (currentGood_ && !previousGuarded_) previous = PreviousPath(path_);
        writer_->Write(path_, ToText(), previous);
        dirty_ = false;
        ++writes_;
        return true;
    }
    std::string error;
    // The file being replaced becomes the previous generation only when it was sound.
    const bool written = currentGood_ && !previousGuarded_
                             ? WriteFileAtomicKeepingPrevious(path_, PreviousPath(path_), ToText(), &error)
                             : WriteFileAtomic(path_, ToText(), &error);
    if (!written) {
        NoteFlushFailure(error);
        return false;
    }
    NoteFlushSuccess();
    dirty_ = false;
    ++writes_;
    return true;
}

void PrefStore::NoteFlushFailure(const std::string& error) {
    if (!lastFlushFailed_) {
        engine::Log::Warning("preferences: " + Printable(error) +
                             "; the changes stay in memory and every later flush tries again "
                             "(further failures are not logged)");
    }
    lastFlushFailed_ = true;
    ++failedFlushes_;
}

void PrefStore::NoteFlushSuccess() {
    if (lastFlushFailed_)
        engine::Log::Info("preferences: " + Quoted(path_) + " written again after failures");
    lastFlushFailed_ = false;
    failedFlushes_ = 0;
    currentGood_ = true;
}

void PrefStore::WriteThrough(BackgroundWriter* writer) {
    writer_ = writer;
    if (writer_ && !path_.empty()) writer_->Claim(path_);
}

// [SECTION] Prefs: the installed store the game reads through

namespace {
PrefStore*& Installed() {
    static PrefStore* installed = nullptr;
    return installed;
}
}  // namespace

PrefStore& Prefs::BuiltIn() {
    static PrefStore builtIn;
    return builtIn;
}

PrefStore* Prefs::Install(PrefStore* store) {
    PrefStore* previous = Installed();
    Installed() = store;
    return previous;
}

PrefStore& Prefs::Store() {
    PrefStore* installed = Installed();
    return installed ? *installed : BuiltIn();
}

}  // namespace decant::store
