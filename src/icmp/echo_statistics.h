// CEchoStatistics: the running figures of an echo run: answers and their
// smallest, summed and largest round-trip times, worded as the statistics line
// "Out %d, in %d, loss %d%%, times (min/avg/max) %d/%d/%d" (integer divisions).
#pragma once

#include <string>

struct CEchoStatistics {
    void Add(int time);
    // The line for `out` requests sent.
    std::string Text(int out) const;

    int answers = 0;
    int minimum = 0;
    int maximum = 0;
    int sum = 0;
};
