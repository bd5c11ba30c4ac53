/*
 * Sends every message through Write, which hands it to the installed sink or, with none installed,
 * prints a tagged line to standard error. The sink and the quiet flag are function-local statics,
 * built on first use.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace decant::engine::Log {

namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
bool& Quiet() {
    static bool quiet = false;
    return quiet;
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    // Checked after the sink, so quiet never holds messages back from an installed one.
    if (Quiet()) return;
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    // The precision bounds the read, since a string_view need not be zero-terminated.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

Sink SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void SetQuiet(bool quiet) {
    Quiet() = quiet;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    return out;
}

}  // namespace decant::engine::Log
