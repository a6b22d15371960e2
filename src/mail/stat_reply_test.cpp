#include "mail/stat_reply.h"

#include <gtest/gtest.h>

TEST(StatReply, Table) {
    struct Case {
        const char* reply;
        CMailBoxTotals totals;
    } cases[] = {
        {"+OK 3 102\r\n", {3, 102}},
        {"+OK 0 0\r\n", {0, 0}},
        {"+OK 0 4500\r\n", {0, 0}},  // a first number of 0 ends the reading
        {"+OK 00 4\r\n", {0, 0}},     // however it is written
        {"+OK   7\t\t900 extra\r\n", {7, 900}},
        {"+OK 5\r\n", {5, 0}},
        {"+OK 5 0\r\n", {5, 0}},
        {"+OK\r\n", {0, 0}},
        {"+OK x 9\r\n", {0, 0}},  // no digits: no count, and nothing further is read
        {"+OK 4294967295 1\r\n", {4294967295u, 1}},
        {"+OK 4294967296 1\r\n", {0, 1}},  // wraps, as an unsigned 32-bit count does
        {"+O", {0, 0}},
        {"", {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadStatReply(c.reply), c.totals) << c.reply;
}
