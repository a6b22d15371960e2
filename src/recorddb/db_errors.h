// The error codes of the record database. Every operation leaves one of them as
// the database's last error; ShowLastError shows the text that belongs to it.
#pragma once

#include <string_view>

enum EDBError : int {
    DBOK = 0,
    DBERROR_NOTOPEN = 1,
    DBERROR_NOTCLOSED = 2,
    DBERROR_NOTFOUND = 3,
    DBERROR_FIELDNOTFOUND = 4,  // never produced
    DBERROR_RECORDNOTFOUND = 5,
    DBERROR_TABLENOTFOUND = 6,
    DBERROR_EOF = 7,
    DBERROR_CANNOTOPEN = 8,
    DBERROR_INVALIDFIELDTYPE = 9,     // never produced; the text stays
    DBERROR_INVALIDFIELDLENGTH = 10,  // never produced; the text stays
    DBERROR_OUTOFMEMORY = 11,
    DBERROR_WRONGVERSION = 12,
    DBERROR_DBCORRUPTED = 13,
    DBERROR_FATAL = 14,
};

// The text of a code ("No Error (DBOK)", ...); empty for 4 and for codes that are no error code.
std::string_view DBErrorText(int code);
