#include "cli/cli_bookmarks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <sstream>

#include "bookmarks/bookmark_test_aids.h"
#include "cli/cli_app.h"
#include "foundation/command_line.h"
#include "platform/event_loop.h"
#include "platform/test_support.h"
#include "recorddb/db_file.h"
#include "shell/tarnwick_dlg.h"

namespace {

// What the fake Ping's page was given, kept past the run.
struct CPingKeys {
    std::string host = "(page)";
    std::int32_t timeout = 2;
    std::int32_t packets = 4;
    int runs = 0;
};

// A Ping that does not ping: its page keeps the keys the parameter string
// gives, and its run ends at once.
class CKeyPage : public CFunctionGroup, public CFunctionPage {
public:
    CKeyPage(CTarnwickDlg& dlg, CPingKeys& keys) : m_dlg(dlg), m_keys(keys) {}
    void OnStore() override {}
    void OnShow() override {}
    void OnAfterRun() override {}
    void Enable(bool) override {}
    void ReadCommandLine(const std::string& parameters) override {
        FilterCommandLine(parameters, "Address", m_keys.host);
        FilterCommandLine(parameters, "Timeout", m_keys.timeout);
        FilterCommandLine(parameters, "Packets", m_keys.packets);
    }
    void Launch() {
        ++m_keys.runs;
        m_dlg.BeginFunction();
        m_dlg.Loop().PostTask([this] { m_dlg.FinishFunction(CTarnwickDlg::kPing); });
    }

private:
    CTarnwickDlg& m_dlg;
    CPingKeys& m_keys;
};

class CliBookmarksTest : public ::testing::Test {
protected:
    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"--config-dir", folder + "/config", "--data-dir", folder + "/data"});
        out.str("");
        err.str("");
        keys = CPingKeys();
        auto install = [this](CTarnwickDlg& dlg) {
            auto page = std::make_unique<CKeyPage>(dlg, keys);
            CKeyPage* installed = page.get();
            dlg.SetFunction(CTarnwickDlg::kPing,
                            {.page = installed, .launch = [installed] { installed->Launch(); }});
            dlg.AddGroup(std::move(page));
        };
        return CCliApp(out, err, install).Run(arguments);
    }
    void Write(const std::string& name, const std::string& bytes) {
        platform::WriteWholeFile(folder + "/" + name, bytes);
    }
    std::string Read(const std::string& name) {
        return platform::ReadWholeFile(folder + "/" + name);
    }

    platform::CTempFolder m_temp{"tarnwick-cli-bookmarks-"};
    const std::string folder = m_temp.Path();
    std::ostringstream out, err;
    CPingKeys keys;
};

TEST_F(CliBookmarksTest, ImportThenExportThroughTheDatabase) {
    Write("in.cbm", bmtest::kSampleBookmarks);
    EXPECT_EQ(Run({"--import-bookmarks", folder + "/in.cbm"}), 0) << err.str();
    struct stat status;
    ASSERT_EQ(stat((folder + "/data/Tarnwick.db").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(Run({"--export-bookmarks", folder + "/out.cbm"}), 0) << err.str();
    EXPECT_EQ(Read("out.cbm"), bmtest::kSampleImported);
    EXPECT_EQ(Run({"--compact-database"}), 0) << err.str();
    EXPECT_EQ(stat((folder + "/data/Tarnwick.db1").c_str(), &status), 0);
}

TEST_F(CliBookmarksTest, AStoredBookmarkRunsWithTheKeysItCarries) {
    Write("in.cbm", bmtest::kSampleBookmarks);
    ASSERT_EQ(Run({"--import-bookmarks", folder + "/in.cbm"}), 0);
    struct CCase {
        std::vector<std::string> options;
        std::string host;
        std::int32_t timeout, packets;
    };
    const CCase cases[] = {
        {{"--bookmark", "Imported Bookmarks/Ping/local"}, "127.0.0.1", 5, 4},
        {{"--bookmark", "/Imported Bookmarks/Ping/local", "--dont-copy-parameters"},
         "127.0.0.1",
         2,
         4},
        {{"--bookmark", "Imported Bookmarks/Finger", "--use-in", "Ping"}, "host", 2, 4},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(Run(c.options), 0) << err.str();
        EXPECT_EQ(keys.runs, 1);
        EXPECT_EQ(keys.host, c.host);
        EXPECT_EQ(keys.timeout, c.timeout);
        EXPECT_EQ(keys.packets, c.packets);
    }
    // The same keys straight from the command line, run once.
    EXPECT_EQ(Run({"Ping://127.0.0.1?Timeout=5?Packets=3?Activate?Quit"}), 0) << err.str();
    EXPECT_EQ(keys.runs, 1);
    EXPECT_EQ(keys.timeout, 5);
    EXPECT_EQ(keys.packets, 3);
}

TEST_F(CliBookmarksTest, WhatCannotBeDone) {
    Write("in.cbm", bmtest::kSampleBookmarks);
    ASSERT_EQ(Run({"--import-bookmarks", folder + "/in.cbm"}), 0);
    struct CCase {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const CCase cases[] = {
        {{"--bookmark", "Imported Bookmarks/none"}, 2, "no bookmark Imported Bookmarks/none"},
        {{"--bookmark", "Imported Bookmarks/Ping"}, 2, "is a folder, not a bookmark"},
        {{"--bookmark", "Imported Bookmarks/Finger"}, 2, "Finger cannot be run"},
        {{"--bookmark", "x", "Ping://h"}, 2, "give only one of"},
        {{"--export-bookmarks", "x", "--compact-database"}, 2, "give only one of"},
        {{"--use-in", "Ping", "Ping://h"}, 2, "go with --bookmark"},
        {{"--bookmark", "x", "--use-in", "DBScanner"}, 2, "--use-in needs one of"},
        {{"--import-bookmarks", folder + "/missing.cbm"},
         1,
         "Cannot import " + folder + "/missing.cbm"},
        {{"--import-bookmarks", folder + "/in.PBK"}, 1, "Cannot import"},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.status) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    Write("not.cbm", bmtest::Texts({"Tarnwick Bookmarks", "2"}));
    EXPECT_EQ(Run({"--import-bookmarks", folder + "/not.cbm"}), 1);
    EXPECT_NE(err.str().find("This is not a valid Tarnwick Bookmarks file!"), std::string::npos);
}

TEST_F(CliBookmarksTest, ADatabaseHeldByAnotherProgram) {
    ASSERT_EQ(Run({"--compact-database"}), 0);  // makes the database
    CDBFile holder;
    ASSERT_EQ(holder.Open(folder + "/data/Tarnwick.db", 0), DBOK);
    EXPECT_EQ(Run({"--export-bookmarks", folder + "/out.cbm"}), 1);
    EXPECT_NE(err.str().find("Cannot open database (DBERROR_CANNOTOPEN): Tarnwick.db is in use "
                             "by another Tarnwick (process " +
                             std::to_string(getpid()) + ")"),
              std::string::npos)
        << err.str();
    err.str("");
    EXPECT_EQ(Run({"--bookmark", "a/b"}), 1);
    EXPECT_NE(err.str().find("in use by another Tarnwick"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("no bookmark"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"Ping://h"}), 0) << err.str();  // a function runs without the database
}

}  // namespace
