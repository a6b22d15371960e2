#include "platform/interface_addresses.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// In a network namespace of its own, whose addresses the test sets: the IPv6 addresses of
// the interfaces that are up, each with its interface; nothing of IPv4, neither ::1 nor the
// link-local addresses.
TEST(InterfaceAddresses, TheIPv6AddressesOfTheInterfacesThatAreUp) {
    if (::geteuid() != 0) GTEST_SKIP() << "a network namespace needs root";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNET) != 0) ::_exit(2);
        if (std::system("ip link set lo up && ip addr add fd00:5::1/128 dev lo nodad && "
                        "ip addr add 10.5.0.1/32 dev lo && ip link add v0 type veth peer name v1 "
                        "&& ip addr add fd00:6::1/64 dev v0 nodad && "
                        "ip addr add fd00:7::1/64 dev v1 nodad && "
                        "ip addr add fe80::7/64 dev v1 nodad && ip link set v1 up") != 0) {
            ::_exit(3);
        }
        std::string texts;
        for (const platform::CInterfaceAddress& entry : platform::InterfaceIPv6Addresses()) {
            texts += entry.address.Text() + " " + entry.interfaceName + ";";
        }
        // v0 is down: its address is not listed.
        const bool right = texts == "fd00:5::1 lo;fd00:7::1 v1;";
        if (!right) std::fprintf(stderr, "%s\n", texts.c_str());
        ::_exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
