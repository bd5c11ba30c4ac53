/*
 * Sorts event names into three bounded logs and shows one of them as coloured text, beside a
 * smoothed frame counter. OnAwake fills the name sets and builds the overlay before any message
 * can be sorted. SendToLog then picks the queues by exact name, AddMessage stamps, stores and
 * trims, and UpdateConsoleText joins one queue into the panel. The flag consoleOpen_ decides
 * whether new messages redraw the panel; they are stored either way.
 */
#include "services/console/Ad_event_messager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/engine/UiBuild.h"
#include "services/BuildEnvironment.h"

namespace decant::services::console {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Reads the number as red, green, blue, alpha from the highest byte down: 0x000000c8 is black with
// alpha 200/255, about 0.78.
constexpr Color Rgba(std::uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.f, static_cast<float>((v >> 16) & 0xff) / 255.f,
            static_cast<float>((v >> 8) & 0xff) / 255.f, static_cast<float>(v & 0xff) / 255.f};
}

std::tm DeviceLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The environment's "DEBUG" as a bool: "true"/"false" in any case (or "1"/"0"); anything else is false.
bool ReadTestMode() {
    const device::Environment& env = BuildEnvironment();
    // A missing setting is an ordinary "off" and stays silent; only a value that is present but
    // unreadable earns the warning below.
    if (!env.Has("DEBUG")) return false;
    std::string value = env.Get("DEBUG");
    std::string t;
    // Drops whitespace anywhere in the value as well as the case, so " True " becomes "true".
    for (char c : value)
        if (!std::isspace(static_cast<unsigned char>(c))) t += static_cast<char>(std::tolower(c));
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    engine::Log::Warning(
        "tester console: the environment setting DEBUG is not true or false; test mode is off");
    return false;
}

// Centres are canvas positions, not offsets from the parent: TesterButton gives a label the same
// centre as the button it hangs under.
GameObject* UiObject(const std::string& name, engine::Transform* parent, engine::Vector2 centre,
                     engine::Vector2 size) {
    GameObject* o = engine::World::Current().CreateObject(name, parent);
    o->transform().setPosition(Vector3{centre.x, centre.y, 0});
    o->AddComponent<engine::UIRect>()->size = size;
    return o;
}

engine::Button* TesterButton(const std::string& name, const std::string& label, engine::Transform* parent,
                             engine::Vector2 centre) {
    GameObject* o = UiObject(name, parent, centre, {110, 44});
    auto* image = o->AddComponent<engine::Image>();
    image->color = Rgba(0x303a48e0);
    image->cornerRadius = 8;
    GameObject* text = UiObject(name + "Label", &o->transform(), centre, {110, 44});
    auto* t = text->AddComponent<engine::Text>();
    t->text = label;
    t->fontSize = 20;
    auto* button = o->AddComponent<engine::Button>();
    button->playsClick = false;  // a tester's tool, not part of the game
    return button;
}

}  // namespace

void Ad_event_messager::OnAwake() {
    if (!localTime) localTime = DeviceLocalTime;
    // Read at coming to life rather than at the first frame, so the lines sent in the frame the
    // console is created are not lost.
    TestMode = ReadTestMode();
    adNaming = std::set<std::string>(adNamingSet.begin(), adNamingSet.end());
    adMinimal = std::set<std::string>(minimalAd.begin(), minimalAd.end());
    if (!CanvasTest) BuildOverlay();
    // The overlay is only hidden when test mode is off, not left out, so testCanvas() still gives
    // other services a parent for their readouts.
    if (CanvasTest) CanvasTest->SetActive(TestMode);
}

void Ad_event_messager::OnDestroy() {
    // Only a canvas made here is destroyed; one supplied by the scene is not ours. Ours is a
    // separate root object kept across scene loads, and its buttons' handlers hold this console's
    // pointer, so it must not outlive it.
    if (ownsCanvas_ && CanvasTest) world().Destroy(CanvasTest);
}

void Ad_event_messager::BuildOverlay() {
    ownsCanvas_ = true;
    engine::World& w = world();
    CanvasTest = w.CreateObject("CanvasTest");
    CanvasTest->AddComponent<engine::Canvas>()->sortingOrder = 30000;  // above the game, below the ads
    w.DontDestroyOnLoad(CanvasTest);
    engine::Transform* root = &CanvasTest->transform();

    GameObject* fps = UiObject("fpsText", root, {90, 24}, {170, 36});
    fpsText = fps->AddComponent<engine::Text>();
    fpsText->fontSize = 22;
    fpsText->alignment = engine::Text::Align::Left;
    fpsText->color = Rgba(0x7cfc00ff);

    TesterButton("ShowPanel", "LOG", root, {655, 28})->onClick.Add([this] { ShowPanel(); });

    LogPanel = UiObject("LogPanel", root, {360, 420}, {700, 640});
    auto* back = LogPanel->AddComponent<engine::Image>();
    back->color = Rgba(0x000000c8);
    scrollRect = LogPanel->AddComponent<engine::ScrollView>();
    GameObject* content = UiObject("Content", &LogPanel->transform(), {360, 740}, {680, 1200});
    scrollRect->content = &content->transform();
    scrollRect->contentHeight = 1200;
    consoleText = content->AddComponent<engine::Text>();
    consoleText->fontSize = 16;
    consoleText->alignment = engine::Text::Align::Left;
    float x = 75;
    for (int view = 1; view <= 3; ++view) {
        static constexpr const char* kLabels[] = {"MIN", "AD", "OTHER"};
        // The view number is captured by value, as the loop variable is gone when the button is
        // pressed. The centres run 75, 195, 315, which leaves 435 for ON/OFF; a step of 120 puts
        // 10 between buttons 110 wide.
        TesterButton("SwitchFormat_" + std::to_string(view), kLabels[view - 1], &LogPanel->transform(),
                     {x, 130})
            ->onClick.Add([this, view] { SwitchFormat(view); });
        x += 120;
    }
    TesterButton("ToggleConsole", "ON/OFF", &LogPanel->transform(), {x, 130})->onClick.Add([this] {
        ToggleConsole();
    });
    TesterButton("LogPanelClose", "X", &LogPanel->transform(), {655, 130})->onClick.Add([this] {
        if (LogPanel) LogPanel->SetActive(false);
    });
    LogPanel->SetActive(false);
}

