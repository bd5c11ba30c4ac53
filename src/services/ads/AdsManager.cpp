/*
 * Loads, shows and reports ads by format. Request lets one load per format run at a time, MoveKey
 * picks the unit id, and the SDK's answer lands in OnAdLoaded, OnAdFailedToLoad or OnNullAd. Those
 * clear the in-flight flag, then go on to the next id or refill the queue. A loaded full-screen ad
 * waits in its slot until Show; its close pays out an owed reward and may ask for the next ad. The
 * Format table ties a format to the members it uses, so the shared steps need no branch per
 * format.
 */
#include "services/ads/AdsManager.h"

#include <type_traits>

#include "common/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/PrefStore.h"

namespace decant::services::ads {

using analytics::AnalyticsManager;
using console::Ad_event_messager;
using console::ConsoleEventType;
namespace Log = engine::Log;
using Step = AnalyticsManager::EventType;

namespace {
// Read afresh on each call; null when no advertising SDK is installed, which Init, Post,
// OpenInspector and CreateAdRequestInto test for.
sdk::IAdsSdk* Sdk() {
    return sdk::Installed().ads;
}

// A handler for an ad's events: `method` of the manager, while it lives, with the ad's format first.
auto Forwarder(engine::Weak<AdsManager> self, AdsManager::AdType type) {
    // Binds in two steps: first the manager and format, then the method. The handler that results
    // takes whatever arguments the event has, so on(&AdsManager::OnPaid) for Rewarded ends in
    // OnPaid(Rewarded, value). The weak reference turns an event that outlives the manager into a
    // no-op.
    return [self, type](auto method) {
        return [self, type, method](auto&&... args) {
            if (AdsManager* m = self.get()) (m->*method)(type, args...);
        };
    };
}

}  // namespace

// These texts also leave the app: Revenue passes them on as the unit of the revenue reports, so a
// changed text changes the reported ad format.
const char* AdsManager::Name(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "Banner";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::InterstitialLaunch:
            return "InterstitialLaunch";
        case AdType::RewardedInterstitial:
            return "RewardedInterstitial";
        case AdType::Rewarded:
            return "Rewarded";
        case AdType::MRec:
            return "MRec";
    }
    return "Unknown";
}

// [SECTION] Per-format state

// What the id walk and the requests keep for each format that loads through a unit id list.
struct AdsManager::Format {
    // The fields below are pointers to members, not to data, so one static table serves any
    // instance; they are applied with `this->*`.
    AdType type;
    std::vector<std::string> AdsManager::*list;  // highest tier first
    std::deque<std::string> AdsManager::*queue;  // not yet tried in this walk
    std::string AdsManager::*current;            // the id of the load in flight or next
    bool AdsManager::*inFlight;
    void (AdsManager::*request)();
    const char* failureText;  // the load's message when no ad comes back
    // On close: the flag of a reward owed when the ad closes (none: nothing owed), the analytics step,
    // and whether the next one is asked for at once.
    bool AdsManager::*rewardOnClose;
    AnalyticsManager::EventType closeStep;
    bool requestOnClose;
};

const AdsManager::Format* AdsManager::FormatOf(AdType type) {
    using M = AdsManager;
    // A new format needs a row here and the members the row names; without one, Request ignores it
    // and the lookups below answer null. The launch interstitial differs from the other
    // interstitial in its last fields: no reward is owed on its close and no further one is asked
    // for.
    static const Format kFormats[] = {
        {AdType::Banner, &M::ID_banner_Remote, &M::id_banner_RemoteQ, &M::ID_banner, &M::isBannerRequest,
         &M::RequestBanner, "Banner ad failed to load", nullptr, Step::closed, true},
        {AdType::Interstitial, &M::ID_interstitial_Remote, &M::id_interstitial_RemoteQ, &M::ID_interstitial,
         &M::isInterstitialRequest, &M::RequestInterstitial, "Interstitial ad failed to load",
         &M::awaitInterstitial, Step::end, true},
        {AdType::InterstitialLaunch, &M::ID_interstitial_Launch_Remote, &M::id_interstitial_Launch_RemoteQ,
         &M::ID_interstitial_Launch, &M::isInterstitialRequest_Launch, &M::RequestInterstitialLaunch,
         "InterstitialLaunch ad failed to load", nullptr, Step::end, false},
        {AdType::Rewarded, &M::ID_rewarded_Remote, &M::id_rewarded_RemoteQ, &M::ID_rewarded,
         &M::isRewardedRequest, &M::RequestRewardedVideo, "Rewarded ad failed to load",
         &M::isWaitingForReward, Step::end, true},
    };
    for (const Format& f : kFormats)
        if (f.type == type) return &f;
    return nullptr;  // the formats with no unit ids are never requested
}

