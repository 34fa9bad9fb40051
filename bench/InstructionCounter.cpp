/*
 * Holds one perf event for the thread that constructs the object, from construction to
 * destruction. Callers take a reading before and after a stretch of work and subtract.
 */
#include "InstructionCounter.h"

#include <cstdio>
#include <cstring>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cs::bench {

InstructionCounter::InstructionCounter() {
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;  // allowed at the usual perf_event_paranoid of 2
    attr.exclude_hv = 1;
    // Pid 0 with cpu -1 follows the calling thread onto any processor, and group -1 leaves the
    // event on its own. A refusal returns -1, which the other members test for.
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
}

InstructionCounter::~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
}

uint64_t InstructionCounter::Read() const {
    uint64_t value = 0;
    if (fd_ < 0 || read(fd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return 0;
    return value;
}

std::string InstructionCounter::PerUnit(bool available, uint64_t instructions, double count) {
    // The count guard avoids dividing by zero: 1500 instructions over 4 units give "375.0", over 0
    // units "n/a".
    if (!available || count <= 0.0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(instructions) / count);
    return text;
}

}  // namespace cs::bench
