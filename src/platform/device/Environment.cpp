#include "platform/device/Environment.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

namespace decant::device {

using nlohmann::json;

namespace {

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    return out;
}

const char* TypeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// A JSON pointer to a member of the top object ("/key", with "~" and "/" escaped as the pointer syntax says).
std::string PointerTo(const std::string& key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool Environment::Load(const std::filesystem::path& path) {
    std::string error;
    auto text = store::ReadFile(path, &error);
    if (!text) {
        values_.clear();
        engine::Log::Warning("environment settings: " + Printable(path.string()) +
                             ": cannot be read: " + Printable(error) + "; no environment settings");
        return false;
    }
    return LoadText(*text, path.string());
}

std::optional<Environment::Problem> Environment::Parse(std::string_view text, Map& out) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        return Problem{"(file)", std::string("not valid JSON: ") + e.what()};
    }
    if (!root.is_object())
        return Problem{"(top)", std::string("expected an object of texts, found ") + TypeName(root)};
    for (const auto& [key, value] : root.items()) {
        if (!value.is_string())
            return Problem{PointerTo(key), std::string("expected a text, found ") + TypeName(value)};
        out.emplace(key, value.get<std::string>());
    }
    return std::nullopt;
}

std::optional<Environment::Problem> Environment::Check(std::string_view text) {
    Map ignored;
    return Parse(text, ignored);
}

bool Environment::LoadText(std::string_view text, std::string_view origin) {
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
    return it == values_.end() ? std::string(fallback) : it->second;
}

bool Environment::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Environment::Set(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        it->second = std::string(value);
    }
}

}  // namespace decant::device
