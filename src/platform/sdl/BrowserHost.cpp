#include "platform/sdl/BrowserHost.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/Log.h"

namespace decant::sdl::browser {

namespace {

// The page side. No apostrophes in these bodies: the preprocessor reads them before the browser does.
//
// The data folder is written to IndexedDB in the store the browser file system uses (one database named by
// the folder, a record per path), so its own load at start reads it back. The write does not go through the
// file system's own copy: that one lists the folder, then waits for the database, then reads the files it
// listed, and a file the game replaced in that gap ends the copy with "FS error". Here the folder is read
// whole in the same moment as the records are handed to the database, and the game cannot run in between.
// clang-format off
EM_JS(void, JsMount, (const char* folder), {
    var s = {loaded: false, path: UTF8ToString(folder), db: null, kept: {}, whole: false, queued: false,
             pending: 0, writes: 0, failures: 0};
    Module.decantStorage = s;
    // True once the last state of the folder is in the database (no write queued, none on its way).
    s.settled = function() { return s.loaded && !s.queued && s.pending === 0; };
    // The folder as it is now: path -> its node, date, size and mode. Temporary files of an interrupted
    // write are not kept.
    s.read = function() {
        var found = {};
        var walk = function(dir) {
            FS.readdir(dir).forEach(function(name) {
                if (name === "." || name === ".." || name.indexOf(".tmp-") >= 0) return;
                var path = PATH.join2(dir, name);
                var node = FS.lookupPath(path).node;
                var isDir = FS.isDir(node.mode);
                found[path] = {node: node, time: node.timestamp, size: isDir ? 0 : node.usedBytes, mode: node.mode,
                               dir: isDir};
                if (isDir) walk(path);
            });
        };
        walk(s.path);
        return found;
    };
    s.write = function() {
        s.queued = false;
        if (!s.loaded || !s.db) return;
        var now;
        try {
            now = s.read();
        } catch (e) {
            console.warn("decant: the data folder could not be read for the storage of the browser: " + e);
            return;
        }
        var before = s.whole ? {} : s.kept;
        var changed = Object.keys(now).filter(function(p) {
            var o = before[p], n = now[p];
            return !o || o.node !== n.node || o.time !== n.time || o.size !== n.size || o.mode !== n.mode;
        });
        var gone = s.whole ? [] : Object.keys(s.kept).filter(function(p) { return !now[p]; });
        var whole = s.whole;
        if (!whole && !changed.length && !gone.length) return;
        var tx;
        try {
            tx = s.db.transaction(["FILE_DATA"], "readwrite");
        } catch (e) {
            console.warn("decant: the storage of the browser refused a write: " + e);
            s.failed();
            return;
        }
        var store = tx.objectStore("FILE_DATA");
        changed.forEach(function(p) {
            var n = now[p];
            var record = {timestamp: new Date(n.time), mode: n.mode};
            if (!n.dir) record.contents = n.node.contents ? n.node.contents.slice(0, n.size) : new Uint8Array(0);
            store.put(record, p);
        });
        gone.forEach(function(p) { store.delete(p); });
        // A whole copy after a failure also drops the records of files that are gone.
        if (whole) {
            store.getAllKeys().onsuccess = function(e) {
                e.target.result.forEach(function(p) { if (!now[p]) store.delete(p); });
            };
        }
        s.kept = now;
        s.whole = false;
        s.pending++;
        tx.oncomplete = function() { s.pending--; s.writes++; };
        tx.onabort = function() {
            s.pending--;
            console.warn("decant: the data folder could not be saved in the storage of the browser: " + tx.error);
            s.failed();
        };
    };
    // What the database holds is no longer known: the next write copies the whole folder, soon.
    s.failed = function() {
        s.failures++;
        s.whole = true;
        if (s.failures < 20) setTimeout(s.request, 1000); else console.error("decant: the storage of the browser keeps failing; progress is kept only while this page stays open");
    };
    s.request = function() {
        if (s.queued) return;
        s.queued = true;
        queueMicrotask(s.write);
    };
    try { FS.mkdirTree(s.path); } catch (e) {}
    FS.mount(IDBFS, {}, s.path);
    FS.syncfs(true, function(err) {
        if (err) console.warn("decant: the saved data could not be read from the storage of the browser: " + err);
        IDBFS.getDB(s.path, function(err, db) {
            if (err) console.warn("decant: the storage of the browser cannot be opened; progress is kept only while this page stays open: " + err);
            s.db = db || null;
            try { s.kept = s.read(); } catch (e) { s.whole = true; }
            s.loaded = true;
        });
    });
});

EM_JS(int, JsLoaded, (), {
    return Module.decantStorage && Module.decantStorage.loaded ? 1 : 0;
});

EM_JS(void, JsSave, (int now), {
    var s = Module.decantStorage;
    if (!s) return;
    if (now) s.write(); else s.request();
});

EM_JS(void, JsPersist, (), {
    if (!navigator.storage || !navigator.storage.persist || Module.decantPersistAsked) return;
    Module.decantPersistAsked = true;
    navigator.storage.persist().then(function(granted) {
        Module.decantPersisted = granted;
        console.info("[info] browser storage: " + (granted ? "kept under pressure" : "may be evicted under pressure (the browser said no)"));
    }, function(e) { console.info("[info] browser storage: persistence not asked: " + e); });
});

// The page is hidden, closed or frozen: each may be the last moment the tab gets. Shown again: resumed.
EM_JS(void, JsWatchPage, (), {
    var hidden = function() { Module._decant_web_page_hidden(1); };
    document.addEventListener("visibilitychange", function() {
        Module._decant_web_page_hidden(document.visibilityState === "hidden" ? 1 : 0);
    });
    addEventListener("pagehide", hidden);
    document.addEventListener("freeze", hidden);
    addEventListener("pageshow", function(e) { if (e.persisted) Module._decant_web_page_hidden(0); });
});

EM_JS(void, JsStarted, (), {
    if (Module.decantStarted) Module.decantStarted();
});

EM_JS(int, JsOpen, (const char* url), {
    // "noopener": the new tab gets no handle on this page (and window.open answers nothing to learn from).
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
});

EM_JS(void, JsVibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

EM_JS(void, JsWakeLock, (int on), {
    var w = Module.decantWake;
    if (!w) {
        w = Module.decantWake = {want: false, lock: null, asking: false};
        w.apply = function() {
            if (w.want && !w.lock && !w.asking && document.visibilityState === "visible" && navigator.wakeLock) {
                w.asking = true;
                navigator.wakeLock.request("screen").then(function(lock) {
                    w.asking = false;
                    lock.addEventListener("release", function() { if (w.lock === lock) w.lock = null; });
                    w.lock = lock;
                    if (!w.want) w.apply();
                }, function(e) {
                    w.asking = false;
                    console.info("[info] screen wake lock refused: " + e);
                });
            } else if (!w.want && w.lock) {
                var lock = w.lock;
                w.lock = null;
                lock.release();
            }
        };
        // The browser drops the lock when the page is hidden; it is asked again when the page is back.
        document.addEventListener("visibilitychange", w.apply);
    }
    w.want = on !== 0;
    w.apply();
});

EM_JS(void, JsLog, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level === 2) console.error(line); else if (level === 1) console.warn(line); else console.info(line);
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

}  // namespace

void MountPersistentFolder(const std::string& folder) {
    JsMount(folder.c_str());
}

bool PersistentFolderLoaded() {
    return JsLoaded() != 0;
}

void SavePersistentFolder() {
    JsSave(0);
}

void SavePersistentFolderNow() {
    JsSave(1);
}

void AskPersistentStorage() {
    JsPersist();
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
    JsWatchPage();
}

void NotifyStarted() {
    JsStarted();
}

bool OpenLink(const std::string& url) {
    return JsOpen(url.c_str()) != 0;
}

void Vibrate(int milliseconds) {
    JsVibrate(milliseconds);
}

void KeepScreenOn(bool on) {
    JsWakeLock(on ? 1 : 0);
}

void RouteLogToConsole() {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        const char* tag = level == engine::LogLevel::Error     ? "error"
                          : level == engine::LogLevel::Warning ? "warning"
                                                               : "info";
        std::string line = std::string("[") + tag + "] " + std::string(message);
        JsLog(level == engine::LogLevel::Error     ? 2
              : level == engine::LogLevel::Warning ? 1
                                                   : 0,
              line.c_str());
    });
}

}  // namespace decant::sdl::browser

extern "C" EMSCRIPTEN_KEEPALIVE void decant_web_page_hidden(int hidden) {
    if (auto& onHidden = decant::sdl::browser::VisibilityFunction()) onHidden(hidden != 0);
}

#endif
