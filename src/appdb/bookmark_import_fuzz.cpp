// Fuzz target: a ".cbm" bookmarks file of any content is imported
// (bmtest::CheckImport says what must hold); a broken rule aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "appdb/test_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string failure = bmtest::CheckImport(bytes, false);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
