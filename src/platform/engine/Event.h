#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace decant::engine {

// A multicast notification. Handlers are added and removed by token; adding or removing
// while the event is being raised is safe: a handler removed during a raise is not called
// afterwards, a handler added during a raise is first called on the next raise.
template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        Token token = ++lastToken_;
        handlers_->push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Remove(Token token) {
        for (auto it = handlers_->begin(); it != handlers_->end(); ++it) {
            if (it->token == token) {
                *it->handler = nullptr;  // a raise in progress skips it
                handlers_->erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& entry : *handlers_)
            *entry.handler = nullptr;
        handlers_->clear();
    }

    void Raise(Args... args) const {
        auto snapshot = *handlers_;  // copies the list, sharing the handlers
        for (auto& entry : snapshot) {
            if (*entry.handler) (*entry.handler)(args...);
        }
    }

    std::size_t size() const { return handlers_->size(); }
    // Expires when the event goes away, so a subscription that outlives it does not touch it.
    std::weak_ptr<const void> lifetime() const { return handlers_; }

  private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
    Token lastToken_ = 0;
};

// Removes its handler when it goes away: the usual way for a component to subscribe for its own lifetime.
template <typename... Args>
class Subscription {
  public:
    Subscription() = default;
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(&event), alive_(event.lifetime()), token_(event.Add(std::move(handler))) {}
    Subscription(Subscription&& o) noexcept
        : event_(std::exchange(o.event_, nullptr)), alive_(std::move(o.alive_)), token_(o.token_) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            event_ = std::exchange(o.event_, nullptr);
            alive_ = std::move(o.alive_);
            token_ = o.token_;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    // The event may have gone first (its owner destroyed before the subscriber's): then nothing to remove.
    void Reset() {
        if (event_ && !alive_.expired()) event_->Remove(token_);
        event_ = nullptr;
    }
    bool active() const { return event_ != nullptr; }

  private:
    Event<Args...>* event_ = nullptr;
    std::weak_ptr<const void> alive_;
    typename Event<Args...>::Token token_ = 0;
};

}  // namespace decant::engine
