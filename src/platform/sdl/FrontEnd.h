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

namespace decant::sdl {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Window and input events; false once the window was closed.
    virtual bool PumpEvents() = 0;
    // Draws the world's scene graph (install as world.onRender) and plays new sounds.
    virtual void Render() = 0;
    // Shows the drawn frame; nothing when the frame drew what the window already shows.
    virtual void Present() = 0;
    // Whether the last frame was drawn (false: it showed what the window already showed).
    virtual bool lastFrameDrawn() const = 0;
    // Seconds between frames the loop keeps to (the display's refresh, or 1/60 s).
    virtual double frameInterval() const = 0;
    // PNG of the last drawn frame.
    virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
    // The screen stays awake while `on` (a level in play) and may sleep otherwise.
    virtual void KeepScreenOn(bool on) = 0;
};

struct FrontEndRequest {
    bool headless = false;          // offscreen, no sound device
    int width = 450, height = 800;  // the window in pixels
    std::string renderer;           // "gl" or "software" forces one; empty: GL unless it draws in software
};

}  // namespace decant::sdl

// The front end's one entry point, in the module or linked in: fills *out, or sets *error.
extern "C" void DecantOpenFrontEnd(decant::engine::World& world, const decant::sdl::FrontEndRequest& request,
                                   std::unique_ptr<decant::sdl::FrontEnd>* out, std::string* error);
