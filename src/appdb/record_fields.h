// Record mappings: a struct read from and written to the current record of a table through one
// table of its fields, so that each field's name and member are written once. A field that the
// files of an older version lack is read as absent (the member stays as it is) and, where the
// mapping says it may be absent, not written to such a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "recorddb/db_table.h"

template <typename TRecord>
struct CRecordField {
    const char* name;
    std::variant<std::int32_t TRecord::*, std::string TRecord::*> member;
    bool mayBeAbsent = false;
};

template <typename TRecord>
void ReadRecord(CDBTable& table, std::span<const CRecordField<TRecord>> fields, TRecord& record) {
    for (const CRecordField<TRecord>& field : fields) {
        std::visit([&](auto member) { table.GetField(field.name, record.*member); }, field.member);
    }
}

template <typename TRecord>
void WriteRecord(CDBTable& table, std::span<const CRecordField<TRecord>> fields,
                 const TRecord& record) {
    for (const CRecordField<TRecord>& field : fields) {
        if (field.mayBeAbsent && !table.HasField(field.name)) continue;
        std::visit([&](auto member) { table.SetField(field.name, record.*member); }, field.member);
    }
}
