#pragma once

// What the files the game reads and writes share about JSON: naming a value's type and its place in a
// message, parsing a whole text without throwing, and writing a value on one line.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace decant::store {

// How JsonTypeName names numbers: all as "a number", or as "an integer" and "a fraction".
enum class JsonNumbers { One, IntegerOrFraction };

// "null", "a boolean", "a number", "a text", "an array", "an object".
const char* JsonTypeName(const nlohmann::json& value, JsonNumbers numbers = JsonNumbers::One);

// The JSON pointer one step below `path` ("" is the top): a member, with "~" and "/" escaped, or an index.
std::string JsonPointer(std::string_view path, std::string_view key);
std::string JsonPointer(std::string_view path, std::size_t index);

// The whole text as JSON; nothing when it is not JSON, with the parser's message in `error`.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error);

// Parses without throwing (a discarded value when the text is not JSON) and names in `repeated` the first
// member name written twice in one object, which the parser would otherwise settle silently for the last.
nlohmann::json ParseJsonNotingRepeats(std::string_view text, std::string* repeated);

// A value on one line. Bytes that are not UTF-8 become U+FFFD rather than failing the write.
template <class Json>
std::string JsonLine(const Json& value, bool asciiOnly = false) {
    return value.dump(-1, ' ', asciiOnly, Json::error_handler_t::replace);
}

}  // namespace decant::store
