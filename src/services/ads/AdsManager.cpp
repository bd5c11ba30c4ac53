#include "services/ads/AdsManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/PrefStore.h"
#include "common/PrefKeys.h"

namespace decant::services::ads {

using analytics::AnalyticsManager;
using console::Ad_event_messager;
using console::ConsoleEventType;
namespace Log = engine::Log;
using Step = AnalyticsManager::EventType;

namespace {
sdk::IAdsSdk* Sdk() {
    return sdk::Installed().ads;
}

const char* FailureText(AdsManager::AdType type) {
    switch (type) {
        case AdsManager::AdType::Banner:
            return "Banner ad failed to load";
        case AdsManager::AdType::Interstitial:
            return "Interstitial ad failed to load";
        case AdsManager::AdType::InterstitialLaunch:
            return "InterstitialLaunch ad failed to load";
        default:
            return "Rewarded ad failed to load";
    }
}
}  // namespace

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

std::vector<std::string>* AdsManager::List(AdType type) {
    switch (type) {
        case AdType::Banner:
            return &ID_banner_Remote;
        case AdType::Interstitial:
            return &ID_interstitial_Remote;
        case AdType::InterstitialLaunch:
            return &ID_interstitial_Launch_Remote;
        case AdType::Rewarded:
            return &ID_rewarded_Remote;
        default:
            return nullptr;
    }
}

std::deque<std::string>* AdsManager::Queue(AdType type) {
    switch (type) {
        case AdType::Banner:
            return &id_banner_RemoteQ;
        case AdType::Interstitial:
            return &id_interstitial_RemoteQ;
        case AdType::InterstitialLaunch:
            return &id_interstitial_Launch_RemoteQ;
        case AdType::Rewarded:
            return &id_rewarded_RemoteQ;
        default:
            return nullptr;
    }
}

std::string* AdsManager::CurrentId(AdType type) {
    switch (type) {
        case AdType::Banner:
            return &ID_banner;
        case AdType::Interstitial:
            return &ID_interstitial;
        case AdType::InterstitialLaunch:
            return &ID_interstitial_Launch;
        case AdType::Rewarded:
            return &ID_rewarded;
        default:
            return nullptr;
    }
}

bool* AdsManager::InFlight(AdType type) {
    switch (type) {
        case AdType::Banner:
            return &isBannerRequest;
        case AdType::Interstitial:
            return &isInterstitialRequest;
        case AdType::InterstitialLaunch:
            return &isInterstitialRequest_Launch;
        case AdType::Rewarded:
            return &isRewardedRequest;
        default:
            return nullptr;
    }
}

// [SECTION] Posting to the main thread

void AdsManager::Post(std::function<void()> action) {
    if (sdk::IAdsSdk* ads = Sdk()) {
        ads->PostToMainThread(std::move(action));
    } else {
        world().Post(std::move(action));
    }
}

void AdsManager::AnalyticsMessage(AdType type, Step step) {
    Post([type, step] {
        if (auto* a = AnalyticsManager::GetInstance())
            a->SendAd(static_cast<AnalyticsManager::AdType>(type), step);
    });
}

void AdsManager::AnalyticsMessage(AdType type, Step step, const std::string& message) {
    Post([type, step, message] {
        if (auto* a = AnalyticsManager::GetInstance())
            a->SendAd(static_cast<AnalyticsManager::AdType>(type), step, message);
    });
}

void AdsManager::AdEventMessage(const std::string& message) {
    Post([message] {
        if (auto* c = Ad_event_messager::GetInstance()) c->AddMessage(message, ConsoleEventType::Ad);
    });
}

void AdsManager::AdEventMessage(const std::string& message, ConsoleEventType first, ConsoleEventType second) {
    Post([message, first, second] {
        if (auto* c = Ad_event_messager::GetInstance()) {
            c->AddMessage(message, first);
            c->AddMessage(message, second);
        }
    });
}

void AdsManager::Revenue(double revenue, AdType type) {
    Post([revenue, type] {
        auto* a = AnalyticsManager::GetInstance();
        if (!a) return;
        auto t = static_cast<AnalyticsManager::AdType>(type);
        a->SendRevenue(AnalyticsManager::RevenueSource::Ad, Name(type), revenue, t);
        a->SendTotal(AnalyticsManager::RevenueSource::Ad, Name(type), revenue);
    });
}

// [SECTION] Initialisation

void AdsManager::Init() {
    sdk::IAdsSdk* ads = Sdk();
    if (!ads) {
        Log::Error("AdsManager: no advertising SDK in this build; ads are off for this run");
        return;
    }
    if (initStarted_) {
        Log::Warning("AdsManager: Init called again; the advertising SDK is already starting");
        return;
    }
    initStarted_ = true;
    ads->SetAdapterConsent(sdk::MediationAdapter::First, true);
    ads->SetAdapterConsent(sdk::MediationAdapter::Second, true);
    ads->SetAdapterMetaData(sdk::MediationAdapter::Third, "gdpr.consent", true);
    engine::Weak<AdsManager> self(this);
    ads->Initialize([self](const sdk::InitializationStatus& status) {
        if (AdsManager* m = self.get()) m->OnInitialized(status);
    });
}

void AdsManager::OnInitialized(const sdk::InitializationStatus& status) {
    for (const auto& [name, state] : status) {
        std::string line =
            "Adapter: " + name + (state == sdk::AdapterState::Ready ? " is initialized." : " not ready.");
        AdEventMessage(line, ConsoleEventType::Ad, ConsoleEventType::minimalAd);
        Log::Info(line);
    }
    IsAdInit = true;
    OnInitialize.Raise();
    AdEventMessage("<color=green>Advertising SDK initialized</color>", ConsoleEventType::Ad,
                   ConsoleEventType::minimalAd);
    if (!store::Prefs::HasKey(shell::keys::first_launch_interstitial)) {
        UpdateQueueKey(AdType::InterstitialLaunch);
        if (!isInterstitialRequest_Launch) {
            isInterstitialRequest_Launch = true;
            RequestInterstitialLaunch();
        }
    }
    RequestAndGetKey();
}

void AdsManager::RequestAndGetKey() {
    for (AdType type :
         {AdType::Banner, AdType::Interstitial, AdType::RewardedInterstitial, AdType::Rewarded, AdType::MRec})
        UpdateQueueKey(type);
    Invoke(&AdsManager::LaterFirstLoad, 0.2);
}

void AdsManager::LaterFirstLoad() {
    if (!isInterstitialRequest) {
        isInterstitialRequest = true;
        RequestInterstitial();
    }
    if (!isRewardedRequest) {
        isRewardedRequest = true;
        RequestRewardedVideo();
    }
}

// [SECTION] Id lists and queues

void AdsManager::UpdateQueueKey(AdType type) {
    std::vector<std::string>* list = List(type);
    if (!list) return;
    *Queue(type) = std::deque<std::string>(list->begin(), list->end());
    if (list->empty()) {
        Log::Warning(std::string("AdsManager: no ad unit id for ") + Name(type) + "; it cannot be served");
        CurrentId(type)->clear();
        return;
    }
    *CurrentId(type) = list->front();
}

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
        GetKeyStatus(type);
    }
    return *current;
}

