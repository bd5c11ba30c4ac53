#ifdef DECANT_HAVE_SDL

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/ScratchDir.h"
#include "platform/store/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Starts a program with extra environment entries; its output goes to `log`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log,
            int keepFd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    for (auto& e : env)
        putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

bool WaitExit(pid_t pid, std::chrono::milliseconds limit, int* status) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // Xvfb picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb = Spawn(
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "720x1000x24", "-nolisten", "tcp"},
            {}, dir / "xvfb.log", fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        // The test command installs Xvfb: one that is there and does not start is a failure, not a skip.
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: "
                                     << decant::store::ReadFile(dir / "xvfb.log").value_or("(no log)");
        display = ":" + number;
    }
    void TearDown() override {
        if (game > 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }
    std::string Xdotool(const std::string& args) {
        return Output("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
    }

    decant::testsupport::ScratchDir dir{"window"};
    std::string display;
    pid_t xvfb = -1, game = -1;
};

// The real window under a virtual display: two clicks on two bottles pour one into the other, and the state
// written when the game quits shows it.
TEST_F(WindowTest, TwoClicksOnTwoBottlesPour) {
    fs::path state = dir / "state.json";
    fs::path levels = fs::path(DECANT_SOURCE_DIR) / "tests" / "sdl" / "fixture_levels.json";
    game = Spawn({DECANT_BINARY, "play", "--scene", "2", "--data-dir", (dir / "data").string(), "--levels",
                  levels.string(), "--state-out", state.string()},
                 // The display libraries keep allocations until exit, which a sanitised build would
                 // report as leaks of the game's.
                 {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                  "ASAN_OPTIONS=detect_leaks=0"},
                 dir / "game.log");
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        window = Xdotool("search --name Decant");
        if (window.empty()) std::this_thread::sleep_for(100ms);
    }
    if (auto nl = window.find('\n'); nl != std::string::npos) window.resize(nl);
    ASSERT_FALSE(window.empty()) << "no window appeared";
    // Window geometry, then the fixture level's three bottles from the shipped layout.
    std::string geo = Xdotool("getwindowgeometry --shell " + window);
    auto value = [&](const char* key) {
        auto p = geo.find(std::string(key) + "=");
        return p == std::string::npos ? 0 : std::atoi(geo.c_str() + p + std::strlen(key) + 1);
    };
    int wx = value("X"), wy = value("Y"), ww = value("WIDTH"), wh = value("HEIGHT");
    ASSERT_GT(ww, 0);
    std::ifstream layoutsFile(fs::path(DECANT_SOURCE_DIR) / "data" / "layouts.json");
    auto layouts = nlohmann::json::parse(layoutsFile);
    nlohmann::json slots;
    for (auto& holder : layouts["bottlesPositionsHolder"])
        if (holder["bottles"] == 3) slots = holder["slots"];
    ASSERT_EQ(slots.size(), 3u);
    // 10 world units across the 720 x 1280 design screen, fitted into the window.
    float scale = std::min(static_cast<float>(ww) / 720.0f, static_cast<float>(wh) / 1280.0f);
    float ox = (static_cast<float>(ww) - 720 * scale) / 2, oy = (static_cast<float>(wh) - 1280 * scale) / 2;
    auto click = [&](int bottle) {
        float x = slots[static_cast<size_t>(bottle)][0], y = slots[static_cast<size_t>(bottle)][1];
        float dx = (x / 5.0f + 1) * 360.0f, dy = (1 - y / (5.0f * 1280.0f / 720.0f)) * 640.0f;
        int sx = wx + static_cast<int>(ox + dx * scale), sy = wy + static_cast<int>(oy + dy * scale);
        Xdotool("mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy) + " click 1");
    };
    // Waits on a condition, with a generous cap for a loaded machine, rather than for a fixed time.
    auto waitFor = [](const std::function<bool()>& done, std::chrono::milliseconds cap) {
        for (auto end = std::chrono::steady_clock::now() + cap; std::chrono::steady_clock::now() < end;) {
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return done();
    };
    // The game scene has started once its first frame flushed the preference store.
    ASSERT_TRUE(waitFor([&] { return fs::exists(dir / "data" / "prefs.json"); }, 30s))
        << "the scene never started";
    const fs::path saved = dir / "data" / "SaveLine.json";
    click(0);
    // The lift shows in the board the game saves before the pour; the second click waits for nothing more
    // than the first one's frame.
    std::this_thread::sleep_for(100ms);
    click(2);
    // The pour has ended once the board after it is saved: the target holds one layer.
    EXPECT_TRUE(waitFor(
        [&] {
            auto text = decant::store::ReadFile(saved);
            auto save = nlohmann::json::parse(text.value_or(""), nullptr, false);
            return save.is_object() && save["colorBackArr"].size() == 3 &&
                   save["colorBackArr"][2]["numberColors"] == 1;
        },
        30s))
        << "the pour never ended";
    // Quitting as the desktop asks a program to: SDL turns the signal into a quit event.
    kill(game, SIGTERM);
    int status = 0;
    ASSERT_TRUE(WaitExit(game, 10s, &status)) << "the game did not quit";
    game = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    std::ifstream in(state);
    ASSERT_TRUE(in) << "no state written; game log: " << Output("cat " + (dir / "game.log").string());
    auto s = nlohmann::json::parse(in);
    ASSERT_EQ(s["bottles"].size(), 3u);
    EXPECT_EQ(s["bottles"][2]["numberOfColorsInBottle"], 1) << s.dump();
    EXPECT_EQ(s["bottles"][2]["bottleColors"][0], s["bottles"][0]["bottleColors"][3]) << s.dump();
    EXPECT_EQ(s["bottles"][0]["numberOfColorsInBottle"], 3) << s.dump();
}

}  // namespace

#endif  // DECANT_HAVE_SDL
