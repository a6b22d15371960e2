#include "mail/mail_checker.h"

#include <gtest/gtest.h>

#include "foundation/test_engine_scope.h"
#include "platform/event_loop.h"
#include "platform/settings_store.h"
#include "shell/settings.h"
#include "shell/tarnwick_dlg.h"
#include "shell/test_main_view.h"

namespace {

class CResultNotifier : public CQuietMailNotifier {
public:
    void AccountChecked(const CMailAccountResult& result) override { results.push_back(result); }
    std::vector<CMailAccountResult> results;
};

// A security the program does not know (a damaged file, or one of a later version) must not
// fall back to the clear: the account fails before anything is sent.
TEST(MailChecker, AnUnknownSecurityFailsTheAccountWithoutAConnection) {
    CEngineTestScope scope("tarnwick-mail-checker-");
    platform::CSettingsStore store(platform::ProgramFolder() + "Tarnwick.conf");
    CSettings settings(store);
    CQuietView view;
    platform::CEventLoop loop;
    CTarnwickDlg dlg(loop, view, settings);
    dlg.SetLogFiles(true);
    dlg.Database().OpenDatabase();
    CMailAccount odd{"Odd", "127.0.0.1", 110, "alice", "wonder"};
    odd.security = 7;
    ASSERT_TRUE(dlg.Database().AddMailAccount(odd));
    CResultNotifier notifier;
    CMailChecker checker(dlg, notifier, dlg.StatusLights(), dlg.DialUp());
    checker.Options().checkForNewMail = true;
    checker.CheckForMail();
    EXPECT_FALSE(checker.IsChecking());  // ended at once
    EXPECT_TRUE(checker.PassFailed());
    ASSERT_EQ(notifier.results.size(), 1u);
    EXPECT_TRUE(notifier.results[0].failed);
    const std::string log = scope.ReadFile("CheckForMail.log");
    EXPECT_NE(log.find("Checking Account: Odd\r\nUnknown security setting 7\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Resolving"), std::string::npos) << log;
}

}  // namespace
