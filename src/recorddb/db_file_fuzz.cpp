// Fuzz target: a database file of any content is opened, every table it names
// is walked, changed and compacted (dbtest::CheckDatabaseFile says what must
// hold); a broken rule aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "recorddb/db_test_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dbtest::Bytes image(data, data + size);
    const std::string failure = dbtest::CheckDatabaseFile(image);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
