#pragma once

#include <functional>
#include <string>

// The page around the game in the browser build: the frame loop the browser drives, the data folder kept in
// the browser's storage, the canvas size, the page's visibility and the browser's services (links, vibration,
// the screen's wake lock). Compiled only under emscripten.
namespace decant::sdl::browser {

// Mounts the browser's storage (IndexedDB) at `folder` and starts loading what it holds into it.
void MountPersistentFolder(const std::string& folder);
// True once the load started by MountPersistentFolder ended (a failed load is logged and leaves the folder
// empty).
bool PersistentFolderLoaded();
// Asks for the folder to be written to the browser's storage as soon as the current frame's code returns
// (requests in one frame make one write). The write copies the folder at that moment and only what changed
// since the last write that landed; a write that fails is logged and followed by a whole copy.
void SavePersistentFolder();
// Writes the folder now (the page is being hidden, closed or frozen: a later moment may not come).
void SavePersistentFolderNow();
// Asks the browser not to evict the storage under pressure (once a player has progress worth keeping).
void AskPersistentStorage();

// Runs `frame` once per animation frame (its argument: seconds since the last one, at most 0.1) until the
// page closes. Returns at once; the page owns the loop from then on.
void RunFrames(std::function<void(double seconds)> frame);

// The canvas's size on screen in device pixels (CSS size times the device pixel ratio).
void CanvasPixels(int& width, int& height);
double DevicePixelRatio();

// `onHidden(true)` when the page is hidden (tab switched, app left, screen off) or frozen or closed,
// `onHidden(false)` when shown again.
void OnVisibilityChange(std::function<void(bool hidden)> onHidden);

// The engine log goes to the browser's console at its own level (info lines to console.info, warnings to
// console.warn, errors to console.error), each line as the default sink writes it.
void RouteLogToConsole();

// Tells the page the game drew its first frame (the loading bar goes).
void NotifyStarted();

// Opens `url` in a new tab that gets no handle on this page. False when the browser refused (a blocked
// pop-up).
bool OpenLink(const std::string& url);
// A vibration of that many milliseconds where the browser has one.
void Vibrate(int milliseconds);
// Keeps the screen awake (the Screen Wake Lock) while `on`, asked again when the page is shown.
void KeepScreenOn(bool on);

}  // namespace decant::sdl::browser
