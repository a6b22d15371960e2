/*
 * Draws random IDs until one is absent from the bitset, which holds exactly the IDs in the queue.
 */
#include "dns/query_ids.h"

#include "platform/random_number.h"

std::uint16_t CQueryIds::Next() {
    std::uint16_t id;
    do {
        id = platform::Random16();
    } while (m_recent.test(id));
    m_recent.set(id);
    m_order.push_back(id);
    if (m_order.size() > kRecent) {
        m_recent.reset(m_order.front());
        m_order.pop_front();
    }
    return id;
}
