#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cs {

using EventToken = uint64_t;

/// Static multicast event: raised synchronously in subscription order. A listener may unsubscribe
/// itself or others while the event is being raised; listeners added during a raise wait for the next.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler h) {
        EventToken t = ++nextToken_;
        listeners_.push_back(std::make_unique<Listener>(Listener{t, std::move(h)}));
        return t;
    }

    void Unsubscribe(EventToken token) {
        for (auto& l : listeners_) {
            if (l->token == token) {
                l->token = 0;
                if (raising_ == 0) Compact();
                return;
            }
        }
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            Listener* l = listeners_[i].get();  // stable while raising: removal waits for the end
            if (l->token != 0) l->handler(args...);
        }
        if (--raising_ == 0) Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l->token != 0;
        return n;
    }
    void Clear() {
        for (auto& l : listeners_) l->token = 0;
        if (raising_ == 0) Compact();
    }

private:
    struct Listener {
        EventToken token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->token == 0; });
    }
    std::vector<std::unique_ptr<Listener>> listeners_;
    EventToken nextToken_ = 0;
    int raising_ = 0;
};

/// Keeps one subscription and ends it when reset or destroyed.
class Subscription {
public:
    Subscription() = default;
    template <class... Args, class F>
    Subscription(Event<Args...>& e, F&& f) {
        EventToken t = e.Subscribe(std::forward<F>(f));
        cancel_ = [&e, t] { e.Unsubscribe(t); };
    }
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (cancel_) {
            auto c = std::move(cancel_);
            cancel_ = nullptr;
            c();
        }
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

}  // namespace cs
