/*
 * Runs the game in an SDL window, or offscreen when headless: it sets up renderer, fonts, painter,
 * drawer and mixer, queues input for the world in design coordinates, and draws the world. A frame
 * is PumpEvents, Render, then Present, which shows something only if the painter drew. Drawing and
 * pointer mapping share one viewport, so a change of size has to refresh it before either is used
 * again. Setup can stop at any step, and the destructor then releases just what was made.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/SdlDevice.h"

#ifdef __EMSCRIPTEN__
#include "platform/sdl/BrowserHost.h"
#endif

namespace decant::sdl {

// Owns the SDL handles. Each stays null, false or 0 until its step in Create succeeds, which is
// how the destructor knows what to release after a setup that stopped halfway.
struct SdlFrontEnd::Impl {
    engine::World& world;
    FrontEndOptions options;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target of the software renderer
    SDL_Renderer* renderer = nullptr;
    bool ttf = false;
    Uint32 subsystems = 0;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<SceneDrawer> drawer;
    std::unique_ptr<AudioMixer> mixer;
    Viewport viewport;
    bool closed = false;
    bool mouseDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool paused = false;         // focus was lost and the world was told
    bool software = false;       // the software renderer: drawing lands in a surface in memory
    double interval = 1.0 / 60;  // frameInterval()
    bool screenOn = true;        // SDL keeps the screen awake from the start
    // A window's links and vibration; headless front ends (tests) keep the recording device.
    std::unique_ptr<SdlDevice> device;
    device::IDevice* previousDevice = nullptr;

    explicit Impl(engine::World& w, const FrontEndOptions& o) : world(w), options(o) {}
    // The order matters. The earlier device goes back first, so the installed one never points at
    // a destroyed object. Drawer and painter go while the renderer and SDL_ttf still live, because
    // textures and fonts must not outlast them. The renderer goes before the window or surface it
    // draws into.
    ~Impl() {
        if (device) device::Device::Install(previousDevice);
        mixer.reset();
        drawer.reset();
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (ttf) TTF_Quit();
        // Only what this front end started: another front end (a test's) may still be running.
        if (subsystems) SDL_QuitSubSystem(subsystems);
    }
    // Needs the renderer. Call it after each change of output size, or drawing and pointer
    // positions keep using the old scale.
    void UpdateViewport() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        engine::Vector2 design = world.screenSize();
        viewport = Viewport::Fit(w, h, design.x, design.y);
        // The left margin is in output pixels, and dividing by the scale turns it into design
        // pixels: an offset of 100 at scale 0.5 is 200. The check avoids dividing by 0.
        world.setSideRoom(viewport.scale > 0 ? viewport.offsetX / viewport.scale : 0);
    }
    // Goes from window to output pixels, then to design. With a window 800 wide, an output 1600
    // wide, scale 2 and offset 80, x = 400 becomes 800, then (800 - 80) / 2 = 360. Without a
    // window both factors are 1.
    engine::Vector2 FromWindow(float x, float y) const {
        // Mouse positions are in window coordinates, which may differ from the renderer's pixels.
        int ww = viewport.outputW, wh = viewport.outputH;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        float kx = ww > 0 ? static_cast<float>(viewport.outputW) / static_cast<float>(ww) : 1;
        float ky = wh > 0 ? static_cast<float>(viewport.outputH) / static_cast<float>(wh) : 1;
        return viewport.ToDesign(x * kx, y * ky);
    }
    // The surface the software renderer draws into: its own offscreen one, or the window's.
    SDL_Surface* SoftwareTarget() const {
        if (!software) return nullptr;
        return surface ? surface : SDL_GetWindowSurface(window);
    }
    void Draw(bool sounds) {
        // Asked for again each frame, since SDL replaces a window's surface when the window is
        // resized and the old pointer is then dead.
        painter->SetSoftwareTarget(SoftwareTarget());
        painter->BeginFrame();
        drawer->Draw(world, viewport);
        painter->EndFrame();
        // A screenshot passes false, so its extra drawing does not advance the mixer.
        if (sounds && mixer) mixer->Update(world);
    }
};

SdlFrontEnd::SdlFrontEnd(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlFrontEnd::~SdlFrontEnd() = default;

// Returns null on failure, with the reason in *error if the caller gave one. The half-built Impl
// is then destroyed on return, which undoes the steps already done.
std::unique_ptr<SdlFrontEnd> SdlFrontEnd::Create(engine::World& world, const FrontEndOptions& options,
                                                 std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlFrontEnd> {
        if (error) *error = why;
        return nullptr;
    };
    auto [fontPath, boldPath] = FindFonts(options.fontPath);
    auto IsFile = [](const std::string& p) {
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing.
        return !p.empty() && std::filesystem::is_regular_file(p, ec);
    };
    if (fontPath.empty() || !IsFile(fontPath))
        return fail("no DejaVu font found (install fonts-dejavu-core)");

    auto impl = std::make_unique<Impl>(world, options);
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return fail(std::string("SDL: ") + SDL_GetError());
    // Recorded only after the start succeeded: SDL counts starts per subsystem, and each must be
    // matched by one quit.
    impl->subsystems |= SDL_INIT_EVENTS;
    int w = std::max(16, options.width), h = std::max(16, options.height);
    const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A driver hint naming anything but "software" sends even a headless run through a hidden
    // window, because such a renderer cannot draw into a plain surface.
    bool wantAccelerated = driverHint && std::string(driverHint) != "software";
    if (options.headless && !wantAccelerated) {
        // Offscreen: the software renderer draws into a surface in memory; no display is needed.
        impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!impl->surface) return fail(std::string("SDL surface: ") + SDL_GetError());
        impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
        if (!impl->renderer) return fail(std::string("SDL renderer: ") + SDL_GetError());
    } else {
        // Has to come before the video subsystem starts, as that is when SDL picks its video
        // driver.
        if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
        impl->subsystems |= SDL_INIT_VIDEO;
        Uint32 flags = options.headless ? SDL_WINDOW_HIDDEN
                                        : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN |
                                           (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
        impl->window =
            SDL_CreateWindow("Decant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!impl->window) return fail(std::string("SDL window: ") + SDL_GetError());
        impl->renderer = CreateWindowRenderer(impl->window, options);
        if (!impl->renderer) return fail(std::string("SDL renderer: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) return fail(std::string("SDL_ttf: ") + TTF_GetError());
    impl->ttf = true;
    // Opens the font once as a trial, so a file that exists but is not a usable font fails here
    // with a reason rather than later while drawing.
    if (TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 20)) {
        TTF_CloseFont(probe);
    } else {
        return fail("cannot open the font " + fontPath + ": " + TTF_GetError());
    }
    impl->painter = std::make_unique<Painter>(impl->renderer, fontPath, boldPath);
    // An option of 0 or more wins. A negative one means the default: 0 when headless, which sets
    // no limit, and kPictureBudgetMs in a window.
    impl->painter->SetPictureBudget(options.pictureBudgetMs >= 0 ? options.pictureBudgetMs
                                    : options.headless           ? 0
                                                                 : FrontEndOptions::kPictureBudgetMs);
    impl->painter->SetSkipUnchanged(options.skipUnchangedFrames && !options.headless);
    impl->drawer = std::make_unique<SceneDrawer>(*impl->painter);
    impl->UpdateViewport();
    if (options.audio) {
        // Headless runs get SDL's dummy driver, which needs no sound hardware, unless the options
        // name another one.
        std::string driver = options.audioDriver.empty() && options.headless ? "dummy" : options.audioDriver;
        std::string why;
        impl->mixer = AudioMixer::Open(driver, &why);
        // Missing sound does not stop the game: the mixer stays null and Draw passes over it.
        if (!impl->mixer) engine::Log::Warning("front end: no sound (" + why + ")");
    }
    if (!options.headless) {
        impl->device = std::make_unique<SdlDevice>(impl->window);
        impl->previousDevice = device::Device::Install(impl->device.get());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    // Read from the renderer SDL actually made, since a window can end up with the software one
    // too. Draw depends on this to find its target surface.
    impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_DisplayMode mode{};
    // Without vsync, or with a rate that is unknown or below 30, the interval stays 1/60. A 144 Hz
    // display gives 1/144, and a 360 Hz one is held to 1/240. SDL reports a failed display lookup
    // as a negative index, which max turns into display 0.
    if ((info.flags & SDL_RENDERER_PRESENTVSYNC) && impl->window &&
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(impl->window)), &mode) == 0 &&
        mode.refresh_rate >= 30)
        impl->interval = 1.0 / std::min(mode.refresh_rate, 240);
    engine::Log::Info(std::string("front end: ") + (options.headless ? "offscreen " : "window ") +
                      std::to_string(w) + "x" + std::to_string(h) + ", renderer " +
                      (info.name ? info.name : "?"));
    return std::unique_ptr<SdlFrontEnd>(new SdlFrontEnd(std::move(impl)));
}

// Empties SDL's queue and returns false once the window was closed. The flag is never reset, so
// later calls return false as well.
bool SdlFrontEnd::PumpEvents() {
    Impl& m = *impl_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m.closed = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Resume only after a pause: the focus the window gets when it opens is not a return.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Focus events may repeat; SetPaused passes on only real changes.
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Both steps are needed: the viewport for the new scale, and the
                        // invalidation so that the next frame is not skipped as unchanged.
                        m.UpdateViewport();
                        m.painter->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The size is the same, but the window's contents may be lost, so only a
                        // redraw is due.
                        m.painter->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        m.closed = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also sends touches as mouse events under this id. They are dropped here
                // because the finger events below already queue them, and one tap would otherwise
                // press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m.mouseDown = true;
                m.world.QueuePress(
                    m.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Moves are queued with no button held too, unlike those of fingers.
                m.world.QueueMove(
                    m.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here, so the world gets no release
                // without its press.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m.mouseDown)
                    break;
                m.mouseDown = false;
                m.world.QueueRelease(
                    m.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEWHEEL: {
                // SDL counts away from the user as positive; the game counts notches towards the user.
                float notches = static_cast<float>(e.wheel.y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
                // A small touchpad step can have y = 0 and preciseY = 0.25, and -0.25 is then
                // queued.
                if (e.wheel.preciseY != 0) notches = e.wheel.preciseY;  // a touchpad's fractions
#endif
                // A flipped wheel reports the opposite sign, so it is turned back first: y = 1
                // becomes -1, and +1 is queued.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                m.world.QueueWheel(-notches);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the primary pointer until it lifts; other fingers are ignored.
                int ww = m.viewport.outputW, wh = m.viewport.outputH;
                if (m.window) SDL_GetWindowSize(m.window, &ww, &wh);
                // SDL gives finger positions as fractions of the window, so they are scaled to
                // window coordinates before FromWindow: 0.5 in a window 800 wide is 400.
                engine::Vector2 p =
                    m.FromWindow(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN && !m.fingerDown) {
                    m.fingerDown = true;
                    m.finger = e.tfinger.fingerId;
                    m.world.QueuePress(p);
                } else if (m.fingerDown && e.tfinger.fingerId == m.finger) {
                    if (e.type == SDL_FINGERMOTION) {
                        m.world.QueueMove(p);
                    } else if (e.type == SDL_FINGERUP) {
                        m.fingerDown = false;
                        m.world.QueueRelease(p);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    return !m.closed;
}

void SdlFrontEnd::Render() {
    impl_->Draw(true);
}

void SdlFrontEnd::RenderNow() {
    // Whole, whatever the budget: a screenshot shows every picture.
    Painter& painter = *impl_->painter;
    const double budget = painter.pictureBudget();
    painter.SetPictureBudget(0);
    // Forces a drawing even when nothing changed and unchanged frames are being skipped.
    painter.Invalidate();
    impl_->Draw(false);
    // The caller's budget returns, so later frames are limited as before.
    painter.SetPictureBudget(budget);
}

void SdlFrontEnd::Present() {
    // After a present SDL does not promise what the back buffer holds, so showing it without a new
    // drawing could put garbage on the screen. Skipping leaves the last picture up.
    if (impl_->painter->lastFrameDrawn()) SDL_RenderPresent(impl_->renderer);
}

bool SdlFrontEnd::lastFrameDrawn() const {
    return impl_->painter->lastFrameDrawn();
}

double SdlFrontEnd::frameInterval() const {
    return impl_->interval;
}

bool SdlFrontEnd::SaveScreenshot(const std::filesystem::path& path) {
    Impl& m = *impl_;
    // Drawing the current state again gives the last frame (nothing has moved since) in a readable buffer.
    RenderNow();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // Must run before any present, while the drawn frame is still in the buffer. Rows are packed
    // at w * 4 bytes, the size px was given.
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4) != 0) {
        engine::Log::Warning(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
        return false;
    }
    // On a little-endian machine this format lies in memory as R, G, B, A, so bytes 3, 7, 11 and
    // so on are alpha. Setting them to 255 keeps the picture opaque whatever blending left there.
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    if (!WritePng(path, w, h, px)) {
        engine::Log::Warning("screenshot: cannot write " + path.string());
        return false;
    }
    return true;
}

void SdlFrontEnd::SetPaused(bool paused) {
    Impl& m = *impl_;
    // Stores the new state and passes it on in one step. A focus gain while not paused changes
    // nothing, so the world hears no resume without a pause.
    if (m.paused != paused) m.world.Pause(m.paused = paused);
}

void SdlFrontEnd::KeepScreenOn(bool on) {
    Impl& m = *impl_;
    // Repeated requests end here, so asking every frame costs nothing.
    if (m.screenOn == on) return;
    m.screenOn = on;
#ifdef __EMSCRIPTEN__
    browser::KeepScreenOn(on);
#else
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
#endif
}

void SdlFrontEnd::SetWindowSize(int width, int height) {
    // A headless surface keeps the size it was created with.
    if (!impl_->window) return;
    width = std::max(16, width);
    height = std::max(16, height);
    // Setting a canvas's size clears it, even to the size it has: only a real change is passed on.
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w == width && h == height) return;
    SDL_SetWindowSize(impl_->window, width, height);
    // Done at once rather than on the size event, so a drawing or a DesignToWindow call before the
    // next PumpEvents already uses the new scale.
    impl_->UpdateViewport();
    impl_->painter->Invalidate();
}

// The reverse of FromWindow: design 360 at scale 2 and offset 80 is output pixel 800, which is 400
// in a window 800 wide with 1600 output pixels.
engine::Vector2 SdlFrontEnd::DesignToWindow(engine::Vector2 design) const {
    const Impl& m = *impl_;
    const Viewport& v = m.viewport;
    float x = design.x * v.scale + v.offsetX, y = design.y * v.scale + v.offsetY;
    int ww = v.outputW, wh = v.outputH;
    if (m.window) SDL_GetWindowSize(m.window, &ww, &wh);
    float kx = v.outputW > 0 ? static_cast<float>(ww) / static_cast<float>(v.outputW) : 1;
    float ky = v.outputH > 0 ? static_cast<float>(wh) / static_cast<float>(v.outputH) : 1;
    return {x * kx, y * ky};
}

std::string SdlFrontEnd::rendererName() const {
    // Zeroed first, so a failed query leaves the name null and the result empty.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl_->renderer, &info);
    return info.name ? info.name : "";
}

}  // namespace decant::sdl
