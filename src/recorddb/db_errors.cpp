/*
 * Turns an error code into its fixed message by using the code as an index into a constant table.
 */
#include "recorddb/db_errors.h"

#include <array>

std::string_view DBErrorText(int code) {
    // The order follows EDBError from 0 to 14; entry 4 holds a place so that later codes meet
    // their own texts.
    static constexpr std::array<std::string_view, 15> kTexts = {
        "No Error (DBOK)",
        "Database must be open (DBERROR_NOTOPEN)",
        "Database must be closed (DBERROR_NOTCLOSED)",
        "Not found (DBERROR_NOTFOUND)",
        "",
        "Record not found (DBERROR_RECORDNOTFOUND)",
        "Table not found (DBERROR_TABLENOTFOUND)",
        "EOF (DBERROR_EOF)",
        "Cannot open database (DBERROR_CANNOTOPEN)",
        "Invalid field type (DBERROR_INVALIDFIELDTYPE)",
        "Invalid field length (DBERROR_INVALIDFIELDLENGTH)",
        "Out of memory (DBERROR_OUTOFMEMORY)",
        "Wrong database version (DBERROR_WRONGVERSION)",
        "Database is corrupted! (DBERROR_DBCORRUPTED)",
        "Fatal error! (DBERROR_FATAL)",
    };
    // Checked while still signed, so -1 is rejected instead of becoming a huge index.
    if (code < 0 || code >= static_cast<int>(kTexts.size())) return {};
    return kTexts[static_cast<std::size_t>(code)];
}
