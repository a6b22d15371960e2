/*
 * Lays out an empty record database in memory and puts it on disk under its final name in one
 * step. BuildDatabaseImage takes positions from the growing size of the image, so links to later
 * tables and fields are known before those are encoded, and the header is encoded last.
 * CreateDatabase writes that image to a temporary file, flushes and closes it, links it to the
 * wanted path and then removes the temporary name.
 */
#include "recorddb/db_creator.h"

#include <unistd.h>

#include <cerrno>

#include "recorddb/db_errors.h"
#include "recorddb/db_layout.h"

std::vector<std::uint8_t> BuildDatabaseImage(std::span<const CDBTableSchema> tables) {
    std::vector<std::uint8_t> image(kDBHeaderSize);
    CDBHeader header;
    std::uint32_t previousTable = 0;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const CDBTableSchema& schema = tables[t];
        CDBTableDef table;
        table.own = static_cast<std::uint32_t>(image.size());
        table.previous = previousTable;
        table.name = MakeName(schema.name);
        table.recordLength = kDBRecordHeaderSize;
        const std::uint32_t firstField = table.own + kDBTableDefSize;
        std::vector<CDBFieldDef> fields;
        for (std::size_t f = 0; f < schema.fields.size(); ++f) {
            CDBFieldDef field;
            field.own = firstField + static_cast<std::uint32_t>(f) * kDBFieldDefSize;
            field.previous = f == 0 ? 0 : field.own - kDBFieldDefSize;
            // Links are file positions, with 0 for no neighbour: of three fields the first has
            // previous 0, the middle one points both ways and the last has next 0.
            field.next = f + 1 == schema.fields.size() ? 0 : field.own + kDBFieldDefSize;
            field.table = table.own;
            field.name = MakeName(schema.fields[f].name);
            field.flags = schema.fields[f].scrambled ? kDBFieldScrambled : 0;
            field.length = schema.fields[f].length;
            // Fields of 4 and 20 bytes give a record length of kDBRecordHeaderSize + 24.
            table.recordLength += field.length;
            fields.push_back(field);
        }
        if (!fields.empty()) {
            table.firstField = fields.front().own;
            table.lastField = fields.back().own;
        }
        const std::uint32_t end =
            firstField + static_cast<std::uint32_t>(fields.size()) * kDBFieldDefSize;
        // The next table starts at the image size set below, which is this same end, so the link
        // is right before that table exists.
        table.next = t + 1 == tables.size() ? 0 : end;
        // The image grows before spans into it are taken, because a resize can move the bytes.
        image.resize(end);
        table.Encode(
            std::span<std::uint8_t, kDBTableDefSize>(image.data() + table.own, kDBTableDefSize));
        for (const CDBFieldDef& field : fields) {
            field.Encode(std::span<std::uint8_t, kDBFieldDefSize>(image.data() + field.own,
                                                                  kDBFieldDefSize));
        }
        if (t == 0) header.firstTable = table.own;
        header.lastTable = table.own;
        previousTable = table.own;
    }
    header.tableCount = static_cast<std::uint8_t>(tables.size());
    header.Encode(std::span<std::uint8_t, kDBHeaderSize>(image.data(), kDBHeaderSize));
    return image;
}

int CreateDatabase(IDBFileSystem& files, const std::string& path,
                   std::span<const CDBTableSchema> tables) {
    // The file is made whole under a name of this process's own and then given its name,
    // which fails when the name is taken: two programs that start at once never empty a
    // database the other made and filled.
    const std::string made = path + ".new-" + std::to_string(getpid());
    int cause = kFileCauseNone;
    auto stream = files.Open(made, true, cause);
    if (!stream) return DBERROR_CANNOTOPEN;
    const std::vector<std::uint8_t> image = BuildDatabaseImage(tables);
    cause = stream->WriteAt(0, image);
    // Flushed and closed before linking, so the final name is not given to a file whose bytes are
    // still unwritten or held open here.
    if (cause == kFileCauseNone) cause = stream->Flush();
    stream.reset();
    int systemError = 0;
    if (cause == kFileCauseNone) {
        cause = files.Link(made, path, systemError);
        if (systemError == EEXIST) cause = kFileCauseNone;  // another program made it first
        // A file system without hard links: the name is taken unless it is there already.
        if (systemError == EPERM || systemError == EOPNOTSUPP || systemError == ENOSYS) {
            cause = files.Exists(path) ? kFileCauseNone : files.Rename(made, path, systemError);
        }
    }
    int ignored = 0;
    // After a link this drops the extra name; after a rename that name is already gone, so the
    // outcome is ignored.
    files.Remove(made, ignored);
    return cause == kFileCauseNone ? DBOK : DBERROR_FATAL;
}
