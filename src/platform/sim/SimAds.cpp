/*
 * Plays an ad network inside the game from per-unit settings, so fills, failures, rewards and
 * payments can be tried without a real one. A load notes its unit id, settles its outcome at once
 * from the network state, the id, the settings and a random draw, and delivers it after the unit's
 * latency. A filled full-screen load hands over an ad object; showing it builds an overlay with a
 * countdown and a close button. A banner puts up its own strip instead when its load fills.
 */
#include "platform/sim/SimAds.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"

namespace decant::sim {

using engine::GameObject;
using engine::World;

namespace {

// The ad network's own controls make no sound of the game's.
engine::Button* AdButton(GameObject& o) {
    auto* button = o.AddComponent<engine::Button>();
    button->playsClick = false;
    return button;
}

// The countdown of a showing full-screen ad, in unscaled game time.
class SimAdOverlay : public engine::Component {
  public:
    double remaining = 0;
    bool rewarded = false;
    engine::Text* countdown = nullptr;
    std::function<void()> onCountdownEnd;

    void Update() override {
        if (done_) return;
        remaining -= world().time().unscaledDeltaTime;
        // The tolerance absorbs rounding left by many subtracted frame times. done_ is set before
        // the callback, so the callback runs once.
        if (remaining <= 1e-6) {
            done_ = true;
            if (countdown) countdown->text = rewarded ? "Reward earned" : "You can close the ad";
            if (onCountdownEnd) onCountdownEnd();
            return;
        }
        if (countdown) {
            // Rounds up, so a 5 s ad starts at 5 and shows 1 through its last second. Taking off
            // the tolerance first keeps a remainder of 4.0000001 at 4 instead of 5.
            int seconds = static_cast<int>(std::ceil(remaining - 1e-6));
            countdown->text = (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds);
        }
    }

  private:
    bool done_ = false;
};

// The shared work of the two full-screen formats.
template <typename Base>
class SimFullScreenAd : public Base, public std::enable_shared_from_this<SimFullScreenAd<Base>> {
  public:
    // The behaviour is the ad's own copy, so it acts on the settings it was loaded with even if
    // the configuration changes before it is shown.
    SimFullScreenAd(SimContext& context, std::string adUnitId, AdUnitBehaviour behaviour, bool rewarded)
        : context_(context),
          id_(std::move(adUnitId)),
          behaviour_(std::move(behaviour)),
          rewarded_(rewarded) {}

    // An ad is good for one showing. A failed attempt uses it up too, since Present sets shown_
    // before it looks at showFails.
    bool CanShow() const override { return !shown_ && !destroyed_; }
    std::string ToString() const override { return "SimulatedAdapter(" + id_ + ")"; }

  protected:
    void Present(std::function<void(const sdk::Reward&)> onReward) {
        // The callbacks below hold this strongly, so the ad lives until its events are raised even
        // if the caller drops it right after Show.
        auto self = this->shared_from_this();
        // A destroyed ad comes this way too and reports the same error; onReward is then dropped.
        if (!CanShow()) {
            context_.After(0, [self] {
                self->FailedToShow.Raise(sdk::AdError{4, "The ad has already been shown."});
            });
            return;
        }
        shown_ = true;
        if (behaviour_.showFails) {
            sdk::AdError error{behaviour_.showErrorCode, behaviour_.showErrorMessage};
            context_.After(0, [self, error] { self->FailedToShow.Raise(error); });
            return;
        }
        // The overlay is built before Show returns, while Opened, ImpressionRecorded and Paid
        // follow through After, in that order.
        BuildOverlay(std::move(onReward));
        sdk::AdValue value{behaviour_.paidMicros, behaviour_.precision, behaviour_.currency};
        context_.After(0, [self, value] {
            self->Opened.Raise();
            self->ImpressionRecorded.Raise();
            self->Paid.Raise(value);
        });
    }