// This and the next three lookups turn a format into the address of its own member, or null when
// the table has no row for it. Callers test for null unless the format is already known to have a
// row.
std::vector<std::string>* AdsManager::List(AdType type) {
    const Format* f = FormatOf(type);
    return f ? &(this->*f->list) : nullptr;
}

std::deque<std::string>* AdsManager::Queue(AdType type) {
    const Format* f = FormatOf(type);
    return f ? &(this->*f->queue) : nullptr;
}

std::string* AdsManager::CurrentId(AdType type) {
    const Format* f = FormatOf(type);
    return f ? &(this->*f->current) : nullptr;
}

bool* AdsManager::InFlight(AdType type) {
    const Format* f = FormatOf(type);
    return f ? &(this->*f->inFlight) : nullptr;
}

// [SECTION] Posting to the main thread

void AdsManager::Post(std::function<void()> action) {
    // Queues the action instead of running it in place, because SDK callbacks may arrive on
    // another thread. Without an SDK the world's own queue takes it. Actions must capture by
    // value, as the caller's locals are gone by the time they run.
    if (sdk::IAdsSdk* ads = Sdk()) {
        ads->PostToMainThread(std::move(action));
    } else {
        world().Post(std::move(action));
    }
}

// The service is looked up when the action runs, not when it is posted, so a step reported while
// the application quits is dropped without harm.
void AdsManager::AnalyticsMessage(AdType type, Step step) {
    Post([type, step] {
        if (auto* a = AnalyticsManager::GetInstance()) a->SendAd(type, step);
    });
}

void AdsManager::AnalyticsMessage(AdType type, Step step, const std::string& message) {
    Post([type, step, message] {
        if (auto* a = AnalyticsManager::GetInstance()) a->SendAd(type, step, message);
    });
}

void AdsManager::AdEventMessage(const std::string& message) {
    Post([message] {
        if (auto* c = Ad_event_messager::GetInstance()) c->AddMessage(message, ConsoleEventType::Ad);
    });
}

// Enters the same text twice, once under each event type, so that it is found under either of
// them.
void AdsManager::AdEventMessage(const std::string& message, ConsoleEventType first, ConsoleEventType second) {
    Post([message, first, second] {
        if (auto* c = Ad_event_messager::GetInstance()) {
            c->AddMessage(message, first);
            c->AddMessage(message, second);
        }
    });
}

// Both reports go out in one posted action, which keeps them in order and gives them the same
// amount for the same impression.
void AdsManager::Revenue(double revenue, AdType type) {
    Post([revenue, type] {
        auto* a = AnalyticsManager::GetInstance();
        if (!a) return;
        a->SendRevenue(AnalyticsManager::RevenueSource::Ad, Name(type), revenue, type);
        a->SendTotal(AnalyticsManager::RevenueSource::Ad, Name(type), revenue);
    });
}

// [SECTION] Initialisation

void AdsManager::Init() {
    sdk::IAdsSdk* ads = Sdk();
    // Checked ahead of the started flag, so a call without an SDK does not use up the one start.
    if (!ads) {
        Log::Error("AdsManager: no advertising SDK in this build; ads are off for this run");
        return;
    }
    if (initStarted_) {
        Log::Warning("AdsManager: Init called again; the advertising SDK is already starting");
        return;
    }
    // Set before Initialize, not in its callback, so that a second call made while the SDK is
    // still starting is turned away too.
    initStarted_ = true;
    // The adapter settings go in before Initialize because its callback already starts the first
    // ad requests.
    ads->SetAdapterConsent(sdk::MediationAdapter::First, true);
    ads->SetAdapterConsent(sdk::MediationAdapter::Second, true);
    ads->SetAdapterMetaData(sdk::MediationAdapter::Third, "gdpr.consent", true);
    engine::Weak<AdsManager> self(this);
    ads->Initialize([self](const sdk::InitializationStatus& status) {
        if (AdsManager* m = self.get()) m->OnInitialized(status);
    });
}

