#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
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

// Runs `work` in a child process that calls its `ready` once its first write is on disk; waits for that, lets
// it run `microseconds` longer and kills it outright. Answers false when the child never got ready (it died
// first): the round then has nothing to check, and the caller counts it.
inline bool KillWhileWorking(const std::function<void(const std::function<void()>& ready)>& work,
                             useconds_t microseconds) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(fds[0]);
        work([fd = fds[1]] {
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    char byte = 0;
    const bool ready = ::read(fds[0], &byte, 1) == 1;
    ::close(fds[0]);
    if (ready) ::usleep(microseconds);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return ready;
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
