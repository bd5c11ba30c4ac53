// Drift guard: flow scripts run through the automation driver, their answers compared with recorded ones,
// frame for frame. Every frame a script runs is summed up by a hash of the driver's `state` answer (all of it
// but `objects` and `sequences`); every command's own answer is kept whole.
//
// A change that alters behaviour on purpose records the fixtures again, in the same commit, and says why:
//     DECANT_RECORD_DRIFT=1 ./build/decant_tests --gtest_filter='DriftGuard*'
// writes tests/fixtures/drift/<script>.json in the source tree.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/ScratchDir.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "levels/DataLoader.h"

namespace decant::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSourceDir = DECANT_SOURCE_DIR;
const fs::path kFixtureDir = kSourceDir / "tests/fixtures/drift";

bool Recording() {
    const char* v = std::getenv("DECANT_RECORD_DRIFT");
    return v && *v && std::string(v) != "0";
}

std::string Hash(const json& state) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : state.dump()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

json Stripped(json answer) {
    if (answer.is_object()) {
        answer.erase("objects");
        answer.erase("sequences");
    }
    return answer;
}

// One run of a script: the game, the driver on it and the data folder they share across relaunches.
class Runner {
  public:
    Runner(const std::string& name, const json& levels) {
        dir_ = scratch_.path() / name;
        fs::create_directories(dir_);
        options_.command = "drive";
        options_.scene = 2;
        options_.dataDir = dir_.string();
        if (levels.is_string()) options_.levels = (kSourceDir / levels.get<std::string>()).string();
        Launch();
    }
    ~Runner() {
        if (app_) app_->Quit();
        driver_.reset();
        app_.reset();
    }
    bool ok() const { return app_ != nullptr; }

