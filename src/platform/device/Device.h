#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

// The device services the game asks for: vibration, opening an external link or
// a mail, network reachability, screen size and orientation, and the pause/resume notification.
namespace decant::device {

enum class Orientation { Portrait, Landscape };

// One implementation per front end. Links and mail addresses come from configuration and are data: an
// implementation opens only what IsOpenableLink accepts, through its platform's own open-link routine with
// the link as one argument, and never through a shell.
class IDevice {
  public:
    virtual ~IDevice() = default;

    virtual void Vibrate(int milliseconds) = 0;
    // Asks the system to open an external link. Answers whether the request was passed on (false for a link
    // that IsOpenableLink refuses, or when the system said no).
    virtual bool OpenURL(const std::string& url) = 0;
    // Opens a new mail in the mail application: a mailto link made by MailtoLink. Answers as OpenURL does.
    virtual bool OpenMail(const std::string& address, const std::string& subject,
                          const std::string& body) = 0;
    virtual bool IsNetworkReachable() const = 0;
    // The screen (or window) size in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void SetOrientation(Orientation orientation) = 0;
    virtual Orientation orientation() const = 0;
};

// The device clock's local date: what the daily puzzle is made from. The game reads no other wall clock.
struct LocalDay {
    int year = 1970;
    int month = 1;
    int day = 1;
};
LocalDay LocalToday();

// True for a link the game may hand to the system: "http://", "https://" or "mailto:" (any letter case)
// followed by at least one character, with no spaces or control characters anywhere. Anything else (other
// schemes, a leading
// "-", an empty text) is refused.
bool IsOpenableLink(std::string_view url);

// "mailto:" + address, then "?subject=" and "&body=" when those are not empty, each part percent-encoded
// (RFC 6068): the address keeps its letters, digits, "@" and "-._~"; the subject and body keep letters,
// digits and
// "-._~"; a line break in the body becomes "%0D%0A".
std::string MailtoLink(std::string_view address, std::string_view subject = {}, std::string_view body = {});

// A device without hardware, for headless runs and tests: it records every request, opens nothing, and
// answers the reachability and screen size it is given (default: reachable, 720 × 1280, portrait). Changing
// the orientation does not swap the screen size (a desktop window does not turn).
class HeadlessDevice : public IDevice {
  public:
    struct Mail {
        std::string address, subject, body, link;
    };

    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    bool OpenURL(const std::string& url) override;
    bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) override;
    bool IsNetworkReachable() const override {
        ++reachabilityChecks;
        return reachable;
    }
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    void SetOrientation(Orientation o) override {
        orientationRequests.push_back(o);
        orientation_ = o;
    }
    Orientation orientation() const override { return orientation_; }

    void SetScreenSize(int w, int h) {
        width = w;
        height = h;
    }
    void SetNetworkReachable(bool value) { reachable = value; }
    // Forgets every recorded request (the settings stay).
    void ClearRecords();

    // What was asked, in order.
    std::vector<int> vibrations;
    std::vector<std::string> urls;  // every OpenURL, openable or not
    std::vector<Mail> mails;        // every OpenMail
    std::vector<Orientation> orientationRequests;
    mutable int reachabilityChecks = 0;

    // Settings.
    bool reachable = true;
    int width = 720;
    int height = 1280;

  private:
    Orientation orientation_ = Orientation::Portrait;
};

// The process-wide device. A headless device answers until a front end installs its own.
class Device {
  public:
    static IDevice& Get();
    // Makes `device` current (not owned; it must outlive its installation); nullptr restores the built-in
    // headless device. Answers the device installed before (nullptr for the built-in one).
    static IDevice* Install(IDevice* device);
    // The built-in headless device (whether or not it is current).
    static HeadlessDevice& Headless();
};

// Raised by whoever drives the app when it goes to the background (true) or comes back (false). Handlers are
// added and removed by token (engine::Event); the event does not depend on which device is installed.
engine::Event<bool>& OnApplicationPause();

// For tests: installs a fresh headless device for its lifetime, then puts back the previous one.
class ScopedHeadlessDevice {
  public:
    ScopedHeadlessDevice() : previous_(Device::Install(&device_)) {}
    ~ScopedHeadlessDevice() { Device::Install(previous_); }
    ScopedHeadlessDevice(const ScopedHeadlessDevice&) = delete;
    ScopedHeadlessDevice& operator=(const ScopedHeadlessDevice&) = delete;
    HeadlessDevice& device() { return device_; }
    HeadlessDevice* operator->() { return &device_; }

  private:
    HeadlessDevice device_;
    IDevice* previous_;
};

}  // namespace decant::device
