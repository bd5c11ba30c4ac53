#pragma once

#include <functional>
#include <string>

// The page around the game in the browser build: the frame loop the browser drives, the data folder kept in
// the browser's storage, the canvas size and the page's visibility. Compiled only under emscripten.
namespace decant::sdl::browser {

// Mounts the browser's storage (IndexedDB) at `folder` and starts loading what it holds into it.
void MountPersistentFolder(const std::string& folder);
// True once the load started by MountPersistentFolder ended (a failed load is logged and leaves the folder
// empty).
bool PersistentFolderLoaded();
// Starts writing the folder to the browser's storage and returns at once; a request while a write runs is
// queued behind it, so the last state always lands.
void SavePersistentFolder();

// Runs `frame` once per animation frame (its argument: seconds since the last one, at most 0.1) until the
// page closes. Returns at once; the page owns the loop from then on.
void RunFrames(std::function<void(double seconds)> frame);

// The canvas's size on screen in device pixels (CSS size times the device pixel ratio).
void CanvasPixels(int& width, int& height);
double DevicePixelRatio();

// `onHidden(true)` when the page is hidden (tab switched, app left, screen off), `onHidden(false)` when
// shown.
void OnVisibilityChange(std::function<void(bool hidden)> onHidden);

// Tells the page the game drew its first frame (the loading bar goes).
void NotifyStarted();

}  // namespace decant::sdl::browser
