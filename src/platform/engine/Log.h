#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace decant::engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Game code logs here; the default sink writes to standard error.
// Tests install a sink to read what was logged.
namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; an empty sink restores the default. Answers the previous one.
Sink SetSink(Sink sink);
// Silences the default sink (the driver keeps standard output clean for its answers either way).
void SetQuiet(bool quiet);
// `text` fit for one log line in printable ASCII, whatever bytes a broken file or a key holds: others
// become '?'.
std::string Printable(std::string_view text);
}  // namespace Log

}  // namespace decant::engine
