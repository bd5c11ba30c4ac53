/*
 * Passes the game's device requests on to SDL, or to the browser helpers in an Emscripten build,
 * the choice being made at compile time. Mail becomes a link and takes the same path as other
 * links, so one check covers both.
 */
#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

#include "platform/engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/sdl/BrowserHost.h"
#endif

namespace decant::sdl {

void SdlDevice::Vibrate(int milliseconds) {
#ifdef __EMSCRIPTEN__
    browser::Vibrate(milliseconds);
#else
    (void)milliseconds;
#endif
}

bool SdlDevice::OpenURL(const std::string& url) {
    if (!device::IsOpenableLink(url)) {
        engine::Log::Warning("device: not a link to open: \"" + engine::Log::Printable(url) + "\"");
        return false;
    }
#ifdef __EMSCRIPTEN__
    return browser::OpenLink(url);
#else
    // SDL returns 0 once the system has accepted the request, which does not prove that a page was
    // shown.
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Warning("device: could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
#endif
}

bool SdlDevice::OpenMail(const std::string& address, const std::string& subject, const std::string& body) {
    if (address.empty()) return false;
    return OpenURL(device::MailtoLink(address, subject, body));
}

bool SdlDevice::IsNetworkReachable() const {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    return true;
#endif
}

int SdlDevice::ScreenWidth() const {
    int w = 0, h = 0;
    // Without a window the size stays 0. These are window coordinates, which can be fewer than the
    // renderer's pixels on a high-density display.
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int SdlDevice::ScreenHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

}  // namespace decant::sdl
