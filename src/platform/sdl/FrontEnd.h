#pragma once

// The window, the drawing and the sound of a run, seen from the binary: the SDL front end behind a small
// interface. The binary loads it (a module beside it) only when a run draws, so that headless runs and the
// level tools start without the window libraries.

#include <filesystem>
#include <memory>
#include <string>

namespace decant::engine {
class World;
}

namespace decant::app {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Window and input events; false once the window was closed.
    virtual bool PumpEvents() = 0;
    // Draws the world's scene graph (install as world.onRender) and plays new sounds.
    virtual void Render() = 0;
    virtual void Present() = 0;
    // PNG of the last drawn frame.
    virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
    // The screen stays awake while `on` (a level in play) and may sleep otherwise.
    virtual void KeepScreenOn(bool on) = 0;
};

struct FrontEndRequest {
    bool headless = false;          // offscreen, no sound device
    int width = 450, height = 800;  // the window in pixels
};

// The front end for `world`; nullptr and *error set when there is none (a build without SDL, the module
// missing, SDL cannot start).
std::unique_ptr<FrontEnd> OpenFrontEnd(engine::World& world, const FrontEndRequest& request,
                                       std::string* error);

}  // namespace decant::app

// The front end's one entry point, in the module or linked in: fills *out, or sets *error.
extern "C" void DecantOpenFrontEnd(decant::engine::World& world, const decant::app::FrontEndRequest& request,
                                   std::unique_ptr<decant::app::FrontEnd>* out, std::string* error);
