#include "platform/sdl/BrowserHost.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace decant::sdl::browser {

namespace {

// The page side. No apostrophes in these bodies: the preprocessor reads them before the browser does.
// clang-format off
EM_JS(void, JsMount, (const char* folder), {
    var path = UTF8ToString(folder);
    Module.decantStorage = {loaded: false, writing: false, again: false, writes: 0, path: path};
    try { FS.mkdirTree(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.warn("decant: the saved data could not be read from the storage of the browser: " + err);
        Module.decantStorage.loaded = true;
    });
});

EM_JS(int, JsLoaded, (), {
    return Module.decantStorage && Module.decantStorage.loaded ? 1 : 0;
});

// A write asked for while one runs starts when it ends, so the last state always lands. A write that fails
// (a file the game replaced while the copy was reading it) is tried once more at once.
EM_JS(void, JsSave, (), {
    var s = Module.decantStorage;
    if (!s || !s.loaded) return;
    if (s.writing) { s.again = true; return; }
    s.writing = true;
    var write = function() {
        FS.syncfs(false, function(err) {
            if (err) {
                console.warn("decant: the data folder could not be saved in the storage of the browser: " + err);
                if (!s.retried) { s.retried = true; s.again = true; }
            } else {
                s.retried = false;
            }
            s.writes++;
            if (s.again) { s.again = false; write(); } else { s.writing = false; }
        });
    };
    write();
});

EM_JS(void, JsStarted, (), {
    if (Module.decantStarted) Module.decantStarted();
});
// clang-format on

std::function<void(double)>& FrameFunction() {
    static std::function<void(double)> frame;
    return frame;
}

std::function<void(bool)>& VisibilityFunction() {
    static std::function<void(bool)> onHidden;
    return onHidden;
}

void OneFrame(void*) {
    static double last = emscripten_get_now();
    double now = emscripten_get_now();
    double seconds = std::clamp((now - last) / 1000.0, 1e-4, 0.1);  // a stall must not jump the game clock
    last = now;
    if (auto& frame = FrameFunction()) frame(seconds);
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (auto& onHidden = VisibilityFunction()) onHidden(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

void MountPersistentFolder(const std::string& folder) {
    JsMount(folder.c_str());
}

bool PersistentFolderLoaded() {
    return JsLoaded() != 0;
}

void SavePersistentFolder() {
    JsSave();
}

void RunFrames(std::function<void(double seconds)> frame) {
    FrameFunction() = std::move(frame);
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 0);
}

double DevicePixelRatio() {
    double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1;
}

void CanvasPixels(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    double ratio = DevicePixelRatio();
    width = static_cast<int>(std::lround(w * ratio));
    height = static_cast<int>(std::lround(h * ratio));
}

void OnVisibilityChange(std::function<void(bool hidden)> onHidden) {
    VisibilityFunction() = std::move(onHidden);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
}

void NotifyStarted() {
    JsStarted();
}

}  // namespace decant::sdl::browser

#endif