void AdsManager::OnInitialized(const sdk::InitializationStatus& status) {
    // Adapters that are not ready are reported but hold nothing up; the steps after the loop run
    // whatever their state.
    for (const auto& [name, state] : status) {
        std::string line =
            "Adapter: " + name + (state == sdk::AdapterState::Ready ? " is initialized." : " not ready.");
        AdEventMessage(line, ConsoleEventType::Ad, ConsoleEventType::minimalAd);
        Log::Info(line);
    }
    // Set before the event is raised, so a handler of OnInitialize that reads it already sees
    // true.
    IsAdInit = true;
    OnInitialize.Raise();
    AdEventMessage("<color=green>Advertising SDK initialized</color>", ConsoleEventType::Ad,
                   ConsoleEventType::minimalAd);
    // The launch interstitial is loaded only while this key is absent from the preferences; the
    // key is read here, not written. Its queue must be filled before the request, since MoveKey
    // takes the id from there.
    if (!store::Prefs::HasKey(common::keys::first_launch_interstitial)) {
        UpdateQueueKey(AdType::InterstitialLaunch);
        Request(AdType::InterstitialLaunch);
    }
    RequestAndGetKey();
}

void AdsManager::RequestAndGetKey() {
    // Fills the queues that the delayed first load draws on. RewardedInterstitial and MRec have no
    // table row, so UpdateQueueKey returns at once for them. InterstitialLaunch is left out: its
    // walk may already be under way, and a refill would start it again from the top.
    for (AdType type :
         {AdType::Banner, AdType::Interstitial, AdType::RewardedInterstitial, AdType::Rewarded, AdType::MRec})
        UpdateQueueKey(type);
    // The banner gets its queue above but no load here; its first request comes with Show.
    Invoke(&AdsManager::LaterFirstLoad, 0.2);
}

void AdsManager::LaterFirstLoad() {
    Request(AdType::Interstitial);
    Request(AdType::Rewarded);
}

// [SECTION] Id lists and queues

void AdsManager::UpdateQueueKey(AdType type) {
    // Starts a new walk: the queue becomes a full copy of the list. The current id is set to the
    // first entry without taking it off the queue, so the next MoveKey answers that same id. With
    // the list A, B the queue is A, B and the current id is A.
    std::vector<std::string>* list = List(type);
    if (!list) return;
    *Queue(type) = std::deque<std::string>(list->begin(), list->end());
    // Without ids the current one is emptied as well, so that no id of an earlier list lingers.
    if (list->empty()) {
        Log::Warning(std::string("AdsManager: no ad unit id for ") + Name(type) + "; it cannot be served");
        CurrentId(type)->clear();
        return;
    }
    *CurrentId(type) = list->front();
}

// Takes the next id of the walk and makes it current. From a queue of A, B, C three calls answer
// A, B and C; a fourth, with no refill between, falls back to the head of the list, A again. With
// an empty list the answer is an empty string, and for a format without a table row it is the text
// "error".
std::string AdsManager::MoveKey(AdType type) {
    std::deque<std::string>* queue = Queue(type);
    if (!queue) return "error";
    std::string* current = CurrentId(type);
    if (queue->empty()) {
        std::vector<std::string>* list = List(type);
        *current = list->empty() ? std::string() : list->front();
    } else {
        *current = queue->front();
        queue->pop_front();
        // Must follow the pop: the console line counts the ids left plus the one just taken.
        GetKeyStatus(type);
    }
    return *current;
}

void AdsManager::GetKeyStatus(AdType type) {
    std::deque<std::string>* queue = Queue(type);
    if (!queue) return;
    // The number counts down towards the last tier: for a list of three ids the first request
    // shows 3 (two left in the queue, plus one) and the last shows 1.
    std::string line = std::string("<color=yellow>") + Name(type) + " request with key ad key (" +
                       std::to_string(queue->size() + 1) + ") </color> <color=red>" + *CurrentId(type) +
                       "</color>";
    AdEventMessage(line, ConsoleEventType::Ad, ConsoleEventType::minimalAd);
}

