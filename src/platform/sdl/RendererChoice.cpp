#include "platform/sdl/RendererChoice.h"

#include <cctype>
#include <optional>
#include <string>

#include "platform/engine/Log.h"

// Last: the X headers define names (None, Status) that the engine's headers use.
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace decant::sdl {

namespace {

// The index of SDL's render driver of that name, or -1 (SDL's first that works).
int RenderDriverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::string(info.name) == name) return i;
    }
    return -1;
}

// SDL's software renderer on the window's own framebuffer (not one GL texture a frame).
SDL_Renderer* CreateFramebufferRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, RenderDriverIndex("software"), SDL_RENDERER_SOFTWARE);
}

// The GL_RENDERER text of the display's GL driver, asked of a context on a small hidden window of its own:
// the game's window never holds a GL context when it is not to draw with one (a software GL's context and its
// buffers at the window's size cost more memory than the whole game).
[[maybe_unused]] std::string GlRendererText() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return "";
    std::string text;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (const unsigned char* name = getString ? getString(kGlRenderer) : nullptr)
            text = reinterpret_cast<const char*>(name);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return text;
}

// Whether the window's X display offers direct rendering (DRI2 or DRI3); nothing when the window is not on
// X. Without it (a virtual X server, a remote display) GL can only rasterise on the CPU, which is known
// without loading GL at all (its software rasteriser alone holds some 60 MiB once started).
[[maybe_unused]] std::optional<bool> X11DirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    // SDL loaded the X library already; its own symbol table is asked, no link against it.
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return std::nullopt;
    using Query = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(::dlsym(x11, "XQueryExtension"));
    std::optional<bool> direct;
    if (query) {
        int opcode = 0, event = 0, error = 0;
        direct = query(info.info.x11.display, "DRI3", &opcode, &event, &error) != 0 ||
                 query(info.info.x11.display, "DRI2", &opcode, &event, &error) != 0;
    }
    ::dlclose(x11);
    return direct;
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const FrontEndOptions& options) {
    using Choice = FrontEndOptions::Renderer;
    if (options.renderer == Choice::Software) {
        engine::Log::Info("front end: drawing in software, as asked");
        return CreateFramebufferRenderer(window);
    }
    // The browser has one canvas: a probe window would take it (and WebGL falls back by itself).
#ifndef __EMSCRIPTEN__
    // A render driver named in the environment is the user's choice too.
    const char* hinted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (options.renderer == Choice::Auto && !(hinted && *hinted)) {
        if (std::optional<bool> direct = X11DirectRendering(window); direct && !*direct) {
            engine::Log::Info(
                "front end: the display offers no direct rendering (no GPU); drawing with SDL's framebuffer "
                "path (--renderer gl draws with GL)");
            return CreateFramebufferRenderer(window);
        }
        const std::string gl = GlRendererText();
        if (IsSoftwareGl(gl)) {
            engine::Log::Info("front end: the GL driver draws in software (" + gl +
                              "); drawing with SDL's framebuffer path instead (--renderer gl keeps GL)");
            return CreateFramebufferRenderer(window);
        }
    }
#endif
    const Uint32 flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    const int index = options.renderer == Choice::Gl ? RenderDriverIndex("opengl") : -1;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags)) return renderer;
    return CreateFramebufferRenderer(window);
}

bool IsSoftwareGl(const std::string& glRenderer) {
    std::string s;
    for (char c : glRenderer)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace decant::sdl
