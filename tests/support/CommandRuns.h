#pragma once

// Runs of the command-line tools for tests: `decant levels` in the test's own process, and any command line
// through the shell (the binary itself, the Python tools), with what they printed and their exit code.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/LevelsCommand.h"

namespace decant::testsupport {

struct CommandRun {
    int code = 0;
    std::string out, err;  // err stays empty for Shell, which joins it to out when asked
};

// `decant levels ARGS`, standard input from `input`.
inline CommandRun RunLevels(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    CommandRun r;
    r.code = app::RunLevelsCommand(args, in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A shell command line; its standard error joins the output unless left out.
inline CommandRun Shell(const std::string& command, bool withErrors = true) {
    const std::string cmd = command + (withErrors ? " 2>&1" : " 2>/dev/null");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    CommandRun r;
    std::array<char, 65536> buf;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        r.out += buf.data();
    r.code = WEXITSTATUS(pclose(pipe.release()));
    return r;
}

inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

}  // namespace decant::testsupport
