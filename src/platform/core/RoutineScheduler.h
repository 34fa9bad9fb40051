#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace cs {

class Component;

/// Keeps every started routine and resumes each at the moment its wait ends.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component* host, uint32_t nameHash, Routine routine);
    void StopByName(Component* host, uint32_t nameHash);
    void Stop(RoutineHandle h);
    void StopAll(Component* host);
    int CountByName(const Component* host, uint32_t nameHash) const;
    bool IsDone(RoutineHandle h) const;
    size_t RunningCount() const;
    /// A routine running now, for tools and tests that list them.
    struct Running {
        const Component* host;
        uint32_t nameHash;
        /// Another running routine waits for this one to end (it is a step of that one).
        bool awaited;
    };
    /// Calls f(Running) for every routine running now.
    template <class F>
    void ForEachRunning(F&& f) const {
        for (uint32_t i = 0; i < records_.size(); ++i) {
            const Record& r = records_[i];
            if (r.serial == 0 || r.stopRequested) continue;
            bool awaited = false;
            for (const Record& w : records_)
                awaited = awaited || (w.serial != 0 && w.wait == detail::WaitKind::Routine && w.awaitIndex == i &&
                                      w.awaitSerial == r.serial);
            f(Running{r.host, r.nameHash, awaited});
        }
    }

    /// After each physics step.
    void ResumeFixed();
    /// Step 4 of the frame.
    void ResumeFrame();
    /// Step 8 of the frame.
    void ResumeEndOfFrame();
    /// Ends every routine (world teardown).
    void Clear();

    // Called from awaitables.
    void Suspend(uint32_t record, detail::WaitKind kind, double value);
    void SuspendPredicate(uint32_t record, detail::WaitKind kind, bool (*fn)(void*), void* ctx);
    void SuspendOnRoutine(uint32_t record, RoutineHandle awaited);
    uint32_t fixedStepCount() const { return fixedSteps_; }

private:
    struct Record {
        Routine::Handle handle;
        Component* host = nullptr;
        uint32_t nameHash = 0;
        uint32_t serial = 0;  ///< 0 when the record is free
        detail::WaitKind wait = detail::WaitKind::Running;
        bool running = false;
        bool stopRequested = false;
        int suspendedFrame = 0;
        uint32_t suspendedFixed = 0;
        double wakeTime = 0.0;
        bool (*pred)(void*) = nullptr;
        void* predCtx = nullptr;
        uint32_t awaitIndex = 0;
        uint32_t awaitSerial = 0;
    };
    void Resume(uint32_t i);
    void Finish(uint32_t i);
    void StopRecord(uint32_t i);
    bool Ready(const Record& r) const;

    std::vector<Record> records_;
    std::vector<uint32_t> free_;
    uint32_t fixedSteps_ = 0;
};

}  // namespace cs