// [SECTION] Public operations

bool AdsManager::IsReady(AdType type) const {
    // A full-screen format needs both a loaded ad in its slot and the SDK's word that it can still
    // be shown. The banner has no such wait, because Show answers it with a new request.
    switch (type) {
        case AdType::Banner:
            return true;
        case AdType::Interstitial:
            return interstitialAd && interstitialAd->CanShow();
        case AdType::InterstitialLaunch:
            return interstitialAd_Launch && interstitialAd_Launch->CanShow();
        case AdType::Rewarded:
            return rewardedAd && rewardedAd->CanShow();
        default:
            return false;
    }
}

bool AdsManager::IsRequest(AdType type) const {
    // InFlight is not const since it hands out a writable pointer; the cast is there for reading
    // alone.
    bool* flag = const_cast<AdsManager*>(this)->InFlight(type);
    return flag && *flag;
}

void AdsManager::ToogleRequest(AdType type, bool value) {
    if (bool* flag = InFlight(type)) *flag = value;
}

void AdsManager::Request(AdType type) {
    const Format* f = FormatOf(type);
    // The in-flight flag is the guard against two loads of one format. Whoever ends a load must
    // clear it first, or later requests for that format return here without a trace.
    if (!f || this->*f->inFlight) return;
    this->*f->inFlight = true;
    (this->*f->request)();
}

void AdsManager::Show(AdType type) {
    // Reported before the readiness check, so attempts that find no ad are counted too.
    AnalyticsMessage(type, Step::try_show);
    if (!IsReady(type)) {
        // An interstitial with a reward hanging on it reports failure right away instead of
        // leaving the waiting code without an answer. The flag is still set while the handlers run
        // and is cleared after them.
        if (type == AdType::Interstitial && awaitInterstitial) {
            OnFailReward.Raise();
            awaitInterstitial = false;
        }
        if (type == AdType::Rewarded) RewardFail();
        // Loads an ad for a later Show; nothing is displayed when this load completes. If a load
        // is already running, the call does nothing.
        Request(type);
        return;
    }
    switch (type) {
        case AdType::Banner:
            Request(AdType::Banner);
            break;
        case AdType::Interstitial:
            interstitialAd->Show();
            break;
        case AdType::InterstitialLaunch:
            interstitialAd_Launch->Show();
            break;
        case AdType::Rewarded: {
            engine::Weak<AdsManager> self(this);
            // Earning the reward only marks it as owed. OnAdClose raises OnRewarded, so the game
            // resumes before the reward is given, and an ad closed early leaves the flag unset and
            // pays nothing.
            rewardedAd->Show([self](const sdk::Reward&) {
                if (AdsManager* m = self.get()) m->isWaitingForReward = true;
            });
            break;
        }
        default:
            break;
    }
}

