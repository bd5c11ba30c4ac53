// The game killed at random moments of play comes back with whole files and the board it had.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "../support/ScratchDir.h"
#include "levels/DataLoader.h"
#include "levels/PersonalBests.h"

extern char** environ;

namespace decant {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool LongMode() {
    const char* v = std::getenv("DECANT_LONG");
    return v && std::string(v) == "1";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bot on the data folder: its argument list.
std::vector<std::string> BotArgs(const fs::path& dataDir, int seed) {
    // With the simulated network, so that some kills land during adverts.
    return {DECANT_BINARY, "play",
            "--headless",  "--bot",
            "--scene",     "2",
            "--data-dir",  dataDir.string(),
            "--seed",      std::to_string(seed),
            "--sim",       (fs::path(DECANT_SOURCE_DIR) / "data" / "sim.json").string()};
}

// Starts the bot on the data folder and kills it with SIGKILL after `ms` milliseconds.
void PlayAndKill(const fs::path& dataDir, int seed, int ms) {
    std::vector<std::string> args = BotArgs(dataDir, seed);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The bot plays the level the folder holds to its win (ten minutes of game time at most); answers what it
// printed.
std::string BotWinsOneLevel(const fs::path& dataDir, int seed) {
    std::string cmd;
    for (const std::string& a : BotArgs(dataDir, seed))
        cmd += a + " ";
    cmd += "--levels-count 1 --frames 36000 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get()))
        out += buf.data();
    return out;
}

// Runs the driver on the folder and answers its answers to the commands.
std::vector<json> Drive(const fs::path& dataDir, const std::string& commands) {
    fs::path in = dataDir.parent_path() / "commands.txt";
    std::ofstream(in) << commands;
    std::string cmd = std::string(DECANT_BINARY) + " drive --scene 2 --data-dir " + dataDir.string() + " < " +
                      in.string() + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::vector<json> answers;
    std::array<char, 1 << 16> buf;
    std::string line;
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get())) {
        line += buf.data();
        if (!line.empty() && line.back() == '\n') {
            answers.push_back(json::parse(line, nullptr, false));
            line.clear();
        }
    }
    return answers;
}

// Layers of each colour on the board (by colour text), counting only the layers a bottle holds.
std::map<std::string, int> LayersOnBoard(const json& bottles) {
    std::map<std::string, int> count;
    for (const json& b : bottles) {
        int n = b["numberOfColorsInBottle"].get<int>();
        for (int k = 0; k < n; ++k)
            ++count[b["bottleColors"][static_cast<size_t>(k)].get<std::string>()];
    }
    return count;
}

std::map<std::string, int> LayersOfLevel(const common::Level& level) {
    std::map<std::string, int> count;
    for (const common::Bottle& b : level.numberOfBottlesOnlevel)
        for (int k = 0; k < b.numberOfColorsInBottle; ++k)
            ++count[b.bottleColors[static_cast<size_t>(k)].ToHex()];
    return count;
}

// The bottle's layers, bottom first, as colour texts.
std::vector<std::string> LayersOf(const json& bottle) {
    std::vector<std::string> layers;
    for (int k = 0; k < bottle["numberOfColorsInBottle"].get<int>(); ++k)
        layers.push_back(bottle["bottleColors"][static_cast<size_t>(k)].get<std::string>());
    return layers;
}
std::vector<std::string> LayersOfRecord(const json& record) {
    std::vector<std::string> layers;
    const char* names[] = {"colorBack1", "colorBack2", "colorBack3", "colorBack4"};
    for (int k = 0; k < record["numberColors"].get<int>() && k < 4; ++k)
        layers.push_back(record[names[k]].get<std::string>());
    return layers;
}
bool Sorted(const std::vector<std::string>& layers) {
    return layers.size() == 4 && std::all_of(layers.begin(), layers.end(), [&](auto& l) {
               return l.substr(0, 6) == layers[0].substr(0, 6);
           });
}

// Each kill lands at a random moment of the bot's play (between a pour's return and its completion step
// too); the game comes back on the same folder with whole files, a board play can produce (every sorted
// bottle corked and counted) that equals the saved one, and the bot wins that level.
TEST(CrashRecovery, KilledAtRandomFramesComesBackWhole) {
    auto loaded = levels::LoadGameData(fs::path(DECANT_SOURCE_DIR) / "data");
    ASSERT_TRUE(std::holds_alternative<levels::GameData>(loaded));
    const auto& catalogue = std::get<levels::GameData>(loaded).levels.game_levels;

    const int kills = LongMode() ? 300 : 20;
    const testsupport::ScratchDir scratch("crash");
    const fs::path root = scratch.path();
    fs::path dataDir = root / "data";
    fs::create_directories(dataDir);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay(30, LongMode() ? 1500 : 700);
    int boardsCompared = 0, uncorkedOnDisk = 0;
    std::map<int, levels::LevelBest> bestsSoFar;  // what the bests file held after the last run

    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        PlayAndKill(dataDir, k + 1, delay(rng));

        // Neither file is ever torn: both parse, and nothing was kept aside as damaged.
        ASSERT_FALSE(fs::exists(dataDir / "prefs.json.corrupt"));
        ASSERT_FALSE(fs::exists(dataDir / "SaveLine.json.corrupt"));
        ASSERT_FALSE(fs::exists(dataDir / "bests.json.corrupt"));
        // Every personal best won before the kill is still there, never worse.
        {
            const levels::PersonalBests bests(dataDir);
            for (const auto& [level, best] : bestsSoFar) {
                ASSERT_TRUE(bests.Best(level)) << "level " << level;
                EXPECT_LE(bests.Best(level)->pours, best.pours) << "level " << level;
            }
        }
        if (fs::exists(dataDir / "prefs.json")) {
            json prefs = json::parse(ReadAll(dataDir / "prefs.json"), nullptr, false);
            ASSERT_TRUE(prefs.is_object()) << ReadAll(dataDir / "prefs.json");
        }
        std::string saved = fs::exists(dataDir / "SaveLine.json") ? ReadAll(dataDir / "SaveLine.json") : "";
        json save = saved.empty() ? json() : json::parse(saved, nullptr, false);
        ASSERT_FALSE(save.is_discarded()) << saved;

        // The game comes back on the same folder with a board that holds every layer of its level.
        auto answers = Drive(dataDir, "{\"op\":\"state\"}\n{\"op\":\"prefs\"}\n{\"op\":\"quit\"}\n");
        ASSERT_EQ(answers.size(), 3u);
        const json& state = answers[0];
        ASSERT_EQ(state["ok"], true);
        int level = state["level"].get<int>();
        ASSERT_GE(level, 1);
        ASSERT_LE(level, static_cast<int>(catalogue.size()));
        int corked = 0;
        for (const json& b : state["bottles"]) {
            int n = b["numberOfColorsInBottle"].get<int>();
            ASSERT_GE(n, 0);
            ASSERT_LE(n, 4);
            // A board play can produce: every sorted bottle is corked, and only those.
            EXPECT_EQ(b["Full"].get<bool>(), Sorted(LayersOf(b))) << state.dump();
            corked += b["Full"].get<bool>() ? 1 : 0;
        }
        EXPECT_EQ(state["bottle_fulled"].get<int>(), corked) << state.dump();
        EXPECT_EQ(LayersOnBoard(state["bottles"]), LayersOfLevel(catalogue[static_cast<size_t>(level - 1)]))
            << state.dump();

        // When a board was saved, the board shown is the saved one.
        bool dataIsSave = answers[1]["ints"].value("DataIsSave", 0) == 1;
        if (dataIsSave && save.is_object()) {
            ASSERT_TRUE(save.contains("colorBackArr")) << saved;
            const json& records = save["colorBackArr"];
            ASSERT_LE(records.size(), state["bottles"].size()) << saved;
            for (size_t i = 0; i < records.size(); ++i) {
                const json& r = records[i];
                const json& b = state["bottles"][i];
                EXPECT_EQ(LayersOf(b), LayersOfRecord(r)) << "bottle " << i << "\n" << saved;
                const bool sorted = Sorted(LayersOfRecord(r));
                EXPECT_EQ(b["Full"].get<bool>(), r["Full"].get<bool>() || sorted) << "bottle " << i;
                if (sorted && !r["Full"].get<bool>()) ++uncorkedOnDisk;
            }
            ++boardsCompared;
        }

        // The restored level can be played on to its win.
        const std::string bot = BotWinsOneLevel(dataDir, 1000 + k);
        EXPECT_NE(bot.find("level " + std::to_string(level) + " won"), std::string::npos)
            << "the bot did not win the restored level " << level << ": " << bot << "\n"
            << state.dump();
        const levels::PersonalBests bests(dataDir);
        EXPECT_TRUE(bests.Best(level)) << "the win of level " << level << " left no best";
        bestsSoFar = bests.all();
    }
    // The bests check at the top of each kill had something to check (how many levels the bot reaches in its
    // time depends on the machine, so only that it reached one).
    EXPECT_FALSE(bestsSoFar.empty()) << "no win left a best to check across the kills";
    // The comparison above ran: a guard that never runs checks nothing.
    EXPECT_GT(boardsCompared, 0) << "no kill left a saved board to compare";
    std::printf(
        "crash recovery: %d kills, %d saved boards compared, %d saved with a sorted bottle not yet "
        "corked\n",
        kills, boardsCompared, uncorkedOnDisk);
}

}  // namespace
}  // namespace decant
