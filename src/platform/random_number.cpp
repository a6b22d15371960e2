#include "platform/random_number.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

namespace platform {

std::uint16_t Random16() {
    std::uint16_t value = 0;
    ssize_t got;
    do {
        got = getrandom(&value, sizeof value, 0);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof value)) return value;
    // A kernel without the call: the library's device, which reads the same source.
    static std::random_device device;
    return static_cast<std::uint16_t>(device());
}

}  // namespace platform
