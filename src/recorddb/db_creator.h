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

// Creates the file at path (mode 0600, an existing one is replaced) with that
// image. DBOK, DBERROR_CANNOTOPEN, or DBERROR_FATAL when writing failed (the file
// is then removed again).
int CreateDatabase(IDBFileSystem& files, const std::string& path,
                   std::span<const CDBTableSchema> tables);
