// "Probes At Once": how many probes an engine keeps in flight side by side (1: one after
// another). The NetScanner and TraceRoute pages bring what is typed or stored into this range,
// and the probe scheduler the count it is started with.
#pragma once

#include <algorithm>

struct CProbesAtOnceSpec {
    int least;
    int most;
    int byDefault;

    constexpr int Clamp(int count) const { return std::clamp(count, least, most); }
};

inline constexpr CProbesAtOnceSpec kProbesAtOnce{1, 1024, 256};
