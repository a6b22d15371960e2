/*
 * Folds round-trip times into running figures and words them as one line.
 */
#include "icmp/echo_statistics.h"

#include <algorithm>
#include <cstdio>

void CEchoStatistics::Add(int time) {
    if (answers == 0 || time < minimum) minimum = time;
    if (time > maximum) maximum = time;
    ++answers;
    sum += time;
}

std::string CEchoStatistics::Text(int out) const {
    // 3 sent and 2 answered give 100 / 3 = 33; max keeps the divisor above zero.
    const int loss = (out - answers) * 100 / std::max(out, 1);
    char text[160];
    std::snprintf(text, sizeof text, "Out %d, in %d, loss %d%%, times (min/avg/max) %d/%d/%d", out,
                  answers, loss, minimum, sum / std::max(answers, 1), maximum);
    return text;
}
