#pragma once

#include <string>

#include "platform/device/Device.h"

struct SDL_Window;

namespace decant::sdl {

// The device of a window or a browser page: links and mail open in the system's browser (natively through
// SDL_OpenURL, in the browser in a new tab that gets no handle on the game's page), vibration reaches the
// browser's vibrator. Only what IsOpenableLink accepts is opened.
class SdlDevice final : public device::IDevice {
  public:
    explicit SdlDevice(SDL_Window* window) : window_(window) {}

    // A desktop has no vibrator: natively the request ends here.
    void Vibrate(int milliseconds) override;
    bool OpenURL(const std::string& url) override;
    bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) override;
    // Natively there is no cheap honest answer: true, as a desktop mostly is.
    bool IsNetworkReachable() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    // A window does not turn: the request is kept and answered back.
    void SetOrientation(device::Orientation orientation) override { orientation_ = orientation; }
    device::Orientation orientation() const override { return orientation_; }

  private:
    SDL_Window* window_;
    device::Orientation orientation_ = device::Orientation::Portrait;
};

}  // namespace decant::sdl
