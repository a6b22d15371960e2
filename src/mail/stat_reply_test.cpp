#include "mail/stat_reply.h"

#include <gtest/gtest.h>

TEST(StatReply, Table) {
    struct Case {
        const char* reply;
        bool read;
        CMailBoxTotals totals;
    } cases[] = {
        {"+OK 3 102\r\n", true, {3, 102}},
        {"+OK 0 0\r\n", true, {0, 0}},
        {"+OK 0 4500\r\n", true, {0, 0}},  // a first number of 0 ends the reading
        {"+OK 00 4\r\n", true, {0, 0}},    // however it is written
        {"+OK   7\t\t900 extra\r\n", true, {7, 900}},
        {"+OK 5\r\n", true, {5, 0}},
        {"+OK 5 0\r\n", true, {5, 0}},
        {"+OK 4294967295 1\r\n", true, {4294967295u, 1}},
        // Larger numbers stop at the largest 32-bit count instead of wrapping.
        {"+OK 4294967296 1\r\n", true, {4294967295u, 1}},
        {"+OK 2 99999999999999999999\r\n", true, {2, 4294967295u}},
        // A count that is not a number fails the account.
        {"+OK\r\n", false, {0, 0}},
        {"+OK x 9\r\n", false, {0, 0}},
        {"+OK -1 9\r\n", false, {0, 0}},
        {"+OK 7x 9\r\n", false, {0, 0}},
        {"+OK 3 big\r\n", false, {0, 0}},
        {"+OK 3 12kB\r\n", false, {0, 0}},
        {"+O", false, {0, 0}},
        {"", false, {0, 0}},
    };
    for (const Case& c : cases) {
        CMailBoxTotals totals{9, 9};
        EXPECT_EQ(ReadStatReply(c.reply, totals), c.read) << c.reply;
        EXPECT_EQ(totals, c.totals) << c.reply;
    }
}