void AdsManager::GetKeyStatus(AdType type) {
    std::deque<std::string>* queue = Queue(type);
    if (!queue) return;
    std::string line = std::string("<color=yellow>") + Name(type) + " request with key ad key (" +
                       std::to_string(queue->size() + 1) + ") </color> <color=red>" + *CurrentId(type) +
                       "</color>";
    AdEventMessage(line, ConsoleEventType::Ad, ConsoleEventType::minimalAd);
}

// [SECTION] Public operations

bool AdsManager::IsReady(AdType type) const {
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
    bool* flag = const_cast<AdsManager*>(this)->InFlight(type);
    return flag && *flag;
}

void AdsManager::ToogleRequest(AdType type, bool value) {
    if (bool* flag = InFlight(type)) *flag = value;
}

void AdsManager::Request(AdType type) {
    bool* flag = InFlight(type);
    if (!flag || *flag) return;
    switch (type) {
        case AdType::Banner:
            *flag = true;
            RequestBanner();
            break;
        case AdType::Interstitial:
            *flag = true;
            RequestInterstitial();
            break;
        case AdType::InterstitialLaunch:
            *flag = true;
            RequestInterstitialLaunch();
            break;
        case AdType::Rewarded:
            RequestRewardedVideo();  // sets its own flag
            break;
        default:
            break;
    }
}

