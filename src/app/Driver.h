#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"

namespace decant::app {

// The automation driver: one JSON command a line in, one JSON answer a line out, the game running
// headless at the fixed step between commands. A bad line answers {"ok":false,"error":...} and the
// driver goes on.
class Driver {
  public:
    explicit Driver(GameApp& app);

    // Answers one command line. Sets quit() after the `quit` operation.
    nlohmann::json Handle(const std::string& line);
    bool quit() const { return quit_; }

    // Reads commands until end of input or `quit`; answers 0, or 1 when the final flush could not write every
    // file. With `record` set, each command line is written there with its answer, one JSON object a line
    // ({"line","answer"}).
    int Run(std::istream& in, std::ostream& out);
    std::ostream* record = nullptr;

    // Runs the lines of a record (lines without "line", such as its header, are passed over), writing the
    // answers to out; at the first answer that differs from the recorded one, says which on err and answers
    // 1; 0 when every answer is the same, 2 when the record is not one.
    int Replay(std::istream& recorded, std::ostream& out, std::ostream& err);

    // The front end's screenshot, when there is one: draws the current frame and writes the PNG.
    std::function<bool(const std::string& path, std::string* error)> screenshot;
    // Hooks that the services fill: analytics events since an index, and push delivery.
    std::function<nlohmann::json(long long since)> events;
    std::function<bool(const nlohmann::ordered_json& data, std::string* error)> push;

  private:
    // One command as read: its parsed object and the line it came from.
    struct Command {
        const nlohmann::json& args;
        const std::string& line;
    };
    struct Op;
    // The ops, one row each (name and function); Handle answers an op by its row.
    static const Op kOps[];

    nlohmann::json OpAdvance(const Command& c);
    nlohmann::json OpFrames(const Command& c);
    nlohmann::json OpTap(const Command& c);
    nlohmann::json OpDrag(const Command& c);
    nlohmann::json OpWheel(const Command& c);
    nlohmann::json OpTapBottle(const Command& c);
    nlohmann::json OpClick(const Command& c);
    nlohmann::json OpState(const Command& c);
    nlohmann::json OpFind(const Command& c);
    nlohmann::json OpControls(const Command& c);
    nlohmann::json OpPrefs(const Command& c);
    nlohmann::json OpSetPref(const Command& c);
    nlohmann::json OpDeletePref(const Command& c);
    nlohmann::json OpEvents(const Command& c);
    nlohmann::json OpSounds(const Command& c);
    nlohmann::json OpScreenshot(const Command& c);
    nlohmann::json OpLoadScene(const Command& c);
    nlohmann::json OpGotoLevel(const Command& c);
    nlohmann::json OpOpenPuzzle(const Command& c);
    nlohmann::json OpPush(const Command& c);
    nlohmann::json OpQuit(const Command& c);

    nlohmann::json Frames(long long n);
    nlohmann::json Tap(engine::Vector2 screen);
    nlohmann::json Sounds(long long since);
    // A press at `from`, moves towards `to` over `seconds` (one a frame), a release at `to`.
    nlohmann::json Drag(engine::Vector2 from, engine::Vector2 to, double seconds);
    GameApp& app_;
    bool quit_ = false;
    bool begun_ = false;
};

}  // namespace decant::app
