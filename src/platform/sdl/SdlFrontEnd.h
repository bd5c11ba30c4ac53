#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace decant::engine {
class World;
}

namespace decant::sdl {

struct FrontEndOptions {
    bool headless = false;  // SDL offscreen video + dummy audio (or disk audio when audioDriver says so)
    int width = 450,
        height = 800;  // window size in pixels; the 720x1280 design space is fitted, letter-boxed
    bool vsync = true;
    // The window asks for the display's full pixel density. The browser build sizes its canvas in device
    // pixels itself (SetWindowSize), which the software renderer fills too.
    bool highDpi = true;
    bool audio = true;
    std::string audioDriver;  // empty: SDL's default (headless: "dummy"); "disk" for tests
    std::string
        fontPath;  // empty: find a DejaVu font on the system (fontconfig or the usual /usr/share/fonts paths)
    // Milliseconds a frame may spend making pictures before the rest wait for the next frames (see
    // Painter::SetPictureBudget); below 0: none headless (every frame whole, as screenshots and tests
    // want it), kPictureBudgetMs in a window. Screenshots are always drawn whole.
    double pictureBudgetMs = -1;
    static constexpr double kPictureBudgetMs = 10;
    // How a window draws: Auto uses the GPU's GL unless the GL driver draws in software itself (llvmpipe,
    // softpipe, SwiftShader), where SDL's framebuffer path is faster and smaller; Gl and Software force one.
    // Offscreen runs always draw in software.
    enum class Renderer { Auto, Gl, Software };
    Renderer renderer = Renderer::Auto;
    // A frame that would draw what the window already shows is neither drawn nor presented (on in a
    // window; offscreen runs draw every frame, as screenshots and tests read them).
    bool skipUnchangedFrames = true;
};

class SdlFrontEnd {
  public:
    // nullptr and *error set when SDL cannot start (no display, no font): the caller falls back to
    // headless-without-SDL.
    static std::unique_ptr<SdlFrontEnd> Create(engine::World& world, const FrontEndOptions& options,
                                               std::string* error);
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // Polls window/input events: mouse and touch become the primary pointer (world.QueuePress/QueueMove/
    // QueueRelease in design pixels), focus lost/gained -> world.Pause(true/false); answers false once the
    // window was closed.
    bool PumpEvents();
    // Draws the world's scene graph into the back buffer (install as world.onRender) and plays new sounds.
    void Render();
    // Draws the current state without taking new sounds (the driver's screenshot outside a frame).
    void RenderNow();
    // Shows the drawn frame; nothing when the frame was not drawn (it showed what the window shows).
    void Present();
    // Whether the last Render drew (false: the frame was the one on the screen already).
    bool lastFrameDrawn() const;
    // Seconds between frames the loop keeps to: the display's refresh where presenting waits for it, else
    // 1/60 s (a frame not presented never waits, so the loop sleeps the rest).
    double frameInterval() const;
    // PNG of the last drawn frame.
    bool SaveScreenshot(const std::filesystem::path& path);

    // The page or the system hid (true) or showed the game: the world is paused once, however many of the
    // window's focus events and these calls come.
    void SetPaused(bool paused);
    // Keeps the screen awake while a level is in play, lets it sleep while a panel, the list or the
    // background takes over (natively SDL keeps it awake until told; the browser asks for a wake lock).
    void KeepScreenOn(bool on);
    // Resizes the window (the browser's canvas) to that many pixels; the design space is fitted again.
    void SetWindowSize(int width, int height);
    // Where a point of the design space is in window coordinates (those of mouse events).
    engine::Vector2 DesignToWindow(engine::Vector2 design) const;

    // The SDL renderer in use ("software", "opengl", ...), for logs and benchmarks.
    std::string rendererName() const;

    struct Impl;

  private:
    explicit SdlFrontEnd(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace decant::sdl
