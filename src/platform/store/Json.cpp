/*
 * Small helpers around nlohmann::json for reading files and describing what is wrong in them. Two
 * build the path of a member or element, one names a value's type for a message, and two parse
 * text without throwing on bad syntax.
 */
#include "platform/store/Json.h"

#include <set>
#include <vector>

namespace decant::store {

using nlohmann::json;

const char* JsonTypeName(const json& value, JsonNumbers numbers) {
    // With IntegerOrFraction, 3 is "an integer" and 3.0 "a fraction"; otherwise both are "a
    // number".
    const bool apart = numbers == JsonNumbers::IntegerOrFraction;
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return apart ? "an integer" : "a number";
        case json::value_t::number_float:
            return apart ? "a fraction" : "a number";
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

std::string JsonPointer(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    // Escaped in one pass, so the "~" of an added "~1" is not escaped again: path "/a" with key
    // "b/c~d" gives "/a/b~1c~0d".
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

std::string JsonPointer(std::string_view path, std::size_t index) {
    std::string out(path);
    out += '/';
    out += std::to_string(index);
    return out;
}

std::optional<json> ParseJson(std::string_view text, std::string* error) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

json ParseJsonNotingRepeats(std::string_view text, std::string* repeated) {
    // In {"a":{"b":1},"b":2,"a":3} the inner set goes when its object closes, so the outer "b" is
    // new and only "a" is reported.
    std::vector<std::set<std::string>> names;  // the member names seen so far, one set per open object
    bool found = false;
    const json::parser_callback_t note = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!names.empty()) names.pop_back();
        } else if (event == json::parse_event_t::key && !names.empty() && parsed.is_string()) {
            const std::string& name = parsed.get_ref<const std::string&>();
            if (!names.back().insert(name).second && !found) {
                found = true;
                if (repeated) *repeated = name;
            }
        }
        return true;
    };
    // The final false turns exceptions off: malformed text gives a discarded value, which the
    // caller must test with is_discarded().
    return json::parse(text.begin(), text.end(), note, false);
}

}  // namespace decant::store
