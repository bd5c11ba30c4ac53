/*
 * Builds a SimConfig from JSON text. LoadSimConfig is the strict entry: it refuses a file that
 * cannot be read, is not JSON or has no object at the top, and then passes the text to
 * ParseSimConfig. ParseSimConfig is the lenient one: it starts from a default SimConfig and
 * overwrites a setting when the matching member is present and valid, with a warning for a bad
 * one. Reader holds these checks, and ReadUnit applies them to one ad unit.
 */
#include "platform/sim/SimConfig.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/Json.h"

namespace decant::sim {

using nlohmann::json;

namespace {

// Reads members with one warning line per bad value; the target keeps its default then.
class Reader {
  public:
    explicit Reader(std::string_view origin) : origin_(origin) {}

    void Warn(const std::string& where, const std::string& what) const {
        engine::Log::Warning("sim config: " + origin_ + ": " + where + ": " + what + "; the default is used");
    }

    // The result points into the parsed document and is valid while that document lives. An absent
    // key gives null and so no warning, but a key whose value is JSON null counts as present and
    // fails the callers' type checks.
    const json* Member(const json& object, const char* key, const std::string& where) const {
        if (!object.is_object()) return nullptr;
        auto it = object.find(key);
        if (it == object.end()) return nullptr;
        (void)where;
        return &*it;
    }

    void Seconds(const json& object, const char* key, const std::string& where, double& out) const {
        const json* v = Member(object, key, where);
        if (!v) return;
        // The type test comes first because get<double>() throws on a value that is not a number.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0 ||
            v->get<double>() > 86400) {
            Warn(where + "/" + key, "expected seconds from 0 to 86400");
            return;
        }
        out = v->get<double>();
    }

    void Bool(const json& object, const char* key, const std::string& where, bool& out) const {
        const json* v = Member(object, key, where);
        if (!v) return;
        if (!v->is_boolean()) {
            Warn(where + "/" + key, "expected true or false");
            return;
        }
        out = v->get<bool>();
    }

    void Int(const json& object, const char* key, const std::string& where, int& out) const {
        const json* v = Member(object, key, where);
        if (!v) return;
        // A number written as 3.0 is parsed as floating point, so it is refused here although its
        // value is whole.
        if (!v->is_number_integer() || v->get<long long>() < -1000000 || v->get<long long>() > 1000000) {
            Warn(where + "/" + key, "expected a whole number");
            return;
        }
        out = v->get<int>();
    }

    void Text(const json& object, const char* key, const std::string& where, std::string& out) const {
        const json* v = Member(object, key, where);
        if (!v) return;
        // The limit counts bytes, not characters; a longer text is refused whole, not cut.
        if (!v->is_string() || v->get<std::string>().size() > 1024) {
            Warn(where + "/" + key, "expected a text");
            return;
        }
        out = v->get<std::string>();
    }

    // One of `names`; answers its index or -1.
    int Choice(const json& object, const char* key, const std::string& where,
               std::initializer_list<const char*> names) const {
        // An absent key also answers -1, but without a warning, so callers keep their present
        // value in both cases.
        const json* v = Member(object, key, where);
        if (!v) return -1;
        if (v->is_string()) {
            int i = 0;
            for (const char* n : names) {
                if (v->get<std::string>() == n) return i;
                ++i;
            }
        }
        // Reached by an unknown name and by a value that is not a string; the warning lists the
        // accepted names.
        std::string list;
        for (const char* n : names)
            list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        Warn(where + "/" + key, "expected one of " + list);
        return -1;
    }

    // True means out points to an object. On false out is null, with a warning only if the key was
    // there with another type.
    bool Object(const json& parent, const char* key, const std::string& where, const json*& out) const {
        out = Member(parent, key, where);
        if (!out) return false;
        if (!out->is_object()) {
            Warn(where + "/" + key, "expected an object");
            out = nullptr;
            return false;
        }
        return true;
    }

