#pragma once
// Routines: C++20 coroutines hosted by a component and resumed by the engine's frame loop.
//
//   Routine ShowHelper() {
//       co_await WaitForSeconds(0.5f);
//       co_await WaitUntil([this] { return ready; });
//   }
//   StartRoutine("ShowHelper", ShowHelper());
#include <coroutine>
#include <cstdint>
#include <utility>

#include "platform/core/RoutineFramePool.h"

namespace cs {

class Component;

/// The return type of every routine. The body does not run until StartRoutine starts it.
class Routine {
public:
    struct promise_type {
        uint32_t record = UINT32_MAX;  ///< scheduler record while running
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

/// Identifies one started routine; awaiting it waits until that routine ends (however it ends).
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t index, uint32_t serial) : index_(index), serial_(serial) {}
    /// True once the routine has finished or was stopped (and for a null handle).
    bool done() const;
    bool valid() const { return serial_ != 0; }
    uint32_t index() const { return index_; }
    uint32_t serial() const { return serial_; }

    bool await_ready() const { return done(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    uint32_t index_ = 0;
    uint32_t serial_ = 0;
};

namespace detail {
enum class WaitKind : uint8_t { Running, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While, Routine, Ready };
void SuspendOn(Routine::Handle h, WaitKind kind, double value = 0.0);
void SuspendOnPredicate(Routine::Handle h, WaitKind kind, bool (*fn)(void*), void* ctx);
double SchedulerTime(WaitKind kind);
}  // namespace detail

/// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::NextFrame); }
    void await_resume() const {}
};

/// Resumes once this many scaled seconds have passed; 0 still waits for the next frame.
struct WaitForSeconds {
    float seconds = 0.0f;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::Seconds, seconds); }
    void await_resume() const {}
};

/// Resumes once this many unscaled (real) seconds have passed.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::RealSeconds, seconds); }
    void await_resume() const {}
};

/// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::FixedStep); }
    void await_resume() const {}
};

/// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::EndOfFrame); }
    void await_resume() const {}
};

/// Resumes in the first later frame where pred() is true.
template <class F>
struct WaitUntil {
    F pred;
    explicit WaitUntil(F f) : pred(std::move(f)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SuspendOnPredicate(h, detail::WaitKind::Until, [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); }, &pred);
    }
    void await_resume() const {}
};

/// Resumes in the first later frame where pred() is false.
template <class F>
struct WaitWhile {
    F pred;
    explicit WaitWhile(F f) : pred(std::move(f)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        detail::SuspendOnPredicate(h, detail::WaitKind::While, [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); }, &pred);
    }
    void await_resume() const {}
};

}  // namespace cs
