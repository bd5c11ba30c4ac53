/*
 * Decides which links may be opened, builds mailto links, and holds the process-wide current
 * device. Callers reach a device through Device::Get, which falls back to the built-in headless
 * one while nothing is installed. The headless device records each request and answers by the same
 * link test a real one is held to. The installed pointer, the headless device and the pause event
 * are function-local statics, made on first use.
 */
#include "platform/device/Device.h"

#include <ctime>

#include <cctype>

namespace decant::device {

namespace {

// Only text is folded, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char
        // above 0x7F may have.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    // High four bits first: a space, 0x20, becomes "%20".
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

std::string Encode(std::string_view text, bool isAddress, bool isBody) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // CR, LF and the pair CR LF each give one "%0D%0A". Skipping the LF after a CR keeps the
        // pair from counting as two breaks.
        if (isBody && (c == '\r' || c == '\n')) {
            out += "%0D%0A";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (IsUnreserved(c) || (isAddress && (c == '@' || c == '+'))) {
            out += static_cast<char>(c);
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // Runs over the whole text before any scheme is looked at, so one space at the end is
        // enough to refuse a link. Bytes above 0x7F pass.
        if (c <= 0x20 || c == 0x7f) return false;
    }
    for (std::string_view scheme :
         {std::string_view("https://"), std::string_view("http://"), std::string_view("mailto:")}) {
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

std::string MailtoLink(std::string_view address, std::string_view subject, std::string_view body) {
    std::string link = "mailto:" + Encode(address, true, false);
    char separator = '?';
    if (!subject.empty()) {
        link += separator;
        link += "subject=" + Encode(subject, false, false);
        // Whichever part comes first takes '?', so a body without a subject still gives "?body=".
        separator = '&';
    }
    if (!body.empty()) {
        link += separator;
        link += "body=" + Encode(body, false, true);
    }
    return link;
}

bool HeadlessDevice::OpenURL(const std::string& url) {
    urls.push_back(url);
    return IsOpenableLink(url);
}

bool HeadlessDevice::OpenMail(const std::string& address, const std::string& subject,
                              const std::string& body) {
    Mail mail{address, subject, body, MailtoLink(address, subject, body)};
    // The address is tested by itself because with an empty one "mailto:?subject=..." would still
    // pass the link test.
    const bool openable = !address.empty() && IsOpenableLink(mail.link);
    mails.push_back(std::move(mail));
    return openable;
}

void HeadlessDevice::ClearRecords() {
    vibrations.clear();
    urls.clear();
    mails.clear();
    orientationRequests.clear();
    reachabilityChecks = 0;
}

namespace {
// Returns a reference to the pointer, so Install can assign through it.
IDevice*& Installed() {
    static IDevice* installed = nullptr;
    return installed;
}
}  // namespace

HeadlessDevice& Device::Headless() {
    static HeadlessDevice headless;
    return headless;
}

IDevice& Device::Get() {
    IDevice* installed = Installed();
    return installed ? *installed : Headless();
}

IDevice* Device::Install(IDevice* device) {
    // Read before it is overwritten, so the caller can put the earlier device back.
    IDevice* previous = Installed();
    Installed() = device;
    return previous;
}

engine::Event<bool>& OnApplicationPause() {
    static engine::Event<bool> event;
    return event;
}

LocalDay LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // On failure the answer is LocalDay's default, 1 January 1970.
    if (!localtime_r(&now, &local)) return {};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 mean January 2026.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace decant::device