void AdsManager::DestroyBanner() {
    // Safe to call with no banner up, as RequestBanner does before the first one.
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

engine::Template AdsManager::DefaultNoInternetPopUp() {
    engine::Template t;
    t.name = "NoInternetPopUp";
    // Positions are screen coordinates for children too, not offsets from the parent. On the 720
    // by 1280 canvas the panel, centred at 640 and 360 high, spans 460 to 820; the text spans 510
    // to 670 and the button 700 to 780, so both stay inside it without overlapping.
    t.build = [](engine::GameObject& root) {
        engine::World& w = root.world();
        // A high order that puts the pop-up above canvases with a lower one.
        root.AddComponent<engine::Canvas>()->sortingOrder = 20000;
        root.transform().setPosition({360, 640, 0});
        root.AddComponent<engine::UIRect>()->size = {720, 1280};
        auto* shade = root.AddComponent<engine::Image>();
        shade->color = {0, 0, 0, 0.6f};
        engine::GameObject* panel = w.CreateObject("NoInternetPanel", &root.transform());
        panel->transform().setPosition({360, 640, 0});
        panel->AddComponent<engine::UIRect>()->size = {560, 360};
        auto* back = panel->AddComponent<engine::Image>();
        back->color = {0.16f, 0.2f, 0.28f, 1};
        back->cornerRadius = 24;
        engine::GameObject* message = w.CreateObject("NoInternetText", &panel->transform());
        message->transform().setPosition({360, 590, 0});
        message->AddComponent<engine::UIRect>()->size = {500, 160};
        auto* text = message->AddComponent<engine::Text>();
        text->text = "No video available right now.\nCheck your connection and try again.";
        text->fontSize = 30;
        engine::GameObject* ok = w.CreateObject("ClosePopUp", &panel->transform());
        ok->transform().setPosition({360, 740, 0});
        ok->AddComponent<engine::UIRect>()->size = {220, 80};
        auto* okImage = ok->AddComponent<engine::Image>();
        okImage->color = {0.2f, 0.65f, 0.35f, 1};
        okImage->cornerRadius = 16;
        engine::GameObject* okLabel = w.CreateObject("ClosePopUpLabel", &ok->transform());
        okLabel->transform().setPosition({360, 740, 0});
        okLabel->AddComponent<engine::UIRect>()->size = {220, 80};
        okLabel->AddComponent<engine::Text>()->text = "OK";
        // The click handler belongs to a button inside the pop-up, so it refers to the root weakly
        // and does nothing if the root is already gone.
        engine::Weak<engine::GameObject> popup(&root);
        ok->AddComponent<engine::Button>()->onClick.Add([popup] {
            if (engine::GameObject* p = popup.get()) p->world().Destroy(p);
        });
    };
    return t;
}

void AdsManager::RewardFail() {
    // Puts up the pop-up and raises no event. A template without a build function counts as not
    // supplied, and the built-in one takes its place.
    world().Instantiate(NoInternetPopUp.build ? NoInternetPopUp : DefaultNoInternetPopUp());
}

void AdsManager::OpenInspector() {
    sdk::IAdsSdk* ads = Sdk();
    if (!ads) return;
    // A null error is the SDK's way of reporting success here.
    ads->OpenAdInspector([](const sdk::AdError* error) {
        if (error) {
            Log::Info("ad Inspector failed to open with error: " + error->message);
        } else {
            Log::Info("Ad Inspector opened successfully.");
        }
    });
}

// [SECTION] Requests

void AdsManager::CreateAdRequestInto(std::unique_ptr<sdk::AdRequest>& out) {
    // Leaves `out` null both when there is no SDK and when the SDK gives no request; callers treat
    // the two alike, as a failed load.
    sdk::IAdsSdk* ads = Sdk();
    out = ads ? ads->CreateAdRequest() : nullptr;
}

void AdsManager::RequestBanner() {
    AnalyticsMessage(AdType::Banner, Step::try_show);
    // The banner on screen goes before its successor is created, so at most one is held at a time.
    DestroyBanner();
    std::unique_ptr<sdk::AdRequest> request;
    CreateAdRequestInto(request);
    // Ends the load before MoveKey, so no id is used up. OnNullAd has to run on this path, because
    // it clears the flag that Request set.
    if (!request) {
        OnNullAd(AdType::Banner, FormatOf(AdType::Banner)->failureText);
        Log::Error("Ad request is null.");
        return;
    }
    AnalyticsMessage(AdType::Banner, Step::request);
    std::string id = MoveKey(AdType::Banner);
    // A request in hand means an SDK was there to make it, so the pointer is not tested again.
    bannerView = Sdk()->CreateBanner(id, sdk::BannerSize::Standard, sdk::BannerPosition::Bottom);
    if (!bannerView) {
        OnNullAd(AdType::Banner, FormatOf(AdType::Banner)->failureText);
        return;
    }
    auto on = Forwarder(engine::Weak<AdsManager>(this), AdType::Banner);
    // Handlers are attached before LoadAd, so that even an outcome delivered during that call is
    // not missed.
    bannerView->Loaded.Add(on(&AdsManager::OnAdLoaded));
    bannerView->LoadFailed.Add(on(&AdsManager::OnAdFailedToLoad));
    bannerView->Opened.Add(on(&AdsManager::OnAdShow));
    bannerView->Closed.Add(on(&AdsManager::OnAdClose));
    bannerView->ImpressionRecorded.Add(on(&AdsManager::OnImressionRecorded));
    bannerView->Clicked.Add(on(&AdsManager::OnAdClicked));
    bannerView->Paid.Add(on(&AdsManager::OnPaid));
    bannerView->LoadAd(*request);
}

void AdsManager::SubscribeFullScreen(sdk::IFullScreenAd& ad, AdType type) {
    // Handlers belong to one ad object, so this runs anew for every ad that loads. There is no
    // load handler among them: a full-screen ad's load result comes through the callback in
    // RequestFullScreen.
    auto on = Forwarder(engine::Weak<AdsManager>(this), type);
    ad.Opened.Add(on(&AdsManager::OnAdShow));
    ad.Closed.Add(on(&AdsManager::OnAdClose));
    ad.ImpressionRecorded.Add(on(&AdsManager::OnImressionRecorded));
    ad.Clicked.Add(on(&AdsManager::OnAdClicked));
    ad.FailedToShow.Add(on(&AdsManager::OnAdFailedToShow));
    ad.Paid.Add(on(&AdsManager::OnPaid));
}

// The three full-screen formats load alike: one analytics step, the old interstitial let go, a request, the
// next id of the walk, and the loaded ad kept in `slot` and followed.
template <class Ad, class Loaded>
void AdsManager::RequestFullScreen(AdType type, std::shared_ptr<Ad> AdsManager::*slot,
                                   void (sdk::IAdsSdk::*load)(const std::string&, const sdk::AdRequest&,
                                                              Loaded)) {
    AnalyticsMessage(type, Step::request);
    // An interstitial leaves its slot before the new load, so IsReady answers false until that
    // load succeeds. A rewarded ad stays in place and is replaced when the next one arrives.
    if constexpr (std::is_same_v<Ad, sdk::IInterstitialAd>) {
        if (this->*slot) {
            (this->*slot)->Destroy();
            (this->*slot).reset();
        }
    }
    const char* failureText = FormatOf(type)->failureText;
    std::unique_ptr<sdk::AdRequest> request;
    CreateAdRequestInto(request);
    if (!request) {
        OnNullAd(type, failureText);
        Log::Error("Ad request is null.");
        return;
    }
    std::string id = MoveKey(type);
    // The load may finish after the manager has been destroyed, so the callback holds it weakly;
    // the other captures are plain values and a literal's address, which stay valid.
    engine::Weak<AdsManager> self(this);
    (Sdk()->*load)(id, *request,
                   [self, type, slot, failureText](std::shared_ptr<Ad> ad, const sdk::AdError* error) {
                       AdsManager* m = self.get();
                       if (!m) return;
                       // Three outcomes: an error may lead on to the next id, neither error nor ad
                       // ends the walk, and an ad is stored. The slot is filled before OnAdLoaded
                       // runs, so the ad is in place by the time the load counts as finished.
                       if (error) {
                           m->OnAdFailedToLoad(type, *error);
                       } else if (!ad) {
                           m->OnNullAd(type, failureText);
                       } else {
                           m->*slot = ad;
                           m->OnAdLoaded(type);
                           m->SubscribeFullScreen(*ad, type);
                       }
                   });
}

void AdsManager::RequestInterstitial() {
    RequestFullScreen(AdType::Interstitial, &AdsManager::interstitialAd, &sdk::IAdsSdk::LoadInterstitial);
}

void AdsManager::RequestInterstitialLaunch() {
    RequestFullScreen(AdType::InterstitialLaunch, &AdsManager::interstitialAd_Launch,
                      &sdk::IAdsSdk::LoadInterstitial);
}

void AdsManager::RequestRewardedVideo() {
    RequestFullScreen(AdType::Rewarded, &AdsManager::rewardedAd, &sdk::IAdsSdk::LoadRewarded);
}

// [SECTION] Load outcomes

void AdsManager::OnAdLoaded(AdType type) {
    // Success ends the walk as well. If A failed and B loaded from A, B, C, the refill makes the
    // next request start at A again, not at C.
    ToogleRequest(type, false);
    Log::Info(std::string("OnAdLoaded ") + Name(type));
    AnalyticsMessage(type, Step::upload);
    UpdateQueueKey(type);
}

void AdsManager::OnAdFailedToLoad(AdType type, const sdk::AdError& error) {
    // Comes first because the retry below goes through Request, which would turn it away while the
    // flag is set.
    ToogleRequest(type, false);
    std::string message = "Load Message: " + error.message + "Code: " + std::to_string(error.code);
    AnalyticsMessage(type, Step::error, message);
    Log::Info(std::string("OnAdFailedToLoad ") + Name(type) + " Code: " + std::to_string(error.code) +
              " Message: " + error.message);
    AdEventMessage(message);
    // Only this code moves down the list. Any other one stops the walk and refills the queue, so
    // no new load starts from here and the next request begins at the top. The queue pointer is
    // not null, since formats without a table row are not requested.
    if (error.code == 3) {
        RetryOrQueue(type, *Queue(type));
    } else {
        interstitial_Launch_failed = true;
        UpdateQueueKey(type);
    }
}

void AdsManager::RetryOrQueue(AdType type, const std::deque<std::string>& queue) {
    // With ids A and B, a failed A leaves B in the queue and B is requested at once. When B fails
    // too the queue is empty, so it is refilled without a request; otherwise the walk would circle
    // for as long as no ad is found.
    if (!queue.empty()) {
        Request(type);
    } else {
        interstitial_Launch_failed = true;
        UpdateQueueKey(type);
    }
}

// Ends a load that brought neither an ad nor an SDK error. It does not try the next id; the queue
// is refilled for whichever request comes later.
void AdsManager::OnNullAd(AdType type, const std::string& text) {
    ToogleRequest(type, false);
    std::string message = "Load Message: " + text + "Code: internal";
    AnalyticsMessage(type, Step::error, message);
    AdEventMessage(message);
    UpdateQueueKey(type);
}

// [SECTION] Show outcomes

void AdsManager::OnAdShow(AdType type) {
    Log::Info(std::string("OnAdShow ") + Name(type));
    AnalyticsMessage(type, Step::run);
}

void AdsManager::OnImressionRecorded(AdType type) {
    Log::Info(std::string("OnImpressinRecorded ") + Name(type));
    AnalyticsMessage(type, Step::recorded);
}

void AdsManager::OnAdClicked(AdType type) {
    Log::Info(std::string("OnAdClicked ") + Name(type));
    AnalyticsMessage(type, Step::click);
}

void AdsManager::OnAdClose(AdType type) {
    Log::Info(std::string("OnAdClose ") + Name(type));
    const Format* f = FormatOf(type);
    if (!f) return;
    // The owed flag is cleared before the event, so a handler that shows another ad cannot have
    // this reward paid twice. For a rewarded ad the flag is set by the callback given in Show,
    // which has to come before the close; for an interstitial it is awaitInterstitial.
    if (f->rewardOnClose && this->*f->rewardOnClose) {
        this->*f->rewardOnClose = false;
        OnRewarded.Raise();
    }
    AnalyticsMessage(type, f->closeStep);
    // Requested after the handlers of OnRewarded have run; a load that one of them started makes
    // this call do nothing.
    if (f->requestOnClose) Request(type);
}

void AdsManager::OnAdFailedToShow(AdType type, const sdk::AdError& error) {
    std::string code = std::to_string(error.code);
    std::string message = "Show Message: " + error.message + "Code: " + code;
    AnalyticsMessage(type, Step::error, message);
    Log::Info(std::string("OnAdFailedToShow ") + Name(type) + " Code: " + code +
              " Message: " + error.message + " MediatedNetworkErrorCode: " + code);
    AdEventMessage(message);
    // Raised for whichever full-screen format failed, whether or not a reward was owed.
    OnFailReward.Raise();
    ToogleRequest(type, false);
    // Readies the queue but starts no load; the next Request does that.
    UpdateQueueKey(type);
}

void AdsManager::OnPaid(AdType type, const sdk::AdValue& value) {
    // Single precision on purpose: the reported figure is the float quotient, widened.
    float micros = static_cast<float>(value.valueMicros);
    // An amount of 2500000 gives exactly 2.5, while 12500 gives the float nearest to 0.0125, which
    // differs from the double 0.0125 in its far digits. Dividing in double would change the
    // reported figures.
    double revenue = static_cast<double>(micros / 1000000.0f);
    Revenue(revenue, type);
    Log::Info("HandleAdPaidEvent " + std::to_string(value.valueMicros) +
              ", precision: " + sdk::PrecisionName(value.precision) + ", currency: " + value.currencyCode +
              " from ad network adapter " + (rewardedAd ? rewardedAd->ToString() : std::string()));
}

}  // namespace decant::services::ads
