/*
 * Holds the database layout as one list of tables, handed out by TarnwickTables and used by
 * CreateInitialDatabase to make a new file.
 */
#include "appdb/initial_database.h"

#include <vector>

namespace {

constexpr std::uint32_t kNumber = 4;
constexpr std::uint32_t kLabel = 255;
constexpr std::uint32_t kLongText = 1000;  // parameters and notes
constexpr std::uint32_t kAccountText = 255;

}  // namespace

std::span<const CDBTableSchema> TarnwickTables() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for callers that hold on to it.
    static const std::vector<CDBTableSchema> tables = {
        {"Bookmark",
         {{"Index", kNumber},
          {"Parent", kNumber},
          {"Type", kNumber},
          {"Label", kLabel},
          {"Parameters", kLongText},
          {"Notes", kLongText}}},
        {"MailAccount",
         {{"Account", kAccountText},
          {"Host", kAccountText},
          {"Port", kNumber},
          {"Username", kAccountText},
          {"Password", kAccountText, true},
          {"MailBoxMessages", kNumber},
          {"MailBoxSize", kNumber},
          {"MailBoxMessagesConfirmed", kNumber},
          {"MailBoxSizeConfirmed", kNumber},
          {"Security", kNumber}}},
        {"RAS", {{"Account", kAccountText}, {"Connection", kAccountText}}},
    };
    return tables;
}

bool IsLaterField(std::string_view name) {
    // Goes by the field's name alone, whatever table it belongs to.
    return name == "Security";
}

int CreateInitialDatabase(IDBFileSystem& files, const std::string& path) {
    return CreateDatabase(files, path, TarnwickTables());
}
