/*
 * Turns down each ad load as a network with nothing to offer would: the unit id is noted in
 * `loads` at once, and the failure follows through the context's After. Full-screen loads share
 * AnswerUnfilled, while a banner raises LoadFailed itself. Start-up and the ad inspector also
 * answer through After, with a delay of 0, instead of calling back directly.
 */
#include "platform/sim/NoAdNetwork.h"

#include "platform/engine/World.h"

namespace decant::sim {

namespace {

sdk::AdError NoFill() {
    return sdk::AdError{3, "No fill."};
}

class UnfilledBanner : public sdk::IBanner, public std::enable_shared_from_this<UnfilledBanner> {
  public:
    UnfilledBanner(NoAdNetwork& ads, SimContext& context, std::string adUnitId)
        : ads_(ads), context_(context), id_(std::move(adUnitId)) {}

    void LoadAd(const sdk::AdRequest& /*request*/) override {
        ads_.loads.push_back(id_);
        // Weak, so a pending answer does not keep a dropped banner alive. shared_from_this needs
        // the banner to be owned by a shared_ptr, as CreateBanner makes it.
        std::weak_ptr<UnfilledBanner> weak = shared_from_this();
        context_.After(NoAdNetwork::kNoFillDelay, [weak] {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            self->LoadFailed.Raise(NoFill());
        });
    }
    void Destroy() override { destroyed_ = true; }

  private:
    NoAdNetwork& ads_;
    SimContext& context_;
    std::string id_;
    bool destroyed_ = false;
};

}  // namespace

void NoAdNetwork::Initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) {
    context_.After(0, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(sdk::InitializationStatus{});
    });
}

std::shared_ptr<sdk::IBanner> NoAdNetwork::CreateBanner(const std::string& adUnitId, sdk::BannerSize /*size*/,
                                                        sdk::BannerPosition /*position*/) {
    return std::make_shared<UnfilledBanner>(*this, context_, adUnitId);
}

// One template serves both callback types, since the null ad converts to either's pointer. `error`
// lives just for the call, so a callback that needs it later must copy it.
template <class Loaded>
void NoAdNetwork::AnswerUnfilled(const std::string& adUnitId, Loaded onLoaded) {
    loads.push_back(adUnitId);
    context_.After(kNoFillDelay, [onLoaded = std::move(onLoaded)] {
        const sdk::AdError error = NoFill();
        if (onLoaded) onLoaded(nullptr, &error);
    });
}

void NoAdNetwork::LoadInterstitial(const std::string& adUnitId, const sdk::AdRequest& /*request*/,
                                   InterstitialLoaded onLoaded) {
    AnswerUnfilled(adUnitId, std::move(onLoaded));
}

void NoAdNetwork::LoadRewarded(const std::string& adUnitId, const sdk::AdRequest& /*request*/,
                               RewardedLoaded onLoaded) {
    AnswerUnfilled(adUnitId, std::move(onLoaded));
}

void NoAdNetwork::OpenAdInspector(std::function<void(const sdk::AdError*)> onClosed) {
    context_.After(0, [onClosed = std::move(onClosed)] {
        const sdk::AdError error{0, "No ad network is configured."};
        if (onClosed) onClosed(&error);
    });
}

void NoAdNetwork::PostToMainThread(std::function<void()> action) {
    context_.world.Post(std::move(action));
}

}  // namespace decant::sim
