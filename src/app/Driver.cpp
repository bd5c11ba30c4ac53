/*
 * Turns lines of JSON into actions on the running game and answers in JSON. A line goes through
 * Handle, which parses it, finds the op's row in kOps and calls that row's function; the function
 * checks its arguments, then acts on the app, often by queueing input and running frames at the
 * fixed step. One setup frame runs before the first answer. Run feeds Handle from a stream and can
 * record the exchange; Replay feeds it recorded lines and compares the answers.
 */
#include "app/Driver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/BoardState.h"
#include "app/GameSceneParts.h"
#include "app/LevelVisit.h"
#include "app/NameSuggestions.h"
#include "app/PressAreas.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/store/Json.h"
#include "services/audio/AudioManager.h"

namespace decant::app {

namespace {
using nlohmann::json;

json Fail(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

// A whole number argument, or nothing when missing or of the wrong type.
std::optional<long long> IntArg(const json& cmd, const char* name) {
    auto it = cmd.find(name);
    if (it == cmd.end() || !it->is_number_integer()) return std::nullopt;
    // A count beyond the signed range would wrap into a small one.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX))
        return std::nullopt;
    return it->get<long long>();
}

// Why `path` may not take a screenshot: only a ".png" file in a folder that exists, outside the data folder
// (whose files the game owns), with no NUL cutting the name short.
std::optional<std::string> ScreenshotPathProblem(const std::string& path,
                                                 const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    if (path.find('\0') != std::string::npos) return "the path holds a NUL character";
    const fs::path file(path);
    if (file.extension() != ".png" || file.stem().empty()) return "the path must name a .png file";
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder \"" + folder.string() + "\" does not exist";
    // symlink_status looks at the link itself, so a link named like a screenshot is refused rather
    // than written through to its target. A missing file is fine: it is about to be made.
    const auto status = fs::symlink_status(file, ec);
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
        return "\"" + path + "\" exists and is not a regular file";
    // Only the folder is resolved, since the file itself may not exist yet. Both sides are made
    // absolute with links and ".." resolved, or two spellings of one folder would compare as
    // different.
    const fs::path where = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const fs::path data = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
    if (!dataDir.empty()) {
        // Compares the paths part by part: the folder is inside when all parts of the data path
        // are matched. With data "/g/save", both "/g/save" and "/g/save/x" are refused, but
        // "/g/save2" passes, which a plain text prefix test would refuse.
        auto [d, w] = std::mismatch(data.begin(), data.end(), where.begin(), where.end());
        if (d == data.end()) return "the path is inside the data folder \"" + dataDir.string() + "\"";
    }
    return std::nullopt;
}
// Whole numbers are taken as well as fractions, so 3 and 3.0 both do. A missing, wrongly typed or
// non-finite value gives nothing, and the caller words the refusal.
std::optional<double> NumberArg(const json& cmd, const char* name) {
    auto it = cmd.find(name);
    if (it == cmd.end() || !it->is_number()) return std::nullopt;
    double v = it->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}
std::optional<std::string> TextArg(const json& cmd, const char* name) {
    auto it = cmd.find(name);
    if (it == cmd.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A name that is not in the scene: the closest ones that are, to tell a typo from a wrong screen.
json Unknown(const std::string& op, const std::string& name, const std::vector<std::string>& closest) {
    std::string error = op + ": no object named \"" + name + "\"";
    for (std::size_t i = 0; i < closest.size(); ++i)
        error += (i == 0 ? "; closest: " : ", ") + closest[i];
    json answer = Fail(error);
    answer["closest"] = closest;
    return answer;
}

// The optional "since" index of `events` and `sounds`: 0 when missing, nothing when not a whole number >= 0.
std::optional<long long> SinceArg(const json& cmd) {
    if (!cmd.contains("since")) return 0;
    auto s = IntArg(cmd, "since");
    if (!s || *s < 0) return std::nullopt;
    return s;
}

// The most frames one command may run: an hour of play at 60 frames a second.
constexpr long long kMaxFrames = 60LL * 60 * 60;
}  // namespace

// Both hooks start out wired to the app's sdks and can be replaced. They capture this driver, so a
// copy's hooks would still go through the driver it was copied from.
Driver::Driver(GameApp& app) : app_(app) {
    events = [this](long long since) { return app_.sdks().Events(since); };
    push = [this](const nlohmann::ordered_json& data, std::string* error) {
        return app_.sdks().DeliverPush(data, error);
    };
}

// Runs n frames of one fixed step each. With n at 0 nothing runs and the answer is the present
// frame and time. The callers keep n within 0 to kMaxFrames (216000).
json Driver::Frames(long long n) {
    for (long long i = 0; i < n; ++i)
        app_.Frame(app_.options().step);
    auto& t = app_.world().time();
    return {{"ok", true}, {"frame", t.frameCount}, {"time", t.time}};
}

// Press and release are both queued before the single frame, so one frame takes in the whole tap.
json Driver::Tap(engine::Vector2 screen) {
    app_.world().QueuePress(screen);
    app_.world().QueueRelease(screen);
    app_.Frame(app_.options().step);
    return {{"ok", true}, {"frame", app_.world().time().frameCount}};
}

namespace {
json RectJson(const PressArea& r) {
    return json::array({r.x, r.y, r.w, r.h});
}
}  // namespace

// Lists logged effects by since, but gives the music's state as it is now. The cast to unsigned
// relies on SinceArg having refused negatives. Without an audio manager the sounds are still
// listed, and the music reads as not playing at volume 0.
json Driver::Sounds(long long since) {
    using services::audio::AudioManager;
    const AudioManager* audio = AudioManager::PeekInstance();
    engine::SoundLog& log = app_.world().sounds();
    json list = json::array();
    for (const engine::SoundLog::Entry& e : log.Since(static_cast<std::uint64_t>(since))) {
        if (e.channel == AudioManager::kMusicChannel) continue;  // the music is answered apart
        std::string clip = audio ? audio->EffectName(e.clip) : std::string();
        if (clip.empty()) clip = e.channel == "bottle" ? "pouring" : e.clip;
        list.push_back({{"index", e.index}, {"clip", clip}, {"channel", e.channel}, {"frame", e.frame}});
    }
    const engine::AudioSource* music = audio ? audio->BG_AS : nullptr;
    const json musicState = {{"playing", music && music->isPlaying()},
                             {"volume", music ? music->volume : 0.0f}};
    return {{"ok", true}, {"sounds", list}, {"next", log.next()}, {"music", musicState}};
}

json Driver::Drag(engine::Vector2 from, engine::Vector2 to, double seconds) {
    engine::World& world = app_.world();
    const double step = app_.options().step;
    // At least one move frame, so 0 seconds still jumps to the end point. The 1e-9 keeps rounding
    // from adding a frame: at a step of 1/60, 0.5 seconds must give 30 frames even if the division
    // comes out a hair above 30. Press and release add one frame each, 32 in all.
    const long long frames = std::max(1LL, static_cast<long long>(std::ceil(seconds / step - 1e-9)));
    world.QueuePress(from);
    app_.Frame(step);
    for (long long i = 1; i <= frames; ++i) {
        // i starts at 1 because the press already stood at t = 0; with 4 frames t is 0.25, 0.5,
        // 0.75 and 1, so the last move arrives before the release.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        world.QueueMove(from + (to - from) * t);
        app_.Frame(step);
    }
    world.QueueRelease(to);
    app_.Frame(step);
    return {{"ok", true}, {"frame", world.time().frameCount}};
}

// One row an op: its name and the function that checks its arguments and answers it.
struct Driver::Op {
    const char* name;
    json (Driver::*run)(const Command&);
};

// Handle takes the first row whose name matches, so each name must stand once. The table has to
// follow the definition of Op, which the header only declares.
const Driver::Op Driver::kOps[] = {
    {"advance", &Driver::OpAdvance},
    {"frames", &Driver::OpFrames},
    {"tap", &Driver::OpTap},
    {"drag", &Driver::OpDrag},
    {"wheel", &Driver::OpWheel},
    {"tap_bottle", &Driver::OpTapBottle},
    {"click", &Driver::OpClick},
    {"state", &Driver::OpState},
    {"find", &Driver::OpFind},
    {"controls", &Driver::OpControls},
    {"prefs", &Driver::OpPrefs},
    {"set_pref", &Driver::OpSetPref},
    {"delete_pref", &Driver::OpDeletePref},
    {"events", &Driver::OpEvents},
    {"sounds", &Driver::OpSounds},
    {"screenshot", &Driver::OpScreenshot},
    {"load_scene", &Driver::OpLoadScene},
    {"goto_level", &Driver::OpGotoLevel},
    {"open_puzzle", &Driver::OpOpenPuzzle},
    {"push", &Driver::OpPush},
    {"quit", &Driver::OpQuit},
};

// A first line that is refused has still run the setup frame. The Command given to an op only
// refers to the parsed object and the line, both gone after this call, so an op must not keep it.
json Driver::Handle(const std::string& line) {
    if (!begun_) {
        // The first scene's Start runs in its first frame: run it, so the first answer sees the scene set up.
        begun_ = true;
        app_.Frame(app_.options().step);
    }
    std::string repeated;
    json cmd = store::ParseJsonNotingRepeats(line, &repeated);
    if (cmd.is_discarded() || !cmd.is_object()) return Fail("not a JSON object");
    // Which of two values would be meant is a guess: neither is acted on.
    if (!repeated.empty()) return Fail("the key \"" + engine::Log::Printable(repeated) + "\" is given twice");
    auto op = TextArg(cmd, "op");
    if (!op) return Fail("missing \"op\"");
    for (const Op& row : kOps)
        if (*op == row.name) return (this->*row.run)(Command{cmd, line});
    return Fail("unknown op \"" + *op + "\"");
}

json Driver::OpAdvance(const Command& c) {
    auto s = NumberArg(c.args, "seconds");
    if (!s || *s < 0) return Fail("advance needs \"seconds\" (a number, 0 or more)");
    // Rounds up to whole frames: at a step of 1/60, 0.11 seconds is 6.6 frames, so 7 run. The
    // limit is tested while the count is still a double, as casting one too large for long long is
    // undefined.
    double frames = std::ceil(*s / app_.options().step - 1e-9);
    if (frames > static_cast<double>(kMaxFrames)) return Fail("advance: at most one hour at a time");
    return Frames(static_cast<long long>(frames));
}

json Driver::OpFrames(const Command& c) {
    auto n = IntArg(c.args, "n");
    if (!n || *n < 0 || *n > kMaxFrames) return Fail("frames needs \"n\" (a whole number, 0 or more)");
    return Frames(*n);
}

json Driver::OpTap(const Command& c) {
    auto x = NumberArg(c.args, "x"), y = NumberArg(c.args, "y");
    if (!x || !y) return Fail("tap needs \"x\" and \"y\" (design pixels)");
    return Tap({static_cast<float>(*x), static_cast<float>(*y)});
}

json Driver::OpDrag(const Command& c) {
    auto point = [&](const char* name) -> std::optional<engine::Vector2> {
        auto it = c.args.find(name);
        if (it == c.args.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
            !(*it)[1].is_number())
            return std::nullopt;
        return engine::Vector2{(*it)[0].get<float>(), (*it)[1].get<float>()};
    };
    auto from = point("from"), to = point("to");
    auto seconds = NumberArg(c.args, "seconds");
    if (!from || !to) return Fail("drag needs \"from\" and \"to\" as [x, y] (design pixels)");
    if (!seconds || *seconds < 0 || *seconds > 60) return Fail("drag needs \"seconds\" from 0 to 60");
    return Drag(*from, *to, *seconds);
}

json Driver::OpWheel(const Command& c) {
    auto x = NumberArg(c.args, "x"), y = NumberArg(c.args, "y"), notches = NumberArg(c.args, "notches");
    if (!x || !y) return Fail("wheel needs \"x\" and \"y\" (design pixels)");
    if (!notches || std::fabs(*notches) > 100) return Fail("wheel needs \"notches\" from -100 to 100");
    engine::World& world = app_.world();
    // The move is queued before the wheel so that the pointer is already at x, y when the turn is
    // handled.
    world.QueueMove({static_cast<float>(*x), static_cast<float>(*y)});
    world.QueueWheel(static_cast<float>(*notches));
    app_.Frame(app_.options().step);
    return {{"ok", true}, {"frame", world.time().frameCount}};
}

json Driver::OpTapBottle(const Command& c) {
    auto index = IntArg(c.args, "index");
    if (!index) return Fail("tap_bottle needs \"index\" (a whole number)");
    engine::Vector3 centre;
    // The range is tested before the cast to int, so a huge index cannot wrap round to a real
    // bottle. BottleCentre then decides whether the bottle exists and fills centre.
    if (*index < 0 || *index > 1000 || !BottleCentre(app_.world(), static_cast<int>(*index), centre))
        return Fail("tap_bottle: no bottle " + std::to_string(*index) + " in this scene");
    auto* camera = engine::Camera::main();
    if (!camera) return Fail("tap_bottle: the scene has no camera");
    return Tap(camera->WorldToScreenPoint(centre));
}

// Clicks by tapping the centre of the object's rectangle, so the press takes the same input path
// as OpTap instead of calling the object directly. A hidden object is refused before any input is
// queued.
json Driver::OpClick(const Command& c) {
    auto name = TextArg(c.args, "name");
    if (!name) return Fail("click needs \"name\"");
    engine::GameObject* o = app_.world().Find(*name);
    if (!o) return Unknown("click", *name, ClosestNames(app_.world(), *name, true));
    auto* rect = o->GetComponent<engine::UIRect>();
    if (!rect) return Fail("click: \"" + *name + "\" is not a UI element");
    if (!o->activeInHierarchy()) return Fail("click: \"" + *name + "\" is not shown");
    return Tap(rect->Center());
}

json Driver::OpState(const Command&) {
    return app_.State();
}

json Driver::OpFind(const Command& c) {
    auto name = TextArg(c.args, "name");
    if (!name) return Fail("find needs \"name\"");
    // The optional keys start as null, so the answer has the same shape whatever components the
    // object has. An object that is not found still gives an ok answer, with "found" false and
    // "closest" added, whereas OpClick treats it as an error.
    json answer = {{"ok", true},      {"found", false},          {"active", nullptr}, {"text", nullptr},
                   {"fill", nullptr}, {"interactable", nullptr}, {"rect", nullptr}};
    engine::GameObject* o = app_.world().Find(*name);
    if (!o) {
        answer["closest"] = ClosestNames(app_.world(), *name, false);
        return answer;
    }
    answer["found"] = true;
    answer["active"] = o->activeInHierarchy();
    if (auto* t = o->GetComponent<engine::Text>()) answer["text"] = t->text;
    if (auto* t = o->GetComponent<engine::TextLabel>()) answer["text"] = t->text;
    if (auto* i = o->GetComponent<engine::Image>()) answer["fill"] = i->fillAmount;
    if (auto* b = o->GetComponent<engine::Button>()) answer["interactable"] = b->interactable;
    if (o->activeInHierarchy())
        if (std::optional<PressArea> area = PressAreaOf(*o)) answer["rect"] = RectJson(*area);
    return answer;
}

json Driver::OpControls(const Command&) {
    json list = json::array();
    for (const ShownControl& shown : ShownControls(app_.world()))
        list.push_back(
            {{"name", shown.object->name()}, {"rect", RectJson(shown.rect)}, {"text", shown.text}});
    return {{"ok", true}, {"controls", list}};
}

json Driver::OpPrefs(const Command&) {
    json ints = json::object(), floats = json::object();
    for (auto& [k, v] : app_.prefs().ints())
        ints[k] = v;
    for (auto& [k, v] : app_.prefs().floats())
        floats[k] = v;
    return {{"ok", true}, {"ints", ints}, {"floats", floats}};
}

json Driver::OpSetPref(const Command& c) {
    auto key = TextArg(c.args, "key");
    if (!key || key->empty()) return Fail("set_pref needs \"key\"");
    // "int" is looked at first: with both given, "float" is ignored, and a bad "int" is refused
    // instead of falling through to it.
    if (c.args.contains("int")) {
        auto v = IntArg(c.args, "int");
        if (!v || *v < INT32_MIN || *v > INT32_MAX)
            return Fail("set_pref: \"int\" must be a 32-bit whole number");
        app_.prefs().SetInt(*key, static_cast<std::int32_t>(*v));
    } else if (c.args.contains("float")) {
        auto v = NumberArg(c.args, "float");
        if (!v) return Fail("set_pref: \"float\" must be a finite number");
        app_.prefs().SetFloat(*key, static_cast<float>(*v));
    } else {
        return Fail("set_pref needs \"int\" or \"float\"");
    }
    return {{"ok", true}};
}

json Driver::OpDeletePref(const Command& c) {
    auto key = TextArg(c.args, "key");
    if (!key) return Fail("delete_pref needs \"key\"");
    app_.prefs().DeleteKey(*key);
    return {{"ok", true}};
}

json Driver::OpEvents(const Command& c) {
    auto since = SinceArg(c.args);
    if (!since) return Fail("events: \"since\" must be a whole number, 0 or more");
    // With no hook the list is empty and "next" repeats since, so a caller that polls with "next"
    // keeps its place.
    if (!events) return {{"ok", true}, {"events", json::array()}, {"next", *since}};
    json answer = events(*since);
    answer["ok"] = true;
    return answer;
}

json Driver::OpSounds(const Command& c) {
    auto since = SinceArg(c.args);
    if (!since) return Fail("sounds: \"since\" must be a whole number, 0 or more");
    return Sounds(*since);
}

json Driver::OpScreenshot(const Command& c) {
    auto path = TextArg(c.args, "path");
    if (!path || path->empty()) return Fail("screenshot needs \"path\"");
    // The path is judged before the hook is looked for, so a bad path gets its own reason even in
    // a build with no front end.
    if (auto problem = ScreenshotPathProblem(*path, app_.dataDir())) return Fail("screenshot: " + *problem);
    if (!screenshot) return Fail("screenshot: this build has no front end to draw with");
    std::string error;
    if (!screenshot(*path, &error)) return Fail("screenshot: " + error);
    return {{"ok", true}};
}

json Driver::OpLoadScene(const Command& c) {
    engine::World& world = app_.world();
    auto index = IntArg(c.args, "index");
    if (!index || *index < 0 || *index > INT_MAX || !world.HasScene(static_cast<int>(*index)))
        return Fail("load_scene needs a known scene \"index\"");
    world.LoadScene(static_cast<int>(*index));
    app_.Frame(app_.options().step);  // the load happens at the end of this frame
    app_.Frame(app_.options().step);  // the new scene's Start runs here
    return {{"ok", true}, {"frame", world.time().frameCount}};
}

json Driver::OpGotoLevel(const Command& c) {
    auto level = IntArg(c.args, "level");
    if (!level || *level < 1 || *level > INT_MAX) return Fail("goto_level needs \"level\" (1 or more)");
    bool panels = false;
    if (c.args.contains("panels")) {
        // The contains test must come first: reading a missing key with [] on a const json is
        // undefined. Without "panels" the value stays false.
        if (!c.args["panels"].is_boolean()) return Fail("goto_level: \"panels\" must be true or false");
        panels = c.args["panels"].get<bool>();
    }
    std::string error;
    if (!GoToLevel(app_, static_cast<int>(*level), panels, &error)) return Fail("goto_level: " + error);
    return {{"ok", true}, {"frame", app_.world().time().frameCount}, {"level", *level}};
}

json Driver::OpOpenPuzzle(const Command& c) {
    auto code = TextArg(c.args, "code");
    if (!code) return Fail("open_puzzle needs \"code\" (a puzzle code)");
    // An empty text means the puzzle opened; anything else is the reason it did not. The code in
    // the answer is read back from the session, not echoed from the command.
    const std::string why = OpenPuzzle(app_.session(), *code, &app_.world());
    if (!why.empty()) return Fail("open_puzzle: " + why);
    return {
        {"ok", true}, {"frame", app_.world().time().frameCount}, {"puzzle_code", app_.session().puzzleCode}};
}

json Driver::OpPush(const Command& c) {
    // Read again keeping the pairs in their written order: the message's handler reads them in order.
    const auto ordered = nlohmann::ordered_json::parse(c.line, nullptr, false);
    auto it = ordered.find("data");
    if (it == ordered.end() || !it->is_object()) return Fail("push needs \"data\" (an object of texts)");
    // All members are checked before the hook is called, so a message with one bad member is
    // refused whole.
    for (auto& [k, v] : it->items())
        if (!v.is_string()) return Fail("push: \"data\" member \"" + k + "\" is not a text");
    if (!push) return Fail("push: this build has no push messaging");
    std::string error;
    if (!push(*it, &error)) return Fail("push: " + error);
    return {{"ok", true}};
}

json Driver::OpQuit(const Command&) {
    // app_.Quit answers the files it could not write. quit_ is set either way, so the loops in Run
    // and Replay stop even after a failed save.
    const std::vector<std::filesystem::path>& unwritten = app_.Quit();
    quit_ = true;
    if (unwritten.empty()) return {{"ok", true}};
    json files = json::array();
    std::string names;
    for (const std::filesystem::path& file : unwritten) {
        files.push_back(file.string());
        names += (names.empty() ? "\"" : ", \"") + file.string() + "\"";
    }
    return {
        {"ok", false}, {"error", "quit: the last save could not be written: " + names}, {"unwritten", files}};
}

// A blank line gets no answer and no record entry, so answers do not pair one to one with input
// lines. Each answer is flushed at once, as the other side may wait for it. After a quit op
// app_.Quit is called a second time here, and the exit code comes from that call.
int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json answer = Handle(line);
        out << store::JsonLine(answer) << '\n' << std::flush;
        if (record)
            *record << store::JsonLine(json{{"line", line}, {"answer", answer}}) << '\n' << std::flush;
    }
    // Progress the last flush could not write is lost: the run does not end as a success.
    return app_.Quit().empty() ? 0 : 1;
}

// Needs a driver that has handled nothing yet: the first Handle runs an extra frame, and without
// it the frame numbers would be one off from a recording made from the start. A replayed quit op
// ends the loop, so lines after it are not compared.
int Driver::Replay(std::istream& recorded, std::ostream& out, std::ostream& err) {
    std::string text;
    long long number = 0, answers = 0;
    while (!quit_ && std::getline(recorded, text)) {
        ++number;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json entry = json::parse(text, nullptr, false);
        if (entry.is_discarded() || !entry.is_object()) {
            err << "replay: line " << number << " of the record is not a JSON object\n";
            app_.Quit();
            return 2;
        }
        if (!entry.contains("line")) continue;
        if (!entry["line"].is_string() || !entry.contains("answer")) {
            err << "replay: line " << number << " of the record needs \"line\" (a text) and \"answer\"\n";
            app_.Quit();
            return 2;
        }
        const std::string now = store::JsonLine(Handle(entry["line"].get<std::string>()));
        out << now << '\n' << std::flush;
        ++answers;
        // The recorded answer is written out again by the same writer, so spacing in the record
        // does not count as a difference.
        const std::string then = store::JsonLine(entry["answer"]);
        if (now != then) {
            err << "replay: answer " << answers << " (record line " << number << ") differs\n"
                << "  command:  " << entry["line"].get<std::string>() << "\n"
                << "  recorded: " << then << "\n"
                << "  now:      " << now << '\n';
            app_.Quit();
            return 1;
        }
    }
    err << "replay: " << answers << " answers, all as recorded\n";
    app_.Quit();
    return 0;
}

}  // namespace decant::app