    // Runs one command; `frames` gets the hash of the state after every frame it ran. Answers the command as
    // it is to be recorded (a `settle` becomes the `frames` it took) and its answer.
    std::pair<json, json> Run(const json& cmd, std::vector<std::string>& frames) {
        const std::string op = cmd.value("op", "");
        if (op == "relaunch") {
            app_->Quit();
            driver_.reset();
            app_.reset();
            Launch();
            if (!app_) return {cmd, json{{"ok", false}}};
            json answer = driver_->Handle(R"({"op":"state"})");  // the first frame runs inside
            frames.push_back(Hash(Stripped(answer)));
            return {cmd, Stripped(answer)};
        }
        if (op == "save_file") {
            app_->writer().Drain();  // saves are written off the frame: read what they leave on disk
            std::ifstream in(dir_ / "SaveLine.json", std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return {cmd, json{{"ok", true}, {"exists", static_cast<bool>(in)}, {"text", text.str()}}};
        }
        if (op == "settle") {
            // Until no bottle moves or receives, then long enough for the completion step and its save.
            int n = 0, quiet = 0;
            json last;
            while (quiet < 20 && n < 60 * 30) {
                last = Frame(frames);
                ++n;
                bool busy = false;
                for (const json& b : State().value("bottles", json::array()))
                    busy = busy || b.value("Active", false) || b.value("Set", false);
                quiet = busy ? 0 : quiet + 1;
            }
            return {json{{"op", "frames"}, {"n", n}}, last};
        }
        long long n = -1;
        if (op == "frames" && cmd.contains("n")) n = cmd["n"].get<long long>();
        if (op == "advance" && cmd.contains("seconds"))
            n = static_cast<long long>(std::ceil(cmd["seconds"].get<double>() / options_.step - 1e-9));
        if (n > 0) {
            json last;
            for (long long i = 0; i < n; ++i)
                last = Frame(frames);
            return {cmd, last};
        }
        const long long before = FrameCount();
        json answer = Stripped(driver_->Handle(cmd.dump()));
        if (FrameCount() != before) frames.push_back(Hash(Stripped(State())));
        return {cmd, answer};
    }

  private:
    void Launch() {
        std::string error;
        app_ = GameApp::Create(options_, &error);
        if (!app_) {
            ADD_FAILURE() << error;
            return;
        }
        app_->Start();
        driver_ = std::make_unique<Driver>(*app_);
    }
    json State() { return app_->State(); }
    long long FrameCount() { return static_cast<long long>(app_->world().time().frameCount); }
    json Frame(std::vector<std::string>& frames) {
        json answer = Stripped(driver_->Handle(R"({"op":"frames","n":1})"));
        frames.push_back(Hash(Stripped(State())));
        return answer;
    }

    testsupport::ScratchDir scratch_{"drift"};  // first: it outlives the game on it
    fs::path dir_;
    Options options_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<Driver> driver_;
};

// [SECTION] The scripts, as they were written when the fixtures were recorded

json Op(const char* op) {
    return {{"op", op}};
}
json TapBottle(int index) {
    return {{"op", "tap_bottle"}, {"index", index}};
}
json Click(const std::string& name) {
    return {{"op", "click"}, {"name", name}};
}
json SetPref(const std::string& key, int value) {
    return {{"op", "set_pref"}, {"key", key}, {"int", value}};
}
json Advance(double seconds) {
    return {{"op", "advance"}, {"seconds", seconds}};
}
json Find(const std::string& name) {
    return {{"op", "find"}, {"name", name}};
}
json LoadScene() {
    return {{"op", "load_scene"}, {"index", 2}};
}

struct Script {
    std::string name;
    json levels;  // a catalogue under the source tree, or null for the shipped one
    std::vector<json> commands;
};

const std::vector<common::Move>& StoredSolution(int levelNumber) {
    static const common::GameLevelSettings catalogue = [] {
        std::ifstream in(kSourceDir / "data/levels.json");
        json j = json::parse(in);
        common::GameLevelSettings s;
        for (const json& level : j["game_levels"]) {
            common::Level l;
            std::vector<common::Move> moves;
            for (const json& m : level["solution"])
                moves.push_back({m[0].get<int>(), m[1].get<int>()});
            l.solution = moves;
            s.game_levels.push_back(l);
        }
        return s;
    }();
    return *catalogue.game_levels[static_cast<size_t>(levelNumber - 1)].solution;
}

// Opens level N of the shipped catalogue afresh, with the given prefs set first.
void OpenLevel(std::vector<json>& c, int level, const std::vector<std::pair<std::string, int>>& prefs = {}) {
    const bool firstVisit = std::none_of(
        c.begin(), c.end(), [&](const json& cmd) { return cmd == SetPref("current_Level_Index", level); });
    c.push_back(SetPref("current_Level_Index", level));
    for (const auto& [key, value] : prefs)
        c.push_back(SetPref(key, value));
    c.push_back(LoadScene());
    c.push_back(Op("state"));
    c.push_back(Advance(1));
    // The prize wheel opens by itself on its first level; the player closes it.
    if (level == 11) c.insert(c.end(), {Click("CancleBtn"), Advance(1), Op("state")});
    // So does the style prompt of levels 3, 10 and 15 on the first visit.
    const char* prompt = level == 3    ? "DisableThisGameObj"
                         : level == 10 ? "DisableThisGameObj_1"
                         : level == 15 ? "DisableThisGameObj_4"
                                       : nullptr;
    if (prompt && firstVisit) c.insert(c.end(), {Click(prompt), Advance(1)});
    // Level 7's prompt has the extra bottle tapped; level 9's is passed by the scripts (see bonus_prompts).
    if (level == 7 && firstVisit) c.insert(c.end(), {Click("AddBottleTutorial"), Advance(1)});
}

void Pour(std::vector<json>& c, int from, int to) {
    c.push_back(TapBottle(from));
    c.push_back(TapBottle(to));
    c.push_back(Op("settle"));
    c.push_back(Op("state"));
}

std::vector<Script> Scripts() {
    std::vector<Script> s;
    {
        // Fixture level 1: [R B B B], [B R R R], empty; two full bottles win.
        Script p{"pours_and_refusals", "tests/fixtures/board_levels.json", {Op("state")}};
        auto& c = p.commands;
        c.insert(c.end(), {TapBottle(0), Op("state"), TapBottle(0), Op("state")});   // lift, put back
        c.insert(c.end(), {TapBottle(0), TapBottle(1), Advance(0.5), Op("state")});  // blue onto red: refused
        c.insert(c.end(), {TapBottle(0), TapBottle(2), Op("state"), TapBottle(1), TapBottle(2)});  // busy
        c.insert(c.end(), {Op("settle"), Op("state"), Op("save_file")});
        Pour(c, 1, 0);                                                               // three reds complete b0
        c.insert(c.end(), {TapBottle(0), TapBottle(2), Advance(0.5), Op("state")});  // a corked bottle
        Pour(c, 1, 2);                                                               // the win
        c.insert(c.end(), {Advance(3), Op("state"), Op("prefs"), Op("save_file")});
        s.push_back(p);
    }
    {
        Script b{"back_step", nullptr, {}};
        auto& c = b.commands;
        OpenLevel(c, 3, {{"Bonus_3", 3}});
        c.push_back(Click("DelAndUseBonus_3"));  // nothing to undo yet
        const auto& moves = StoredSolution(3);
        c.insert(c.end(), {TapBottle(moves[0].from), TapBottle(moves[0].to), Click("DelAndUseBonus_3")});
        c.insert(c.end(), {Op("settle"), Op("state")});
        Pour(c, moves[1].from, moves[1].to);
        c.insert(c.end(), {Click("DelAndUseBonus_3"), Advance(0.5), Op("state"), Op("save_file")});
        c.insert(c.end(),
                 {Click("DelAndUseBonus_3"), Advance(0.5), Op("state"), Op("save_file"), Op("prefs")});
        c.insert(c.end(), {Click("DelAndUseBonus_3"), Advance(0.5), Op("state"), Op("prefs")});
        s.push_back(b);
    }
    {
        Script m{"mix", nullptr, {}};
        auto& c = m.commands;
        OpenLevel(c, 9, {{"Bonus_1", 3}, {"BonusTutorial_9", 1}});
        c.insert(c.end(),
                 {Click("DelAndUseBonus_1"), TapBottle(0), Advance(1), Op("state"), Op("save_file")});
        c.insert(c.end(), {Click("DelAndUseBonus_1"), TapBottle(4), Advance(1), Op("state"), Op("prefs")});
        c.insert(c.end(), {Click("DelAndUseBonus_1"), Click("DelAndUseBonus_1"), Op("state"), Op("prefs")});
        const auto& moves = StoredSolution(9);
        Pour(c, moves[0].from, moves[0].to);
        c.insert(c.end(), {Click("DelAndUseBonus_1"), TapBottle(moves[0].to), Advance(1), Op("state")});
        s.push_back(m);
    }
    {
        // The prompts of levels 7 and 9 done as they ask, then not shown again when the level restarts.
        Script p{"bonus_prompts", nullptr, {}};
        auto& c = p.commands;
        c.insert(c.end(), {SetPref("current_Level_Index", 7), LoadScene(), Advance(1),
                           Find("TutorialPanel_2"), TapBottle(0), Op("state"), Click("AddBottleTutorial"),
                           Advance(1), Op("state"), Find("TutorialPanel_2"), Op("prefs")});
        c.insert(c.end(), {LoadScene(), Advance(1), Find("TutorialPanel_2"), Op("state")});
        OpenLevel(c, 9, {{"Bonus_1", 2}});
        c.insert(c.end(), {Find("TutorialSwitchSetter"), Click("TutorialSwitch"), Op("state"),
                           Find("TutorialSwitchSetter"), TapBottle(0), Click("TutorialSwitchSetter"),
                           Advance(1), Op("state"), Find("TutorialPanel_3"), Op("prefs")});
        c.insert(c.end(), {LoadScene(), Advance(1), Find("TutorialPanel_3"), Op("state")});
        s.push_back(p);
    }
    {
        Script e{"extra_bottle", nullptr, {}};
        auto& c = e.commands;
        OpenLevel(c, 8, {{"Bonus_0", 2}});
        c.insert(c.end(), {Click("DelAndUseBonus_0"), Advance(1), Op("state"), Click("DelAndUseBonus_0")});
        Pour(c, 0, 6);
        Pour(c, 6, 4);
        c.insert(c.end(), {Op("save_file"), Op("prefs")});
        s.push_back(e);
    }
    {
        Script r{"save_and_restart", nullptr, {}};
        auto& c = r.commands;
        OpenLevel(c, 3, {{"Bonus_2", 1}});
        const auto& moves = StoredSolution(3);
        Pour(c, moves[0].from, moves[0].to);
        Pour(c, moves[1].from, moves[1].to);
        c.insert(c.end(), {Op("save_file"), Op("relaunch"), Op("state"), Op("save_file")});
        Pour(c, moves[2].from, moves[2].to);
        c.insert(c.end(), {LoadScene(), Op("state")});  // the scene again: the save brings the board back
        c.insert(c.end(), {Click("DelAndUseBonus_2"), Advance(2), Op("state"), Op("save_file"), Op("prefs")});
        const auto& again = StoredSolution(3);
        for (size_t i = 0; i < again.size(); ++i)
            Pour(c, again[i].from, again[i].to);
        c.insert(c.end(), {Op("relaunch"), Op("save_file"), Op("prefs")});
        s.push_back(r);
    }
    {
        // [R G B Y], [Y B G R], [B Y R G], [G Y B R], empty: after the yellow pours into the empty bottle no
        // move is left.
        Script t{"stalemate", "tests/fixtures/drift/stalemate_levels.json", {Op("state"), Find("StaleMate")}};
        auto& c = t.commands;
        Pour(c, 0, 4);
        c.insert(c.end(), {Advance(1), Find("StaleMate"), Op("prefs"), Op("save_file")});
        c.insert(c.end(), {Click("ClosedPanel"), Advance(0.5), Find("StaleMate"), Op("state")});
        s.push_back(t);
    }
    {
        Script l{"levels_1_to_20", nullptr, {}};
        auto& c = l.commands;
        for (int level = 1; level <= 20; ++level) {
            // The stored solution of level 9 is for its board before the prompt's mix.
            OpenLevel(c, level,
                      level == 9 ? std::vector<std::pair<std::string, int>>{{"BonusTutorial_9", 1}}
                                 : std::vector<std::pair<std::string, int>>{});
            for (const common::Move& m : StoredSolution(level))
                c.push_back({{"op", "pour_move"}, {"from", m.from}, {"to", m.to}});
            c.insert(c.end(), {Advance(1), Op("state"), Op("save_file")});
        }
        s.push_back(l);
    }
    return s;
}

// [SECTION] Recording and replay

void Record(const Script& script) {
    Runner runner(script.name, script.levels);
    ASSERT_TRUE(runner.ok());
    fs::create_directories(kFixtureDir);
    std::ofstream out(kFixtureDir / (script.name + ".json"));
    out << "{\"script\":" << json(script.name).dump() << ",\"levels\":" << script.levels.dump()
        << ",\"steps\":[\n";
    bool first = true;
    const auto run = [&](const json& command) {
        std::vector<std::string> frames;
        auto [cmd, answer] = runner.Run(command, frames);
        EXPECT_TRUE(answer.value("ok", false))
            << script.name << ": " << cmd.dump() << " -> " << answer.dump();
        json step = {{"cmd", cmd}, {"answer", answer}, {"frames", frames}};
        out << (first ? "" : ",\n") << step.dump();
        first = false;
        return answer;
    };
    for (const json& command : script.commands) {
        if (command["op"] != "pour_move") {
            run(command);
            continue;
        }
        // A stored move is one pour of the game, hidden levels included.
        const int from = command["from"], to = command["to"];
        run(Op("state"));
        run(TapBottle(from));
        run(TapBottle(to));
        run(Op("settle"));
        run(Op("state"));
    }
    out << "\n]}\n";
}

void Replay(const std::string& name) {
    std::ifstream in(kFixtureDir / (name + ".json"));
    ASSERT_TRUE(in) << "no fixture for " << name << ": record it (see the top of this file)";
    const json fixture = json::parse(in);
    Runner runner(name, fixture["levels"]);
    ASSERT_TRUE(runner.ok());
    const json& steps = fixture["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const json& step = steps[i];
        std::vector<std::string> frames;
        auto [cmd, answer] = runner.Run(step["cmd"], frames);
        const std::vector<std::string> want = step["frames"];
        for (size_t f = 0; f < std::min(frames.size(), want.size()); ++f)
            ASSERT_EQ(frames[f], want[f])
                << name << " step " << i << " " << step["cmd"].dump() << ": frame " << f
                << " of the step differs (state now " << Stripped(answer).dump() << ")";
        ASSERT_EQ(frames.size(), want.size()) << name << " step " << i << " " << step["cmd"].dump();
        ASSERT_EQ(answer, step["answer"]) << name << " step " << i << " " << step["cmd"].dump() << "\n"
                                          << json::diff(step["answer"], answer).dump();
    }
}

class DriftGuard : public ::testing::TestWithParam<std::string> {};

TEST_P(DriftGuard, TheScriptAnswersAsRecorded) {
    if (Recording()) {
        for (const Script& s : Scripts())
            if (s.name == GetParam()) Record(s);
        return;
    }
    Replay(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, DriftGuard,
                         ::testing::Values("pours_and_refusals", "back_step", "mix", "bonus_prompts",
                                           "extra_bottle", "save_and_restart", "stalemate", "levels_1_to_20"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace decant::app
