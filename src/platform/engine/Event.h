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
    using List = std::vector<Entry>;
    static void RemoveFrom(List& list, Token token) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->token == token) {
                *it->handler = nullptr;  // a raise in progress skips it
                list.erase(it);
                return;
            }
        }
    }
    std::shared_ptr<List> handlers_ = std::make_shared<List>();
    Token lastToken_ = 0;
};

// Removes its handler when it goes away: the usual way for a component to subscribe for its own lifetime.
// The event may go first (its owner destroyed earlier in the same teardown): then there is nothing to remove.
template <typename... Args>
class Subscription {
  public:
    Subscription() = default;
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : token_(event.Add(std::move(handler))), list_(event.handlers_) {}
    Subscription(Subscription&& o) noexcept : token_(o.token_), list_(std::exchange(o.list_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            token_ = o.token_;
            list_ = std::exchange(o.list_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (auto list = list_.lock()) Event<Args...>::RemoveFrom(*list, token_);
        list_.reset();
    }
    bool active() const { return !list_.expired(); }

  private:
    typename Event<Args...>::Token token_ = 0;
    std::weak_ptr<typename Event<Args...>::List> list_;
};

}  // namespace decant::engine
