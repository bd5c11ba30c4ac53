// A long run of the bot through the real taps and rewards with an ad network that fails at random: the
// board and the coins stay sound after every frame, and nothing grows from level to level.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/FrameRunner.h"
#include "../support/ScratchDir.h"
#include "BoardInvariants.h"
#include "app/Bot.h"
#include "app/GameApp.h"
#include "app/RunStats.h"
#include "app/Scenes.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"

extern char** environ;

namespace decant {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool LongMode() {
    const char* v = std::getenv("DECANT_LONG");
    return v && std::string(v) == "1";
}

const fs::path kFailingSim = fs::path(DECANT_SOURCE_DIR) / "tests/fixtures/sim_failing.json";
using testsupport::kStep;
// Game time the bot may take for one level, win screen and ads included, before the run counts as stuck
// (the slowest level of the normal run takes about a fifth of it).
constexpr double kSecondsPerLevel = 120;

// The binary's frame limit, per level: twice the slowest level's time, so a stuck run ends soon.
constexpr double kBinarySecondsPerLevel = 45;

// The normal suite plays the first 30 levels. The long mode plays the whole catalogue in parts, each from a
// fresh data folder starting at its first level, so that every part stays well inside the suite's time
// limit per test under the sanitizers too (and the parts run side by side).
constexpr int kPartLevels = 100;
constexpr int kParts = 8;

struct Part {
    int first = 1;
    int levels = 0;  // none: this part is played in the long mode only
};

Part PartToPlay(int part, std::size_t catalogueSize) {
    const int catalogue = static_cast<int>(catalogueSize);
    if (!LongMode()) return part == 0 ? Part{1, std::min(30, catalogue)} : Part{};
    const int first = part * kPartLevels + 1;
    const int last = part == kParts - 1 ? catalogue : std::min(catalogue, first + kPartLevels - 1);
    return {first, std::max(0, last - first + 1)};
}

const std::vector<common::Level>& Catalogue() {
    static const std::vector<common::Level> catalogue = [] {
        auto loaded = levels::LoadGameData(fs::path(DECANT_SOURCE_DIR) / "data");
        if (auto* e = std::get_if<levels::LoadError>(&loaded)) ADD_FAILURE() << e->ToString();
        return std::get<levels::GameData>(loaded).levels.game_levels;
    }();
    return catalogue;
}

class Soak : public ::testing::TestWithParam<int> {};

using TempDir = testsupport::ScratchDir;

// The buttons a tap would reach now: what a stuck run is waiting in front of.
std::string ReachableButtons(engine::World& world) {
    std::string names;
    for (const auto& o : world.objects()) {
        auto* button = o->GetComponent<engine::Button>();
        auto* rect = o->GetComponent<engine::UIRect>();
        if (!button || !rect || !button->interactable || !o->activeInHierarchy()) continue;
        if (engine::UI::Raycast(world, rect->Center()) == o.get()) names += " " + o->name();
    }
    return names.empty() ? " none" : names;
}

// The objects that are not a bottle's, whose number must not depend on how many levels were played.
long long SteadyObjects(const app::RunStats& s) {
    return static_cast<long long>(s.objects) - static_cast<long long>(s.boardObjects);
}

// Samples taken once per level; the later ones may not exceed the early ones by more than the slack.
void ExpectNoGrowth(const std::vector<long long>& samples, long long slack, const std::string& what) {
    if (samples.size() < 6) return;
    // The first levels make what lives for the whole run (services, caches); they are the warm-up.
    std::size_t warm = 2, window = std::max<std::size_t>(3, (samples.size() - warm) / 4);
    long long early = *std::max_element(samples.begin() + static_cast<long>(warm),
                                        samples.begin() + static_cast<long>(warm + window));
    long long late = *std::min_element(samples.end() - static_cast<long>(window), samples.end());
    std::ostringstream all;
    for (long long v : samples)
        all << v << " ";
    EXPECT_LE(late, early + slack) << what << " grows from level to level: " << all.str();
}

TEST_P(Soak, TheBotPlaysThroughFailingAdsWithTheBoardAndCoinsSoundAndNothingGrowing) {
    const Part part = PartToPlay(GetParam(), Catalogue().size());
    if (part.levels == 0) GTEST_SKIP() << "this part of the catalogue is played in the long mode only";
    TempDir dir("soak-" + std::to_string(GetParam()));
    store::ScopedPrefStore outerPrefs;
    device::ScopedHeadlessDevice device;
    auto previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    app::Options options;
    options.command = "play";
    options.headless = true;
    options.bot = true;
    // From start-up, as a player opens the game: consent, the remote values, the ads set up, the loader.
    options.scene = app::kStartupScene;
    options.dataDir = (dir.path() / "data").string();
    options.sim = kFailingSim.string();
    options.seed = 7;
    std::string error;
    auto game = app::GameApp::Create(options, &error);
    ASSERT_TRUE(game) << error;
    const auto& catalogue = game->data().levels.game_levels;
    const int levels = part.levels;
    game->prefs().SetInt(common::keys::Tutorial_Complete, 1);
    game->prefs().SetInt(common::keys::current_Level_Index, part.first);
    game->Start();
    app::Bot bot(*game);
    reliability::CoinLedger coins;

    std::vector<long long> objects, heap;
    int shownLevel = -1;
    long long measureAt = -1;
    // A run that wins nothing for kSecondsPerLevel is stuck.
    const long long stuckFrames = static_cast<long long>(kSecondsPerLevel / kStep);
    long long frame = 0, lastWin = 0;
    double slowestLevel = 0;
    std::size_t adRequests = 0;
    for (int won = 0; frame - lastWin < stuckFrames && bot.levelsWon() < levels; ++frame) {
        game->Frame(kStep);
        bot.Tick();
        if (bot.levelsWon() != won) {
            won = bot.levelsWon();
            slowestLevel = std::max(slowestLevel, static_cast<double>(frame - lastWin) * kStep);
            lastWin = frame;
        }
        auto* levle = game->world().FindObjectOfType<levels::LevleGeneartor>();
        if (levle) {
            int number = levle->currentlevelNumberTemp;
            ASSERT_GE(number, 1);
            const common::Level& level = number <= static_cast<int>(catalogue.size())
                                             ? catalogue[static_cast<std::size_t>(number - 1)]
                                             : levle->m_currentLevel;
            ASSERT_TRUE(reliability::BoardInvariantsHold(game->world(), level))
                << "level " << number << ", frame " << frame;
            // Measured a second into each level, once its scene has settled.
            if (number != shownLevel) {
                shownLevel = number;
                measureAt = frame + 60;
            }
        }
        ASSERT_TRUE(coins.Check(game->world())) << "frame " << frame;
        if (frame == measureAt) {
            // The simulated network's list of requests is a record for tests that a real network does not
            // keep; it would read as growth.
            adRequests += game->sdks().ads.loads.size();
            game->sdks().ads.loads.clear();
            game->sdks().ads.loads.shrink_to_fit();
            app::RunStats s = app::MeasureRunStats(game->world());
            objects.push_back(SteadyObjects(s));
            heap.push_back(static_cast<long long>(s.heapBytes));
        }
    }
    engine::Log::SetSink(previousSink);
    // A win screen that never goes on leaves the bot at one level: that is a failure, never a skip.
    ASSERT_EQ(bot.levelsWon(), levels) << "stuck on level " << shownLevel << " after " << frame * kStep
                                       << " s; the buttons a tap reaches:" << ReachableButtons(game->world());
    ExpectNoGrowth(objects, 8, "the live objects");
    // The heap creeps by about 2.5 KB a level (records that grow with play); a leaked bottle (some 20 KB) or
    // scene (hundreds of KB) a level goes far past this.
    ExpectNoGrowth(heap, (256 << 10) + levels * (4 << 10), "the heap");
    RecordProperty("slowest_level_seconds", std::to_string(slowestLevel));
    // The failing network was in play: ads were asked for all along.
    adRequests += game->sdks().ads.loads.size();
    EXPECT_GE(adRequests, static_cast<std::size_t>(levels));
    RecordProperty("ad_requests", std::to_string(adRequests));
    auto series = [](const std::vector<long long>& v) {
        std::string text;
        for (long long x : v)
            text += std::to_string(x) + " ";
        return text;
    };
    RecordProperty("objects_per_level", series(objects));
    RecordProperty("heap_bytes_per_level", series(heap));
    game->Quit();
}

// The binary as a player's machine runs it: exit 0 after the levels, one line per level won.
TEST_P(Soak, TheBinaryExitsCleanlyAfterWinningTheLevels) {
    const Part part = PartToPlay(GetParam(), Catalogue().size());
    if (part.levels == 0) GTEST_SKIP() << "this part of the catalogue is played in the long mode only";
    TempDir dir("soak-binary-" + std::to_string(GetParam()));
    fs::path out = dir.path() / "out.txt", stats = dir.path() / "stats.jsonl";
    const int levels = part.levels;
    // The data folder of a player who has done the tutorial and reached the part's first level; the run
    // starts from start-up.
    fs::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data" / "prefs.json") << json{
        {"ints",
         {{common::keys::Tutorial_Complete, 1},
          {common::keys::current_Level_Index, part.first}}}}.dump();
    std::vector<std::string> args = {
        DECANT_BINARY,    "play",
        "--bot",          "--headless",
        "--levels-count", std::to_string(levels),
        "--sim",          kFailingSim.string(),
        "--seed",         "7",
        "--data-dir",     (dir.path() / "data").string(),
        "--frames",       std::to_string(static_cast<long long>(levels * kBinarySecondsPerLevel / kStep))};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("DECANT_STATS_OUT=" + stats.string());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the run ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream in(out);
    std::string line;
    int won = 0, firstWon = 0;
    const std::regex wonLine(R"(level (\d+) won: \d+ moves, [0-9.]+ s, -?\d+ coins)");
    std::smatch m;
    while (std::getline(in, line)) {
        if (!std::regex_match(line, m, wonLine)) continue;
        if (won++ == 0) firstWon = std::stoi(m[1]);
    }
    EXPECT_EQ(won, levels);
    EXPECT_EQ(firstWon, part.first);

    // When the binary reports its numbers per level (DECANT_STATS_OUT), they do not grow either.
    std::ifstream statsIn(stats);
    std::vector<long long> objects;
    while (std::getline(statsIn, line)) {
        json s = json::parse(line, nullptr, false);
        ASSERT_TRUE(s.is_object()) << line;
        objects.push_back(s["objects"].get<long long>() - s["board_objects"].get<long long>());
    }
    if (!objects.empty()) {
        EXPECT_EQ(static_cast<int>(objects.size()), levels);
        ExpectNoGrowth(objects, 8, "the binary's live objects");
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, Soak, ::testing::Range(0, kParts));

}  // namespace
}  // namespace decant
