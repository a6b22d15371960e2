// Writes a new database file with empty tables. The engine itself cannot create
// tables or fields; this routine lays them out as compaction would: the header,
// then each table definition followed directly by its field definitions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recorddb/db_file_system.h"

struct CDBFieldSchema {
    std::string_view name;
    std::uint32_t length = 0;
    bool scrambled = false;
};

struct CDBTableSchema {
    std::string_view name;
    std::vector<CDBFieldSchema> fields;
};

// The bytes of a database file holding the tables, without records.
std::vector<std::uint8_t> BuildDatabaseImage(std::span<const CDBTableSchema> tables);

// Creates the file at path (mode 0600) with that image, as one step: it appears
// whole or not at all, and an existing file (one that another program made at the
// same time) is left as it is, which counts as DBOK (on a file system without hard
// links the name is taken when it is free). DBERROR_CANNOTOPEN, or
// DBERROR_FATAL when writing failed (nothing is left behind then).
int CreateDatabase(IDBFileSystem& files, const std::string& path,
                   std::span<const CDBTableSchema> tables);