void Ad_event_messager::Update() {
    if (!TestMode) return;
    float frame = engine::Time::unscaledDeltaTime();
    if (currentTime > _timer) {
        // Moves a tenth of the way towards the current frame's time, once per refresh rather than
        // once per frame. It starts from zero, so the reading begins high and settles: steady
        // frames of 1/60 s show 600, then 316, falling towards 60.
        deltaTime_ += (frame - deltaTime_) * 0.1f;
        if (fpsText && deltaTime_ > 0) {
            fpsText->text = "FPS: " + std::to_string(std::lround(1.0f / deltaTime_)) + " ";
        }
        _timer = currentTime + _hudRefreshRate;
    }
    currentTime += frame;
}

engine::Text* Ad_event_messager::AddReadout(const std::string& name, engine::Vector2 at,
                                            engine::Vector2 size) {
    engine::Transform* canvas = testCanvas();
    if (!canvas) return nullptr;
    engine::Text* text = engine::Label(world(), name, canvas, at, size, "", 18, engine::Weight::Regular);
    text->alignment = engine::Text::Align::Left;
    return text;
}

std::string Ad_event_messager::FormatLine(const std::string& message) const {
    std::tm t = localTime ? localTime() : DeviceLocalTime();
    // Turns the 24-hour value into a 12-hour one without a morning or afternoon mark: 13 becomes
    // 1, and 0 becomes 12, so five past midnight reads 12:05:00.
    int hour = t.tm_hour % 12;
    if (hour == 0) hour = 12;
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%d:%02d:%02d", hour, t.tm_min, t.tm_sec);
    return "<color=magenta>[" + std::string(stamp) + "]</color> <color=cyan>" + message + "</color>";
}

void Ad_event_messager::SendToLog(const std::string& message) {
    if (!TestMode) return;
    // The match is on the whole name, so an ad name with anything added counts as Other.
    // "ad_reward_error" is stored under both Ad and minimalAd, "ad_reward_click" under Ad alone.
    if (adNaming.count(message)) {
        AddMessage(message, ConsoleEventType::Ad);
    } else {
        AddMessage(message, ConsoleEventType::Other);
    }
    if (adMinimal.count(message)) AddMessage(message, ConsoleEventType::minimalAd);
}

std::deque<std::string>& Ad_event_messager::Queue(ConsoleEventType type) {
    switch (type) {
        case ConsoleEventType::minimalAd:
            return minimalAdMessageQueue;
        case ConsoleEventType::Ad:
            return adMessageQueue;
        default:
            return eventMessageQueue;
    }
}

const std::deque<std::string>& Ad_event_messager::Lines(ConsoleEventType type) const {
    // The cast only lets the const reader share Queue's switch; Queue changes nothing, and the
    // result is handed out as const.
    return const_cast<Ad_event_messager*>(this)->Queue(type);
}

void Ad_event_messager::AddMessage(const std::string& message, ConsoleEventType type) {
    auto& lines = Queue(type);
    lines.push_front(FormatLine(message));
    // A negative maxMessages would turn into a huge limit when cast, so it is raised to 0, which
    // keeps no lines.
    std::size_t cap = static_cast<std::size_t>(std::max(0, maxMessages));
    while (lines.size() > cap)
        lines.pop_back();
    // Redraws the view being looked at, not the one just added to, so a message for another log
    // does not switch the panel.
    if (consoleOpen_) UpdateConsoleText(selectedType);
}

void Ad_event_messager::UpdateConsoleText(ConsoleEventType type) {
    // Queue would answer an unknown value with the event log, so such values are stopped here and
    // the text stays as it was.
    if (type != ConsoleEventType::minimalAd && type != ConsoleEventType::Ad &&
        type != ConsoleEventType::Other)
        return;
    if (!consoleText) return;
    std::string joined;
    for (const auto& line : Queue(type)) {
        if (!joined.empty()) joined += "\n";
        joined += line;
    }
    consoleText->text = std::move(joined);
}

void Ad_event_messager::ShowPanel() {
    if (LogPanel) LogPanel->SetActive(true);
    consoleOpen_ = !consoleOpen_;
    if (consoleOpen_) UpdateConsoleText(ConsoleEventType::minimalAd);
}

void Ad_event_messager::ToggleConsole() {
    consoleOpen_ = !consoleOpen_;
    if (consoleOpen_) UpdateConsoleText(ConsoleEventType::minimalAd);
}

ConsoleEventType Ad_event_messager::GetFormat(int id) {
    // Button numbers start at 1 and the enum at 0, so a plain cast would be one off: 1 is
    // minimalAd, 2 is Ad, and any other number is Other.
    switch (id) {
        case 1:
            return ConsoleEventType::minimalAd;
        case 2:
            return ConsoleEventType::Ad;
        default:
            return ConsoleEventType::Other;
    }
}

void Ad_event_messager::SwitchFormat(int type) {
    // The choice is stored for later redraws by AddMessage, and the text changes at once even
    // while consoleOpen_ is false.
    selectedType = GetFormat(type);
    UpdateConsoleText(selectedType);
}

}  // namespace decant::services::console
