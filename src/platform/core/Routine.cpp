/*
 * Runs coroutines from a table of records. Start takes over a routine's frame, gives it a record
 * and runs it to its first wait. A wait stores its condition through Suspend, and the ResumeFixed,
 * ResumeFrame and ResumeEndOfFrame passes resume the records whose wait is over. Finish frees the
 * record and the frame, then marks the routines awaiting it as ready. Records are reused, so a
 * handle refers to its routine only while the serials match.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace cs {

namespace {
uint32_t gNextRoutineSerial = 1;
}

void Routine::promise_type::unhandled_exception() {
    // Rethrows to reach the error's message. The exception ends here, so the coroutine goes on to
    // its final suspend and Resume finishes it.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

bool RoutineHandle::done() const {
    // A null handle must be caught here: a free record also has serial 0, so IsDone would take it
    // for a live match.
    if (serial_ == 0 || !Engine::HasCurrent()) return true;
    return Engine::Current().routines().IsDone(*this);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    Engine::Current().routines().SuspendOnRoutine(h.promise().record, *this);
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double value) {
    Engine::Current().routines().Suspend(h.promise().record, kind, value);
}
void SuspendOnPredicate(Routine::Handle h, WaitKind kind, bool (*fn)(void*), void* ctx) {
    Engine::Current().routines().SuspendPredicate(h.promise().record, kind, fn, ctx);
}
}  // namespace detail

// The free list holds at most every record: room for both, so a finishing routine never allocates.
RoutineScheduler::RoutineScheduler() {
    records_.reserve(256);
    free_.reserve(256);
}
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* host, uint32_t nameHash, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[i];
    r = Record{};
    r.handle = h;
    r.host = host;
    r.nameHash = nameHash;
    r.serial = gNextRoutineSerial++;
    h.promise().record = i;
    // Built before Resume, which may finish the record and clear its serial, or grow the vector
    // and leave r dangling.
    RoutineHandle handle(i, r.serial);
    Resume(i);  // the first step runs inside the start call
    return handle;
}

void RoutineScheduler::Resume(uint32_t i) {
    Routine::Handle h = records_[i].handle;
    records_[i].running = true;
    records_[i].wait = detail::WaitKind::Running;
    h.resume();
    // Records may have moved: nested starts can grow the vector.
    Record& r = records_[i];
    r.running = false;
    // Stopping a running routine only sets a flag, so h is still valid here, and the final suspend
    // keeps the frame alive for done().
    if (h.done() || r.stopRequested) Finish(i);
}

void RoutineScheduler::Finish(uint32_t i) {
    Record& r = records_[i];
    if (r.serial == 0) return;
    uint32_t serial = r.serial;
    Routine::Handle h = r.handle;
    // Cleared and freed before the frame is destroyed, so a destructor that calls back sees this
    // routine as ended and may even reuse its slot.
    r = Record{};
    free_.push_back(i);
    if (h) h.destroy();  // locals' destructors may call back into the engine
    for (Record& w : records_)
        if (w.serial != 0 && w.wait == detail::WaitKind::Routine && w.awaitIndex == i && w.awaitSerial == serial)
            w.wait = detail::WaitKind::Ready;
}

void RoutineScheduler::StopRecord(uint32_t i) {
    Record& r = records_[i];
    if (r.serial == 0) return;
    // A coroutine may be destroyed only while suspended, so one that stops itself, or is stopped
    // by code it called, runs on for now.
    if (r.running) {
        r.stopRequested = true;  // ends when it next suspends
        return;
    }
    Finish(i);
}

void RoutineScheduler::StopByName(Component* host, uint32_t nameHash) {
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].serial != 0 && records_[i].host == host && records_[i].nameHash == nameHash) StopRecord(i);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (h.index() < records_.size() && records_[h.index()].serial == h.serial()) StopRecord(h.index());
}

void RoutineScheduler::StopAll(Component* host) {
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].serial != 0 && records_[i].host == host) StopRecord(i);
}

int RoutineScheduler::CountByName(const Component* host, uint32_t nameHash) const {
    int n = 0;
    for (const Record& r : records_)
        n += r.serial != 0 && !r.stopRequested && r.host == host && r.nameHash == nameHash;
    return n;
}

bool RoutineScheduler::IsDone(RoutineHandle h) const {
    if (h.index() >= records_.size()) return true;
    const Record& r = records_[h.index()];
    return r.serial != h.serial();
}

size_t RoutineScheduler::RunningCount() const { return records_.size() - free_.size(); }

void RoutineScheduler::Suspend(uint32_t i, detail::WaitKind kind, double value) {
    Record& r = records_[i];
    r.wait = kind;
    r.suspendedFrame = Time::frameCount;
    r.suspendedFixed = fixedSteps_;
    if (kind == detail::WaitKind::Seconds) r.wakeTime = Time::time + value;
    if (kind == detail::WaitKind::RealSeconds) r.wakeTime = Time::realtimeSinceStartup + value;
}

void RoutineScheduler::SuspendPredicate(uint32_t i, detail::WaitKind kind, bool (*fn)(void*), void* ctx) {
    Suspend(i, kind, 0.0);
    records_[i].pred = fn;
    // ctx points at the predicate inside the awaiter, which lives in the suspended coroutine's
    // frame and so lasts until it is resumed or destroyed.
    records_[i].predCtx = ctx;
}

void RoutineScheduler::SuspendOnRoutine(uint32_t i, RoutineHandle awaited) {
    Suspend(i, detail::WaitKind::Routine, 0.0);
    records_[i].awaitIndex = awaited.index();
    records_[i].awaitSerial = awaited.serial();
}

bool RoutineScheduler::Ready(const Record& r) const {
    using K = detail::WaitKind;
    // Timed and predicate waits can't end in the frame they began: WaitForSeconds(0) at frame 10
    // resumes in frame 11 at the earliest.
    bool laterFrame = Time::frameCount > r.suspendedFrame;
    switch (r.wait) {
        case K::NextFrame: return laterFrame;
        case K::Seconds: return laterFrame && Time::time >= r.wakeTime;
        case K::RealSeconds: return laterFrame && Time::realtimeSinceStartup >= r.wakeTime;
        case K::Until: return laterFrame && r.pred(r.predCtx);
        case K::While: return laterFrame && !r.pred(r.predCtx);
        case K::Ready: return true;
        // Fixed-step and end-of-frame waits have their own passes, and a routine wait turns to
        // Ready in Finish.
        default: return false;
    }
}

void RoutineScheduler::ResumeFixed() {
    // Counted before the pass, so a routine that waits again during it stores the new count:
    // suspended at 5, it runs at 6, stores 6 and next runs at 7.
    ++fixedSteps_;
    const uint32_t n = static_cast<uint32_t>(records_.size());
    for (uint32_t i = 0; i < n; ++i) {
        Record& r = records_[i];
        if (r.serial != 0 && !r.running && r.wait == detail::WaitKind::FixedStep && fixedSteps_ > r.suspendedFixed)
            Resume(i);
    }
}

void RoutineScheduler::ResumeFrame() {
    // Records appended during the pass are left for a later one.
    const uint32_t n = static_cast<uint32_t>(records_.size());
    for (uint32_t i = 0; i < n; ++i) {
        Record& r = records_[i];
        if (r.serial != 0 && !r.running && Ready(r)) Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    const uint32_t n = static_cast<uint32_t>(records_.size());
    for (uint32_t i = 0; i < n; ++i) {
        Record& r = records_[i];
        if (r.serial != 0 && !r.running && r.wait == detail::WaitKind::EndOfFrame) Resume(i);
    }
}

void RoutineScheduler::Clear() {
    for (uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].serial != 0 && !records_[i].running) Finish(i);
}

}  // namespace cs
