// Fuzz target: the address reading rule of hosts-style files on any line. An address found
// is one whose digits stand before any comment, and reading its dotted form back gives the
// same address.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/address_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (const auto address = CAddressFile::AddressOfLine(line)) {
        const std::string_view head = line.substr(0, line.find('#'));
        if (head.find_first_of("0123456789") == std::string_view::npos) std::abort();
        if (CAddressFile::AddressOfLine(address->Format()) != address) std::abort();
    }
    return 0;
}
