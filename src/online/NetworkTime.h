#pragma once
// The clock shared with the peer: real time since start plus the offset agreed with it.

namespace cs {

class NetworkTime {
public:
    /// Seconds on the shared clock; every player message carries it as its send time.
    static float Time();
    /// The offset agreed with the peer (0 until a clock synchronisation sets it).
    static inline double offset = 0.0;
};

}  // namespace cs
