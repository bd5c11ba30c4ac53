#include "platform/store/Json.h"

namespace decant::store {

using nlohmann::json;

const char* JsonTypeName(const json& value, JsonNumbers numbers) {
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

}  // namespace decant::store