    void BuildOverlay(std::function<void(const sdk::Reward&)> onReward) {
        World& w = context_.world;
        GameObject* root = w.CreateObject("AdOverlay");
        w.DontDestroyOnLoad(root);
        root->AddComponent<engine::Canvas>()->sortingOrder = SimAds::kOverlaySortingOrder;
        root->transform().setPosition({360, 640, 0});
        root->AddComponent<engine::UIRect>()->size = {720, 1280};
        auto* back = root->AddComponent<engine::Image>();
        back->color = {0.08f, 0.09f, 0.12f, 1};
        back->raycastTarget = true;
        std::weak_ptr<SimFullScreenAd> weak = this->shared_from_this();
        // A press on the ad itself is a click on it.
        AdButton(*root)->onClick.Add([weak] {
            if (auto ad = weak.lock()) ad->Clicked.Raise();
        });
        engine::Label(w, "AdTitle", &root->transform(), {360, 560}, {640, 120},
                      rewarded_ ? "Rewarded ad" : "Advertisement", 56, engine::Weight::Regular);
        engine::Label(w, "AdUnit", &root->transform(), {360, 650}, {640, 50}, id_, 24,
                      engine::Weight::Regular);
        auto* overlay = root->AddComponent<SimAdOverlay>();
        overlay->remaining = behaviour_.countdown;
        overlay->rewarded = rewarded_;
        overlay->countdown = engine::Label(w, "AdCountdown", &root->transform(), {360, 760}, {640, 70}, "",
                                           40, engine::Weight::Regular);
        // The reward hangs on the countdown ending, not on closing. For an interstitial onReward
        // is null and the countdown only changes its label.
        if (rewarded_ && onReward) {
            overlay->onCountdownEnd = [onReward] { onReward(sdk::Reward{"reward", 1}); };
        }
        GameObject* close = engine::UiObject(w, "AdCloseButton", &root->transform(), {650, 70}, {96, 96});
        auto* closeImage = close->AddComponent<engine::Image>();
        closeImage->color = {1, 1, 1, 0.85f};
        closeImage->cornerRadius = 48;
        engine::Label(w, "AdCloseLabel", &close->transform(), {650, 70}, {96, 96}, "X", 44,
                      engine::Weight::Regular)
            ->color = {0, 0, 0, 1};
        engine::Weak<GameObject> overlayObject(root);
        // The close button holds the ad, so a showing ad lives as long as its overlay.
        auto self = this->shared_from_this();
        // The handler does not look at the countdown, so the ad can be closed before it ends. The
        // weak handle and the destroyed check make a second press do nothing, so Closed is raised
        // once.
        AdButton(*close)->onClick.Add([self, overlayObject] {
            GameObject* o = overlayObject.get();
            if (!o || o->destroyed()) return;
            o->world().Destroy(o);
            self->Closed.Raise();
        });
    }

    SimContext& context_;
    std::string id_;
    AdUnitBehaviour behaviour_;
    bool rewarded_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class SimInterstitialAd : public SimFullScreenAd<sdk::IInterstitialAd> {
  public:
    using SimFullScreenAd::SimFullScreenAd;
    void Show() override { Present(nullptr); }
    // Only blocks later showings; an overlay already up stays until its close button is pressed.
    void Destroy() override { destroyed_ = true; }
};

class SimRewardedAd : public SimFullScreenAd<sdk::IRewardedAd> {
  public:
    using SimFullScreenAd::SimFullScreenAd;
    void Show(std::function<void(const sdk::Reward&)> onReward) override { Present(std::move(onReward)); }
};

class SimBanner : public sdk::IBanner, public std::enable_shared_from_this<SimBanner> {
  public:
    SimBanner(SimAds& ads, std::string adUnitId) : ads_(ads), id_(std::move(adUnitId)) {}
    // The strip lives in the world, not in the banner, so dropping the last reference has to take
    // it down as well.
    ~SimBanner() override { RemoveStrip(); }

    void LoadAd(const sdk::AdRequest& /*request*/) override;
    void Destroy() override {
        destroyed_ = true;
        RemoveStrip();
    }