  private:
    std::string origin_;
};

// Changes unit in place and leaves the fields without a valid member as they were. The caller
// therefore decides what "the default" means: for an entry of "units" it is the values already
// read from "defaults".
void ReadUnit(const Reader& r, const json& o, const std::string& where, AdUnitBehaviour& unit) {
    int load = r.Choice(o, "load", where, {"fill", "no_fill", "error"});
    // The index is cast straight to the enum, so the order of the names above must follow the
    // order of its values.
    if (load >= 0) unit.load = static_cast<AdUnitBehaviour::Load>(load);
    r.Int(o, "error_code", where, unit.errorCode);
    r.Text(o, "error_message", where, unit.errorMessage);
    int show = r.Choice(o, "show", where, {"ok", "fail"});
    // An explicit "ok" writes false, which lets one unit undo a "fail" set in the defaults.
    if (show >= 0) unit.showFails = show == 1;
    r.Int(o, "show_error_code", where, unit.showErrorCode);
    r.Text(o, "show_error_message", where, unit.showErrorMessage);
    r.Seconds(o, "latency", where, unit.latency);
    r.Seconds(o, "countdown", where, unit.countdown);
    if (const json* f = r.Member(o, "fail_chance", where)) {
        if (f->is_number() && f->get<double>() >= 0 && f->get<double>() <= 1) {
            unit.failChance = f->get<double>();
        } else {
            r.Warn(where + "/fail_chance", "expected a chance from 0 to 1");
        }
    }
    const json* paid = nullptr;
    if (r.Object(o, "paid", where, paid)) {
        std::string at = where + "/paid";
        if (const json* m = r.Member(*paid, "micros", at)) {
            if (m->is_number_integer() && m->get<long long>() >= 0 &&
                m->get<long long>() <= 1000000000000LL) {
                unit.paidMicros = m->get<std::int64_t>();
            } else {
                r.Warn(at + "/micros", "expected a whole number of micros, 0 or more");
            }
        }
        int precision = r.Choice(*paid, "precision", at, {"unknown", "estimated", "publisher", "exact"});
        if (precision >= 0) unit.precision = static_cast<sdk::ValuePrecision>(precision);
        r.Text(*paid, "currency", at, unit.currency);
    }
}

}  // namespace

// An unlisted id gets the shared defaults and is not added to the map. The reference points into
// this config, so it must not be kept beyond the config or a change to that entry.
const AdUnitBehaviour& SimConfig::Unit(const std::string& adUnitId) const {
    auto it = adUnits.find(adUnitId);
    return it == adUnits.end() ? adDefaults : it->second;
}

// The error texts are sentence ends without the path, such as "is not valid JSON: ...", so the
// caller puts the file's name in front. error may be null.
std::optional<SimConfig> LoadSimConfig(const std::filesystem::path& path, std::string* error) {
    std::string why;
    const auto text = store::ReadFile(path, &why);
    if (!text) {
        if (error) *error = "cannot be read (" + why + ")";
        return std::nullopt;
    }
    // Parsed here for the reason of a failure, which ParseSimConfig would reduce to a warning and
    // default settings. The text is parsed a second time there.
    const std::optional<json> root = store::ParseJson(*text, &why);
    if (!root) {
        if (error) *error = "is not valid JSON: " + why;
        return std::nullopt;
    }
    if (!root->is_object()) {
        if (error) *error = std::string("expected an object at the top, found ") + store::JsonTypeName(*root);
        return std::nullopt;
    }
    return ParseSimConfig(*text, path.string());
}

