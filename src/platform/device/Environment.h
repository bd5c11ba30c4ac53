#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The build's environment settings: a key-to-text resource shipped with the
// build, data/env.json. It holds the tester console's test-mode switch, the fallback ad unit ids
// and the external link addresses. The file is one flat JSON object whose members are all texts:
//   {"test_mode": "1", "banner_high": "sim-banner-high", "privacy_url": "https://..."}
// Its values are data: never passed to a shell, never interpreted here.
namespace decant::device {

class Environment {
  public:
    using Map = std::map<std::string, std::string, std::less<>>;

    Environment() = default;

    // Replaces the settings with the file's. A missing, unreadable or malformed file (not JSON, not an
    // object, a member that is not a text) gives one warning line naming the file, the JSON path and what was
    // expected, and leaves the settings empty; answers false then.
    bool Load(const std::filesystem::path& path);
    // The same from text; `origin` names the source in the warning.
    bool LoadText(std::string_view text, std::string_view origin);

    // Why the text is not a sound environment file: the JSON path ("(file)" for the whole text) and what was
    // expected. No value when it is sound. Logs nothing (start-up turns it into its stop message).
    struct Problem {
        std::string where, what;
    };
    static std::optional<Problem> Check(std::string_view text);

    // The value of `key`, or `fallback` when there is none.
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    bool Has(std::string_view key) const;
    // Adds or replaces one setting (tests, command-line overrides).
    void Set(std::string_view key, std::string_view value);
    void Clear() { values_.clear(); }

    const Map& values() const { return values_; }

  private:
    static std::optional<Problem> Parse(std::string_view text, Map& out);
    Map values_;
};

}  // namespace decant::device