void AdsManager::Show(AdType type) {
    AnalyticsMessage(type, Step::try_show);
    if (!IsReady(type)) {
        if (type == AdType::Interstitial && awaitInterstitial) {
            OnFailReward.Raise();
            awaitInterstitial = false;
        }
        if (type == AdType::Rewarded) RewardFail();
        Request(type);
        return;
    }
    switch (type) {
        case AdType::Banner:
            if (!isBannerRequest) {
                isBannerRequest = true;
                RequestBanner();
            }
            break;
        case AdType::Interstitial:
            interstitialAd->Show();
            break;
        case AdType::InterstitialLaunch:
            interstitialAd_Launch->Show();
            break;
        case AdType::Rewarded: {
            engine::Weak<AdsManager> self(this);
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
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

engine::Template AdsManager::DefaultNoInternetPopUp() {
    engine::Template t;
    t.name = "NoInternetPopUp";
    t.build = [](engine::GameObject& root) {
        engine::World& w = root.world();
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
        engine::Weak<engine::GameObject> popup(&root);
        ok->AddComponent<engine::Button>()->onClick.Add([popup] {
            if (engine::GameObject* p = popup.get()) p->world().Destroy(p);
        });
    };
    return t;
}

void AdsManager::RewardFail() {
    world().Instantiate(NoInternetPopUp.build ? NoInternetPopUp : DefaultNoInternetPopUp());
}

void AdsManager::OpenInspector() {
    sdk::IAdsSdk* ads = Sdk();
    if (!ads) return;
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
    sdk::IAdsSdk* ads = Sdk();
    out = ads ? ads->CreateAdRequest() : nullptr;
}

void AdsManager::RequestBanner() {
    AnalyticsMessage(AdType::Banner, Step::try_show);
    DestroyBanner();
    std::unique_ptr<sdk::AdRequest> request;
    CreateAdRequestInto(request);
    if (!request) {
        OnNullAd(AdType::Banner, FailureText(AdType::Banner));
        Log::Error("Ad request is null.");
        return;
    }
    AnalyticsMessage(AdType::Banner, Step::request);
    std::string id = MoveKey(AdType::Banner);
    bannerView = Sdk()->CreateBanner(id, sdk::BannerSize::Standard, sdk::BannerPosition::Bottom);
    if (!bannerView) {
        OnNullAd(AdType::Banner, FailureText(AdType::Banner));
        return;
    }
    engine::Weak<AdsManager> self(this);
    auto on = [self](auto method) {
        return [self, method](auto&&... args) {
            if (AdsManager* m = self.get()) (m->*method)(AdType::Banner, args...);
        };
    };
    bannerView->Loaded.Add([self] {
        if (AdsManager* m = self.get()) m->OnAdLoaded(AdType::Banner);
    });
    bannerView->LoadFailed.Add(on(&AdsManager::OnAdFailedToLoad));
    bannerView->Opened.Add(on(&AdsManager::OnAdShow));
    bannerView->Closed.Add(on(&AdsManager::OnAdClose));
    bannerView->ImpressionRecorded.Add(on(&AdsManager::OnImressionRecorded));
    bannerView->Clicked.Add(on(&AdsManager::OnAdClicked));
    bannerView->Paid.Add(on(&AdsManager::OnPaid));
    bannerView->LoadAd(*request);
}

void AdsManager::SubscribeFullScreen(sdk::IFullScreenAd& ad, AdType type) {
    engine::Weak<AdsManager> self(this);
    auto on = [self, type](auto method) {
        return [self, type, method](auto&&... args) {
            if (AdsManager* m = self.get()) (m->*method)(type, args...);
        };
    };
    ad.Opened.Add(on(&AdsManager::OnAdShow));
    ad.Closed.Add(on(&AdsManager::OnAdClose));
    ad.ImpressionRecorded.Add(on(&AdsManager::OnImressionRecorded));
    ad.Clicked.Add(on(&AdsManager::OnAdClicked));
    ad.FailedToShow.Add(on(&AdsManager::OnAdFailedToShow));
    ad.Paid.Add(on(&AdsManager::OnPaid));
}

void AdsManager::RequestInterstitial() {
    AnalyticsMessage(AdType::Interstitial, Step::request);
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    std::unique_ptr<sdk::AdRequest> request;
    CreateAdRequestInto(request);
    if (!request) {
        OnNullAd(AdType::Interstitial, FailureText(AdType::Interstitial));
        Log::Error("Ad request is null.");
        return;
    }
    std::string id = MoveKey(AdType::Interstitial);
    engine::Weak<AdsManager> self(this);
    Sdk()->LoadInterstitial(id, *request,
                            [self](std::shared_ptr<sdk::IInterstitialAd> ad, const sdk::AdError* error) {
                                AdsManager* m = self.get();
                                if (!m) return;
                                if (error) {
                                    m->OnAdFailedToLoad(AdType::Interstitial, *error);
                                } else if (!ad) {
                                    m->OnNullAd(AdType::Interstitial, FailureText(AdType::Interstitial));
                                } else {
                                    m->interstitialAd = ad;
                                    m->OnAdLoaded(AdType::Interstitial);
                                    m->SubscribeFullScreen(*ad, AdType::Interstitial);
                                }
                            });
}

void AdsManager::RequestInterstitialLaunch() {
    AnalyticsMessage(AdType::InterstitialLaunch, Step::request);
    if (interstitialAd_Launch) {
        interstitialAd_Launch->Destroy();
        interstitialAd_Launch.reset();
    }
    std::unique_ptr<sdk::AdRequest> request;
    CreateAdRequestInto(request);
    if (!request) {
        OnNullAd(AdType::InterstitialLaunch, FailureText(AdType::InterstitialLaunch));
        Log::Error("Ad request is null.");
        return;
    }
    std::string id = MoveKey(AdType::InterstitialLaunch);
    engine::Weak<AdsManager> self(this);
    Sdk()->LoadInterstitial(
        id, *request, [self](std::shared_ptr<sdk::IInterstitialAd> ad, const sdk::AdError* error) {
            AdsManager* m = self.get();
            if (!m) return;
            if (error) {
                m->OnAdFailedToLoad(AdType::InterstitialLaunch, *error);
            } else if (!ad) {
                m->OnNullAd(AdType::InterstitialLaunch, FailureText(AdType::InterstitialLaunch));
            } else {
                m->interstitialAd_Launch = ad;
                m->OnAdLoaded(AdType::InterstitialLaunch);
                m->SubscribeFullScreen(*ad, AdType::InterstitialLaunch);
            }
        });
}

void AdsManager::RequestRewardedVideo() {
    isRewardedRequest = true;
    AnalyticsMessage(AdType::Rewarded, Step::request);
    std::unique_ptr<sdk::AdRequest> request;
    CreateAdRequestInto(request);
    if (!request) {
        OnNullAd(AdType::Rewarded, FailureText(AdType::Rewarded));
        Log::Error("Ad request is null.");
        return;
    }
    std::string id = MoveKey(AdType::Rewarded);
    engine::Weak<AdsManager> self(this);
    Sdk()->LoadRewarded(id, *request,
                        [self](std::shared_ptr<sdk::IRewardedAd> ad, const sdk::AdError* error) {
                            AdsManager* m = self.get();
                            if (!m) return;
                            if (error) {
                                m->OnAdFailedToLoad(AdType::Rewarded, *error);
                            } else if (!ad) {
                                m->OnNullAd(AdType::Rewarded, FailureText(AdType::Rewarded));
                            } else {
                                m->rewardedAd = ad;
                                m->OnAdLoaded(AdType::Rewarded);
                                m->SubscribeFullScreen(*ad, AdType::Rewarded);
                            }
                        });
}

// [SECTION] Load outcomes

void AdsManager::OnAdLoaded(AdType type) {
    ToogleRequest(type, false);
    Log::Info(std::string("OnAdLoaded ") + Name(type));
    AnalyticsMessage(type, Step::upload);
    UpdateQueueKey(type);
}

void AdsManager::OnAdFailedToLoad(AdType type, const sdk::AdError& error) {
    ToogleRequest(type, false);
    std::string message = "Load Message: " + error.message + "Code: " + std::to_string(error.code);
    AnalyticsMessage(type, Step::error, message);
    Log::Info(std::string("OnAdFailedToLoad ") + Name(type) + " Code: " + std::to_string(error.code) +
              " Message: " + error.message);
    AdEventMessage(message);
    if (error.code == 3) {
        RetryOrQueue(type, *Queue(type));
    } else {
        interstitial_Launch_failed = true;
        UpdateQueueKey(type);
    }
}

void AdsManager::RetryOrQueue(AdType type, const std::deque<std::string>& queue) {
    if (!queue.empty()) {
        Request(type);
    } else {
        interstitial_Launch_failed = true;
        UpdateQueueKey(type);
    }
}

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
    switch (type) {
        case AdType::Banner:
            AnalyticsMessage(AdType::Banner, Step::closed);
            Request(AdType::Banner);
            break;
        case AdType::Interstitial:
            if (awaitInterstitial) {
                awaitInterstitial = false;
                OnRewarded.Raise();
            }
            AnalyticsMessage(AdType::Interstitial, Step::end);
            Request(AdType::Interstitial);
            break;
        case AdType::Rewarded:
            if (isWaitingForReward) {
                isWaitingForReward = false;
                OnRewarded.Raise();
            }
            AnalyticsMessage(AdType::Rewarded, Step::end);
            Request(AdType::Rewarded);
            break;
        case AdType::InterstitialLaunch:
            AnalyticsMessage(AdType::InterstitialLaunch, Step::end);
            break;
        default:
            break;
    }
}

void AdsManager::OnAdFailedToShow(AdType type, const sdk::AdError& error) {
    std::string code = std::to_string(error.code);
    std::string message = "Show Message: " + error.message + "Code: " + code;
    AnalyticsMessage(type, Step::error, message);
    Log::Info(std::string("OnAdFailedToShow ") + Name(type) + " Code: " + code +
              " Message: " + error.message + " MediatedNetworkErrorCode: " + code);
    AdEventMessage(message);
    OnFailReward.Raise();
    ToogleRequest(type, false);
    UpdateQueueKey(type);
}

void AdsManager::OnPaid(AdType type, const sdk::AdValue& value) {
    // Single precision on purpose: the reported figure is the float quotient, widened.
    float micros = static_cast<float>(value.valueMicros);
    double revenue = static_cast<double>(micros / 1000000.0f);
    Revenue(revenue, type);
    Log::Info("HandleAdPaidEvent " + std::to_string(value.valueMicros) +
              ", precision: " + sdk::PrecisionName(value.precision) + ", currency: " + value.currencyCode +
              " from ad network adapter " + (rewardedAd ? rewardedAd->ToString() : std::string()));
}

}  // namespace decant::services::ads
