// CMailAccountsModel: the Mail Accounts page without its widgets: the account
// names, the five fields of the current account and its security (plain, POP3S
// or STLS), the state they were loaded in, and the rules of its "&Add"/"Upd&ate"
// and "&Delete" buttons. Every change goes to the database at once. Each request that changes
// the list or the fields emits Changed() once; the fields the view passes in (SetFields) are
// not told back.
#pragma once

#include <string>
#include <vector>

#include "appdb/tarnwick_db.h"
#include "foundation/change_signal.h"

class CMailAccountsModel {
public:
    explicit CMailAccountsModel(CTarnwickDB& database);

    const std::vector<std::string>& Accounts() const { return m_accounts; }
    // Shows the account of that name (loaded state), or empty fields with port 110. The name is
    // taken by value: the caller may pass the profile field itself.
    void Select(std::string account);
    // The five fields and the security as the user chose them.
    void SetFields(const CMailAccount& fields) { m_fields = fields; }
    const CMailAccount& Fields() const { return m_fields; }

    // "Upd&ate" when an account of the profile's name exists (any letter case), else "&Add".
    std::string FirstButtonText() const;
    bool FirstButtonEnabled() const;
    bool DeleteButtonEnabled() const;

    // "&Add"/"Upd&ate" (false when the button is disabled or the database stored nothing); the
    // account is then selected.
    bool Apply();
    // "&Delete": the account of the profile's exact name and its dial-up connections; false
    // when the button is disabled or no account has that name.
    bool Delete();
    // Where the password of the account shown is (or will be) kept, for the line below the
    // fields.
    std::string PasswordPlaceText() const;
    // A step of the port's spin buttons (+1 or -1), kept within 1 to 65535. A port typed by hand
    // is not checked here: the checker uses its low 16 bits.
    void StepPort(int step);

    CChangeSignal& Changed() { return m_changed; }

private:
    void Load(std::string account);
    bool Complete() const;
    bool Unchanged() const;
    // Index of the account named like the profile (any letter case), -1 for none.
    int IndexOfProfile() const;
    void ReadAccounts();

    // Not owned: the main window's database, which outlives this model.
    CTarnwickDB& m_database;
    std::vector<std::string> m_accounts;
    CMailAccount m_fields;
    CMailAccount m_loaded;
    bool m_hasLoaded = false;
    CChangeSignal m_changed;
};
