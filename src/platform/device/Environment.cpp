/*
 * Reads a flat JSON object of texts into a map and answers lookups from it. Load reads the file
 * and passes its text to LoadText, which parses into a scratch map and takes it over only when
 * every member is sound. Check runs the same Parse but drops the result and logs nothing, so both
 * apply the same rules.
 */
#include "platform/device/Environment.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/Json.h"

namespace decant::device {

using nlohmann::json;

using engine::Log::Printable;
using store::JsonPointer;
using store::JsonTypeName;

bool Environment::Load(const std::filesystem::path& path) {
    std::string error;
    auto text = store::ReadFile(path, &error);
    if (!text) {
        // LoadText, which does the clearing otherwise, is not reached on this path.
        values_.clear();
        engine::Log::Warning("environment settings: " + Printable(path.string()) +
                             ": cannot be read: " + Printable(error) + "; no environment settings");
        return false;
    }
    return LoadText(*text, path.string());
}

std::optional<Environment::Problem> Environment::Parse(std::string_view text, Map& out) {
    std::string error;
    const std::optional<json> parsed = store::ParseJson(text, &error);
    if (!parsed) return Problem{"(file)", "not valid JSON: " + error};
    const json& root = *parsed;
    if (!root.is_object())
        return Problem{"(top)", std::string("expected an object of texts, found ") + JsonTypeName(root)};
    for (const auto& [key, value] : root.items()) {
        if (!value.is_string())
            return Problem{JsonPointer("", key),
                           std::string("expected a text, found ") + JsonTypeName(value)};
        // Members are added as they are met, so after a problem out may hold the ones before it.
        // Callers therefore pass a map they can throw away.
        out.emplace(key, value.get<std::string>());
    }
    return std::nullopt;
}

std::optional<Environment::Problem> Environment::Check(std::string_view text) {
    Map ignored;
    return Parse(text, ignored);
}

bool Environment::LoadText(std::string_view text, std::string_view origin) {
    // Cleared before parsing, so a failed load leaves no settings from an earlier one.
    values_.clear();
    Map values;
    if (auto problem = Parse(text, values)) {
        engine::Log::Warning("environment settings: " + Printable(origin) + ": " + Printable(problem->where) +
                             ": " + Printable(problem->what) + "; no environment settings");
        return false;
    }
    values_ = std::move(values);
    return true;
}

std::string Environment::Get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    // The fallback serves only a missing key; a key whose text is empty gives that empty text.
    return it == values_.end() ? std::string(fallback) : it->second;
}

bool Environment::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Environment::Set(std::string_view key, std::string_view value) {
    // The map's transparent std::less<> lets a string_view be looked up directly; a key string is
    // built only when adding.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        it->second = std::string(value);
    }
}

}  // namespace decant::device