  private:
    void ShowStrip();
    void RemoveStrip() {
        // The handle is null if the strip is already gone. Clearing it below lets the destructor
        // run after Destroy without a second removal.
        if (GameObject* o = strip_.get()) o->world().Destroy(o);
        strip_ = engine::Weak<GameObject>();
    }
    // A plain reference: the SimAds that made the banner must still exist when LoadAd is called.
    SimAds& ads_;
    std::string id_;
    bool destroyed_ = false;
    engine::Weak<GameObject> strip_;
};

// The order sets precedence: with the network down an empty id gets code 2, not 1, and the unit's
// own setting comes last. nullopt means the load fills.
std::optional<sdk::AdError> Answer(const SimContext& context, const std::string& adUnitId) {
    if (!context.NetworkReachable()) return sdk::AdError{2, "Network error."};
    if (adUnitId.empty()) return sdk::AdError{1, "Invalid request: the ad unit id is empty."};
    const AdUnitBehaviour& unit = context.config.Unit(adUnitId);
    switch (unit.load) {
        case AdUnitBehaviour::Load::NoFill:
            return sdk::AdError{3, "No fill."};
        case AdUnitBehaviour::Load::Error:
            return sdk::AdError{unit.errorCode, unit.errorMessage};
        default:
            return std::nullopt;
    }
}

void SimBanner::LoadAd(const sdk::AdRequest& /*request*/) {
    ads_.loads.push_back(id_);
    SimContext& context = ads_.context();
    std::weak_ptr<SimBanner> weak = shared_from_this();
    // The outcome is fixed at request time: a network that drops during the latency does not fail
    // this load, and one that comes back does not rescue it.
    std::optional<sdk::AdError> error = ads_.LoadAnswer(id_);
    const AdUnitBehaviour& unit = context.config.Unit(id_);
    sdk::AdValue value{unit.paidMicros, unit.precision, unit.currency};
    context.After(unit.latency, [weak, error, value] {
        // A banner dropped or destroyed while the load was pending raises nothing and puts up no
        // strip.
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        // A failed reload returns before ShowStrip, so the strip of an earlier load stays up.
        if (error) {
            self->LoadFailed.Raise(*error);
            return;
        }
        // The strip is up before Loaded is raised, so a listener that calls Destroy from that
        // event does remove it.
        self->ShowStrip();
        self->Loaded.Raise();
        self->ImpressionRecorded.Raise();
        self->Paid.Raise(value);
    });
}

void SimBanner::ShowStrip() {
    // Takes down the strip of an earlier load, so repeated loads do not stack strips.
    RemoveStrip();
    World& w = ads_.context().world;
    GameObject* root = w.CreateObject("AdBanner");
    w.DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = SimAds::kBannerSortingOrder;
    // The centre is half the strip's 112 height from the edge: 1224, so it spans 1168 to 1280.
    root->transform().setPosition({360, 1280 - 56, 0});
    auto* strip = root->AddComponent<engine::UIRect>();
    strip->size = {720, 112};
    strip->anchor = engine::Anchor::Bottom;
    auto* image = root->AddComponent<engine::Image>();
    image->color = {0.95f, 0.95f, 0.9f, 1};
    std::weak_ptr<SimBanner> weak = shared_from_this();
    AdButton(*root)->onClick.Add([weak] {
        if (auto self = weak.lock()) self->Clicked.Raise();
    });
    engine::Label(w, "AdBannerText", &root->transform(), {360, 1280 - 56}, {700, 100}, "Ad  " + id_, 26,
                  engine::Weight::Regular)
        ->color = {0.2f, 0.2f, 0.2f, 1};
    strip_ = root;
}

}  // namespace

// Only records the choice. Third has no flag here; its setting comes through SetAdapterMetaData.
void SimAds::SetAdapterConsent(sdk::MediationAdapter adapter, bool consentGiven) {
    if (adapter == sdk::MediationAdapter::First) consent.first = consentGiven;
    if (adapter == sdk::MediationAdapter::Second) consent.second = consentGiven;
}

// Keeps one pair: a later call for Third replaces both the key and the value.
void SimAds::SetAdapterMetaData(sdk::MediationAdapter adapter, const std::string& key, bool value) {
    if (adapter != sdk::MediationAdapter::Third) return;
    consent.thirdKey = key;
    consent.thirdMetaData = value;
}

void SimAds::Initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) {
    // Copied now, so the callback reports the adapters as configured at the call, not after the
    // latency.
    sdk::InitializationStatus status = context_.config.adapters;
    context_.After(context_.config.adsInitLatency,
                   [onComplete = std::move(onComplete), status] { onComplete(status); });
}

// Size and position are ignored; ShowStrip uses one fixed layout. The shared_ptr is needed by
// shared_from_this in LoadAd.
std::shared_ptr<sdk::IBanner> SimAds::CreateBanner(const std::string& adUnitId, sdk::BannerSize /*size*/,
                                                   sdk::BannerPosition /*position*/) {
    return std::make_shared<SimBanner>(*this, adUnitId);
}

// The random failure is drawn only for a load that would otherwise fill, so loads refused for a
// fixed reason use up no random numbers.
std::optional<sdk::AdError> SimAds::LoadAnswer(const std::string& adUnitId) {
    std::optional<sdk::AdError> error = Answer(context_, adUnitId);
    if (!error && DrawFailure(context_.config.Unit(adUnitId))) error = sdk::AdError{0, "Internal error."};
    return error;
}

// Chances of 0 or less and 1 or more are settled without a random number; 0.25 fails when the
// drawn value is below 0.25.
bool SimAds::DrawFailure(const AdUnitBehaviour& unit) {
    if (unit.failChance <= 0) return false;
    return unit.failChance >= 1 || random_.Value() < unit.failChance;
}

// A full-screen load: the unit's answer now, the ad (or the error) after the unit's latency.
template <class Ad, class Loaded>
void SimAds::LoadFullScreen(const std::string& adUnitId, Loaded onLoaded, bool rewarded) {
    loads.push_back(adUnitId);
    std::optional<sdk::AdError> error = LoadAnswer(adUnitId);
    // A copy, so setting showFails below touches this one ad and not the configured unit.
    AdUnitBehaviour unit = context_.config.Unit(adUnitId);
    // A second draw, for loads that got through. With evenly spread values and a chance of 0.25, a
    // quarter of loads fail and then a quarter of the loaded ads fail to show, leaving 0.75 *
    // 0.75, about 56%. At 1 or more the load has failed already.
    if (!error && DrawFailure(unit)) unit.showFails = true;
    // Capturing the context and not `this` keeps a pending load independent of the SimAds object;
    // the context must outlive it.
    SimContext* context = &context_;
    context_.After(unit.latency, [context, adUnitId, unit, error, rewarded, onLoaded = std::move(onLoaded)] {
        if (error) {
            // The pointer is to the callback's own copy of the error, so a receiver that keeps the
            // error must copy it.
            onLoaded(nullptr, &*error);
            return;
        }
        onLoaded(std::make_shared<Ad>(*context, adUnitId, unit, rewarded), nullptr);
    });
}

void SimAds::LoadInterstitial(const std::string& adUnitId, const sdk::AdRequest& /*request*/,
                              InterstitialLoaded onLoaded) {
    LoadFullScreen<SimInterstitialAd>(adUnitId, std::move(onLoaded), false);
}

void SimAds::LoadRewarded(const std::string& adUnitId, const sdk::AdRequest& /*request*/,
                          RewardedLoaded onLoaded) {
    LoadFullScreen<SimRewardedAd>(adUnitId, std::move(onLoaded), true);
}

// Nothing is displayed; the null error reports a normal close.
void SimAds::OpenAdInspector(std::function<void(const sdk::AdError*)> onClosed) {
    context_.After(0, [onClosed = std::move(onClosed)] {
        if (onClosed) onClosed(nullptr);
    });
}

void SimAds::PostToMainThread(std::function<void()> action) {
    context_.world.Post(std::move(action));
}

}  // namespace decant::sim
