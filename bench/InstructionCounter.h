#pragma once
#include <cstdint>
#include <string>

namespace cs::bench {

/// The processor's count of user-space instructions retired by the calling thread, read through
/// perf_event_open: a figure that, unlike wall time, does not follow the machine's other load.
/// Where the kernel refuses the counter (no hardware counters in a virtual machine, a strict
/// perf_event_paranoid, a sandbox), `available()` is false and reads give 0.
class InstructionCounter {
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const { return fd_ >= 0; }
    /// Instructions since the counter was opened.
    uint64_t Read() const;
    /// "N" per unit of `count` (one decimal), or "n/a" where the counter is refused.
    static std::string PerUnit(bool available, uint64_t instructions, double count);

private:
    int fd_ = -1;
};

}  // namespace cs::bench