SimConfig ParseSimConfig(std::string_view text, std::string_view origin) {
    SimConfig config;
    Reader r(origin);
    // The false turns exceptions off: broken text gives a discarded value, which the next test
    // catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Warning("sim config: " + std::string(origin) +
                             ": not a JSON object; every simulated service uses its defaults");
        return config;
    }
    const json* section = nullptr;
    if (r.Object(root, "network", "", section))
        r.Bool(*section, "reachable", "/network", config.networkReachable);
    if (r.Object(root, "analytics", "", section)) {
        // The long spellings sit eight places after their short ones, so the remainder by 8 joins
        // them: "unavailable_invalid" is at 10, and 10 % 8 = 2 is the place of "invalid". The
        // second "available" keeps this spacing; a search stops at the first one. A new status
        // needs a name in both halves and a new divisor.
        int status = r.Choice(*section, "dependency_status", "/analytics",
                              {"available", "disabled", "invalid", "missing", "no_permission", "updating",
                               "update_required", "other", "available", "unavailable_disabled",
                               "unavailable_invalid", "unavailable_missing", "unavailable_permission",
                               "unavailable_updating", "unavailable_update_required", "unavailable_other"});
        // Each status has a short and an "unavailable_" spelling.
        if (status >= 0) config.dependencyStatus = static_cast<sdk::DependencyStatus>(status % 8);
        r.Seconds(*section, "latency", "/analytics", config.dependencyLatency);
    }
    if (r.Object(root, "social", "", section)) {
        r.Bool(*section, "init_succeeds", "/social", config.socialInitSucceeds);
        r.Seconds(*section, "latency", "/social", config.socialLatency);
    }
    if (r.Object(root, "ads", "", section)) {
        r.Seconds(*section, "init_latency", "/ads", config.adsInitLatency);
        // Without a valid seed adsSeed keeps its default; if that is empty, SimAds seeds its
        // random numbers with 1.
        if (const json* seed = r.Member(*section, "seed", "/ads")) {
            if (seed->is_number_unsigned()) {
                config.adsSeed = seed->get<std::uint64_t>();
            } else {
                r.Warn("/ads/seed", "expected a whole number, 0 or more");
            }
        }
        // The list is taken whole or not at all: one entry without a text "name" drops it, and the
        // default adapters stay. An empty list is valid and replaces them.
        if (const json* adapters = r.Member(*section, "adapters", "/ads")) {
            sdk::InitializationStatus list;
            bool good = adapters->is_array();
            // A value that is not a list is swapped for an empty one, so the loop does nothing and
            // good stays false for the warning.
            for (const auto& a : good ? *adapters : json::array()) {
                if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
                    good = false;
                    break;
                }
                // A missing state means ready. Any state other than "ready" gives NotReady,
                // without a warning.
                bool ready = !a.contains("state") || a["state"] == "ready";
                list.emplace_back(a["name"].get<std::string>(),
                                  ready ? sdk::AdapterState::Ready : sdk::AdapterState::NotReady);
            }
            if (good) {
                config.adapters = std::move(list);
            } else {
                r.Warn("/ads/adapters", "expected a list of {\"name\", \"state\"}");
            }
        }
        const json* defaults = nullptr;
        // Must be read before the units, which start as copies of it. The order of the two in the
        // JSON text does not matter.
        if (r.Object(*section, "defaults", "/ads", defaults))
            ReadUnit(r, *defaults, "/ads/defaults", config.adDefaults);
        const json* units = nullptr;
        if (r.Object(*section, "units", "/ads", units)) {
            for (const auto& [id, unit] : units->items()) {
                std::string where = "/ads/units/" + id;
                if (!unit.is_object()) {
                    r.Warn(where, "expected an object");
                    continue;
                }
                // With a latency of 2 in the defaults, a unit that gives only "load": "no_fill"
                // still answers after 2 seconds.
                AdUnitBehaviour behaviour = config.adDefaults;
                ReadUnit(r, unit, where, behaviour);
                config.adUnits[id] = behaviour;
            }
        }
    }
    if (r.Object(root, "remote", "", section)) {
        // As with the other choices, the names must stay in the order of the FetchOutcome values.
        int outcome = r.Choice(*section, "outcome", "/remote",
                               {"success", "throttled", "error", "pending", "exception"});
        if (outcome >= 0) config.fetchOutcome = static_cast<FetchOutcome>(outcome);
        r.Seconds(*section, "latency", "/remote", config.fetchLatency);
        r.Seconds(*section, "throttle_seconds", "/remote", config.throttleSeconds);
        const json* values = nullptr;
        if (r.Object(*section, "values", "/remote", values)) {
            // Remote values are held as text whatever their JSON type: true becomes "true" and 3
            // becomes "3". A null, a list or an object is warned about and its key left out.
            for (const auto& [key, value] : values->items()) {
                if (value.is_string()) {
                    config.remoteValues[key] = value.get<std::string>();
                } else if (value.is_boolean()) {
                    config.remoteValues[key] = value.get<bool>() ? "true" : "false";
                } else if (value.is_number()) {
                    config.remoteValues[key] = value.dump();
                } else {
                    r.Warn("/remote/values/" + key, "expected a text, a number or true/false");
                }
            }
        }
    }
    if (r.Object(root, "push", "", section)) {
        r.Text(*section, "token", "/push", config.pushToken);
        r.Seconds(*section, "latency", "/push", config.tokenLatency);
        r.Seconds(*section, "inbox_poll_seconds", "/push", config.inboxPollSeconds);
        // Seconds accepts 0, so the poll interval gets its own floor: 0 or 0.01 becomes 0.05,
        // without a warning.
        if (config.inboxPollSeconds < 0.05) config.inboxPollSeconds = 0.05;
    }
    return config;
}

}  // namespace decant::sim
