#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/ScratchDir.h"
#include "platform/engine/Log.h"

namespace decant::store::testing {

using TempDir = testsupport::ScratchDir;

// The id of a process known to be gone: a child that ended and was reaped (a made-up number may belong to a
// live process on a busy machine).
inline pid_t DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Collects what is logged while it lives.
class LogCapture {
  public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    LogCapture() {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::size_t Warnings() const {
        std::size_t n = 0;
        for (const auto& line : lines)
            n += line.level != engine::LogLevel::Info;
        return n;
    }
    std::string All() const {
        std::string all;
        for (const auto& line : lines)
            all += line.text + "\n";
        return all;
    }

    std::vector<Line> lines;

  private:
    engine::Log::Sink previous_;
};

}  // namespace decant::store::testing
