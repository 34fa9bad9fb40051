#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/WorldContext.h"

namespace cs {

using EventToken = uint64_t;

namespace detail {
/// The listeners of one event in one world; a Subscription keeps a weak hold on it.
class ListenerListBase {
public:
    virtual ~ListenerListBase() = default;
    virtual void Unsubscribe(EventToken token) = 0;
};
}  // namespace detail

/// Multicast event, usually a static member (`CourtManager::scoreEvent`): raised synchronously in
/// subscription order. Its listeners live in the current world's context, so two worlds never see
/// each other's listeners; outside every world the event keeps them itself. A listener may
/// unsubscribe itself or others while the event is being raised; listeners added during a raise
/// wait for the next.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : id_(NextSerial()) {}
    ~Event() {
        if (WorldContext* w = WorldContext::CurrentOrNull()) w->EraseEventList(id_);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Subscribe(Handler h) { return MakeList().Add(std::move(h)); }

    void Unsubscribe(EventToken token) {
        if (List* l = FindList()) l->Unsubscribe(token);
    }

    void Raise(Args... args) {
        if (List* l = FindList()) l->Raise(args...);
    }

    size_t ListenerCount() const {
        const List* l = FindList();
        return l ? l->Count() : 0;
    }
    void Clear() {
        if (List* l = FindList()) l->Clear();
    }
    /// Room in the current world for `count` listeners at once, so that many subscribe without
    /// allocating (objects made ahead that subscribe as they wake in play).
    void Reserve(size_t count) { MakeList().Reserve(count); }

    /// The current world's listener list (made on first use), for Subscription.
    std::shared_ptr<detail::ListenerListBase> SharedList() {
        MakeList();
        if (WorldContext* w = WorldContext::CurrentOrNull())
            return std::static_pointer_cast<List>(w->SharedEventList(id_));
        return own_;
    }

private:
    struct Listener {
        EventToken token;
        Handler handler;
    };
    class List : public detail::ListenerListBase {
    public:
        EventToken Add(Handler h) {
            EventToken t = ++nextToken_;
            if (spare_.empty()) {
                listeners_.push_back(std::make_unique<Listener>(Listener{t, std::move(h)}));
            } else {
                // A listener that left: its entry serves again, so a subscription made each time
                // an object wakes allocates nothing once warm.
                listeners_.push_back(std::move(spare_.back()));
                spare_.pop_back();
                *listeners_.back() = Listener{t, std::move(h)};
            }
            return t;
        }
        void Unsubscribe(EventToken token) override {
            for (auto& l : listeners_) {
                if (l->token == token) {
                    l->token = 0;
                    ++left_;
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
        size_t Count() const {
            size_t n = 0;
            for (auto& l : listeners_) n += l->token != 0;
            return n;
        }
        void Reserve(size_t count) {
            while (listeners_.size() + spare_.size() < count) spare_.push_back(std::make_unique<Listener>());
            // Every entry may be listening, or may have left, at once.
            const size_t entries = listeners_.size() + spare_.size();
            listeners_.reserve(entries);
            spare_.reserve(entries);
        }
        void Clear() {
            for (auto& l : listeners_)
                if (l->token != 0) {
                    l->token = 0;
                    ++left_;
                }
            if (raising_ == 0) Compact();
        }

    private:
        void Compact() {
            if (left_ == 0) return;  // the usual raise: nobody left meanwhile
            left_ = 0;
            size_t kept = 0;
            for (size_t i = 0; i < listeners_.size(); ++i) {
                if (listeners_[i]->token == 0) {
                    listeners_[i]->handler = nullptr;  // what it holds goes now, as the entry did
                    spare_.push_back(std::move(listeners_[i]));
                } else if (kept++ != i) {
                    listeners_[kept - 1] = std::move(listeners_[i]);
                }
            }
            listeners_.resize(kept);
        }
        std::vector<std::unique_ptr<Listener>> listeners_;
        std::vector<std::unique_ptr<Listener>> spare_;  ///< entries of listeners that left, kept
        size_t left_ = 0;  ///< listeners marked as left since the last compaction
        EventToken nextToken_ = 0;
        int raising_ = 0;
    };

    List* FindList() const {
        if (WorldContext* w = WorldContext::CurrentOrNull()) return static_cast<List*>(w->FindEventList(id_));
        return own_.get();
    }
    List& MakeList() {
        if (List* l = FindList()) return *l;
        auto made = std::make_shared<List>();
        List& ref = *made;
        if (WorldContext* w = WorldContext::CurrentOrNull())
            w->SetEventList(id_, std::move(made));
        else
            own_ = std::move(made);
        return ref;
    }

    uint32_t id_;
    std::shared_ptr<List> own_;  ///< listeners subscribed outside every world
};

/// Keeps one subscription and ends it when reset or destroyed, in the world it was made in (a
/// subscription that outlives its world ends with nothing to do).
class Subscription {
public:
    Subscription() = default;
    template <class... Args, class F>
    Subscription(Event<Args...>& e, F&& f) {
        token_ = e.Subscribe(std::forward<F>(f));
        list_ = e.SharedList();
    }
    Subscription(Subscription&& o) noexcept : list_(std::move(o.list_)), token_(o.token_) { o.token_ = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            list_ = std::move(o.list_);
            token_ = o.token_;
            o.token_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (token_ == 0) return;
        EventToken t = token_;
        token_ = 0;
        if (auto l = list_.lock()) l->Unsubscribe(t);
        list_.reset();
    }
    bool active() const { return token_ != 0; }

private:
    std::weak_ptr<detail::ListenerListBase> list_;
    EventToken token_ = 0;
};

}  // namespace cs
