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

    void Remove(Token token) { RemoveFrom(*handlers_, token); }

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

  private:
    template <typename...>
    friend class Subscription;
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    static void RemoveFrom(std::vector<Entry>& handlers, Token token) {
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (it->token == token) {
                *it->handler = nullptr;  // a raise in progress skips it
                handlers.erase(it);
                return;
            }
        }
    }
    std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
    Token lastToken_ = 0;
};

// Removes its handler when it goes away: the usual way for a component to subscribe for its own lifetime.
// It may outlive its event (two objects torn down in any order): then there is nothing left to remove.
template <typename... Args>
class Subscription {
  public:
    Subscription() = default;
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : handlers_(event.handlers_), token_(event.Add(std::move(handler))) {}
    Subscription(Subscription&& o) noexcept : handlers_(std::move(o.handlers_)), token_(o.token_) {
        o.handlers_.reset();
    }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            handlers_ = std::move(o.handlers_);
            o.handlers_.reset();
            token_ = o.token_;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (auto handlers = handlers_.lock()) Event<Args...>::RemoveFrom(*handlers, token_);
        handlers_.reset();
    }
    bool active() const { return !handlers_.expired(); }

  private:
    std::weak_ptr<std::vector<typename Event<Args...>::Entry>> handlers_;
    typename Event<Args...>::Token token_ = 0;
};

}  // namespace decant::engine
