// CQueryIds: the IDs of DNS queries. Each is drawn from the system's random source, so that a
// sender off the path cannot guess the ID of a query to forge its reply, and none is one of the
// last 4096 given, so that queries close in time never share an ID (a late reply to one is never
// taken for another's).
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>

class CQueryIds {
public:
    static constexpr std::size_t kRecent = 4096;

    std::uint16_t Next();

private:
    std::bitset<65536> m_recent;
    std::deque<std::uint16_t> m_order;  // the recent IDs, oldest first
};
