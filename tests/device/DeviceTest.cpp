/*
 * Exercises the device layer with no real hardware: the headless device keeps requests in lists,
 * which the tests read back. Link checking and mail link building are run over tables of cases.
 * The last tests cover the current device, which is shared by the whole process, and the pause
 * notification. A test that installs a device or adds a handler has to undo it before its locals
 * go, or later calls would reach dead objects.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace decant::device {
namespace {

TEST(HeadlessDevice, RecordsEveryRequest) {
    HeadlessDevice device;
    device.Vibrate(300);
    device.Vibrate(0);
    EXPECT_TRUE(device.OpenURL("https://example.org/terms"));
    EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(device.OpenMail("support@example.org", "", ""));
    device.SetOrientation(Orientation::Landscape);
    device.SetOrientation(Orientation::Portrait);

    // Even a vibration of 0 is kept, in the order asked.
    EXPECT_EQ(device.vibrations, (std::vector<int>{300, 0}));
    // The refused file link is in the list as well: it holds what was asked for, not what was
    // opened.
    EXPECT_EQ(device.urls, (std::vector<std::string>{"https://example.org/terms", "file:///etc/passwd"}));
    ASSERT_EQ(device.mails.size(), 1u);
    EXPECT_EQ(device.mails[0].address, "support@example.org");
    EXPECT_EQ(device.mails[0].link, "mailto:support@example.org");
    EXPECT_EQ(device.orientationRequests,
              (std::vector<Orientation>{Orientation::Landscape, Orientation::Portrait}));
    // The last orientation asked for is the current one.
    EXPECT_EQ(device.orientation(), Orientation::Portrait);

    device.ClearRecords();
    EXPECT_TRUE(device.vibrations.empty());
    EXPECT_TRUE(device.urls.empty());
    EXPECT_TRUE(device.mails.empty());
    EXPECT_TRUE(device.orientationRequests.empty());
}

TEST(HeadlessDevice, AnswersTheReachabilityAndScreenItIsGiven) {
    HeadlessDevice device;
    EXPECT_TRUE(device.IsNetworkReachable());
    EXPECT_EQ(device.ScreenWidth(), 720);
    EXPECT_EQ(device.ScreenHeight(), 1280);
    device.SetNetworkReachable(false);
    device.SetScreenSize(1080, 2400);
    EXPECT_FALSE(device.IsNetworkReachable());
    // Each IsNetworkReachable call adds one, here before and after the change; setting the answer
    // does not count.
    EXPECT_EQ(device.reachabilityChecks, 2);
    device.SetOrientation(Orientation::Landscape);  // a desktop window does not turn
    EXPECT_EQ(device.ScreenWidth(), 1080);
    EXPECT_EQ(device.ScreenHeight(), 2400);
}

// A test name from a case's text: its letters and digits, then the case's number (names must be unique).
std::string CaseName(std::string_view text, std::size_t index) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        if (name.size() >= 40) break;
    }
    return (name.empty() ? std::string("Empty") : name) + "_" + std::to_string(index);
}

struct LinkCase {
    const char* url;
    bool openable;
};

class OpenableLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OpenableLink, OnlyWebAndMailLinksWithoutSpacesOrControls) {
    EXPECT_EQ(IsOpenableLink(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Device, OpenableLink,
    ::testing::Values(LinkCase{"https://example.org/privacy", true}, LinkCase{"http://example.org", true},
                      LinkCase{"HTTPS://EXAMPLE.ORG", true}, LinkCase{"mailto:support@example.org", true},
                      LinkCase{"market://details?id=x", false}, LinkCase{"file:///etc/passwd", false},
                      LinkCase{"javascript:alert(1)", false}, LinkCase{"-e https://example.org", false},
                      LinkCase{"https://", false}, LinkCase{"mailto:", false}, LinkCase{"", false},
                      LinkCase{"https://example.org/a b", false},
                      LinkCase{"https://example.org/$(rm -rf ~)", false},
                      LinkCase{"https://example.org/\n", false},
                      LinkCase{"https://example.org/;ls", true},  // data, never a shell
                      LinkCase{" https://example.org", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
        return std::string(info.param.openable ? "Opens_" : "Refused_") +
               CaseName(info.param.url, info.index);
    });

struct MailCase {
    const char* address;
    const char* subject;
    const char* body;
    const char* link;
};

class Mailto : public ::testing::TestWithParam<MailCase> {};

// Empty parts are left out, and the first one present follows "?", the next "&", so a body without
// a subject gives "?body=". Either kind of line break becomes one %0D%0A, and non-ASCII text is
// encoded byte by byte. A "?" or "=" in the address is encoded too, so it cannot start a field of
// its own.
TEST_P(Mailto, PercentEncodesEachPart) {
    const auto& c = GetParam();
    EXPECT_EQ(MailtoLink(c.address, c.subject, c.body), c.link);
}

INSTANTIATE_TEST_SUITE_P(
    Device, Mailto,
    ::testing::Values(MailCase{"support@example.org", "", "", "mailto:support@example.org"},
                      MailCase{"a.b+c@example.org", "Hi", "", "mailto:a.b+c@example.org?subject=Hi"},
                      MailCase{"s@x.org", "", "Body", "mailto:s@x.org?body=Body"},
                      MailCase{
                          "s@x.org", "Decant & me?", "line 1\nline 2\r\nend",
                          "mailto:s@x.org?subject=Decant%20%26%20me%3F&body=line%201%0D%0Aline%202%0D%0Aend"},
                      MailCase{"s@x.org?cc=evil@x.org", "", "", "mailto:s@x.org%3Fcc%3Devil@x.org"},
                      MailCase{"s@x.org", "caf\xc3\xa9", "", "mailto:s@x.org?subject=caf%C3%A9"}),
    [](const ::testing::TestParamInfo<MailCase>& info) { return CaseName(info.param.link, info.index); });

TEST(Device, HeadlessIsTheDefaultAndInstallSwapsIt) {
    // Install returns the device it replaces, or null when that was the built-in headless one. The
    // test stops here if another test left a device installed.
    ASSERT_EQ(Device::Install(nullptr), nullptr);
    EXPECT_EQ(&Device::Get(), &Device::Headless());
    HeadlessDevice mine;
    EXPECT_EQ(Device::Install(&mine), nullptr);
    Device::Get().Vibrate(300);
    EXPECT_EQ(mine.vibrations, std::vector<int>{300});
    // This has to happen before mine goes out of scope, since Get would otherwise refer to a
    // destroyed object.
    EXPECT_EQ(Device::Install(nullptr), &mine);
    EXPECT_EQ(&Device::Get(), &Device::Headless());
}

TEST(Device, ScopedHeadlessDevicePutsBackThePrevious) {
    IDevice* before = &Device::Get();
    {
        // The inner block ends the scoped object's life, and that is what restores the earlier
        // device. Until then the arrow reaches the same device that Get returns.
        ScopedHeadlessDevice scoped;
        EXPECT_EQ(&Device::Get(), &scoped.device());
        Device::Get().OpenURL("https://example.org");
        EXPECT_EQ(scoped->urls.size(), 1u);
    }
    EXPECT_EQ(&Device::Get(), before);
}

TEST(Device, PauseNotificationReachesItsHandlers) {
    std::vector<bool> seen;
    auto token = OnApplicationPause().Add([&](bool paused) { seen.push_back(paused); });
    OnApplicationPause().Raise(true);
    OnApplicationPause().Raise(false);
    // The handler holds seen by reference, so it must not outlive this test. The Raise that
    // follows shows that a removed handler is no longer called.
    OnApplicationPause().Remove(token);
    OnApplicationPause().Raise(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace decant::device
