/*
 * Keeps a sorted copy of the account names and two copies of one account: the fields as typed and
 * the fields as last loaded. Comparing the two decides what the buttons say and whether they work.
 * Apply() and Delete() write to the database, then load an account again so that both copies
 * agree, and signal the change last.
 */
#include "mail/mail_accounts_model.h"

#include <algorithm>

#include "foundation/text_compare.h"

CMailAccountsModel::CMailAccountsModel(CTarnwickDB& database) : m_database(database) {
    ReadAccounts();
}

void CMailAccountsModel::ReadAccounts() {
    m_database.ListMailAccounts(m_accounts);
    // Delete() picks its successor by position, so the order has to be the same after every read.
    // It goes by character value: "Zoo" comes before "club".
    std::sort(m_accounts.begin(), m_accounts.end());
}

void CMailAccountsModel::Select(std::string account) {
    Load(std::move(account));
    m_changed.Emit();
}

void CMailAccountsModel::Load(std::string account) {
    // Cleared before the name is looked up, so an unknown or empty name leaves blank fields and
    // nothing loaded to compare with.
    m_fields = CMailAccount();
    m_hasLoaded = false;
    if (std::find(m_accounts.begin(), m_accounts.end(), account) == m_accounts.end()) return;
    m_fields.account = std::move(account);
    m_database.GetMailAccount(m_fields.account, m_fields);
    m_loaded = m_fields;
    m_hasLoaded = true;
}

std::string CMailAccountsModel::PasswordPlaceText() const {
    const CMailPasswords::EPlace place =
        m_hasLoaded ? m_database.MailPasswordPlace(m_loaded.account) : CMailPasswords::kInDatabase;
    if (place == CMailPasswords::kKeyringUnavailable) {
        return "The password is kept in the desktop's keyring, which does not answer now.";
    }
    if (place == CMailPasswords::kInKeyring || m_database.Passwords().HasKeyring()) {
        return "The password is kept in the desktop's keyring.";
    }
    return "No keyring answers: the password is kept scrambled in Tarnwick.db.";
}

bool CMailAccountsModel::Complete() const {
    return !m_fields.account.empty() && !m_fields.host.empty() && !m_fields.userName.empty() &&
           !m_fields.password.empty();
}

bool CMailAccountsModel::Unchanged() const {
    // The name is compared exactly here: "HOME" typed over a loaded "Home" counts as a change and
    // enables the button.
    return m_hasLoaded && m_fields.account == m_loaded.account && m_fields.host == m_loaded.host &&
           m_fields.port == m_loaded.port && m_fields.userName == m_loaded.userName &&
           m_fields.password == m_loaded.password && m_fields.security == m_loaded.security;
}

int CMailAccountsModel::IndexOfProfile() const {
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        if (SameTextIgnoringCase(m_accounts[i], m_fields.account)) return static_cast<int>(i);
    }
    return -1;
}

std::string CMailAccountsModel::FirstButtonText() const {
    return Complete() && IndexOfProfile() >= 0 ? "Upd&ate" : "&Add";
}

bool CMailAccountsModel::FirstButtonEnabled() const {
    return Complete() && !Unchanged();
}

bool CMailAccountsModel::DeleteButtonEnabled() const {
    return Complete();
}

bool CMailAccountsModel::Apply() {
    if (!FirstButtonEnabled()) return false;
    const int index = IndexOfProfile();
    // Refused or failed: nothing was stored and the fields stay as typed.
    if (index < 0) {
        if (!m_database.AddMailAccount(m_fields)) return false;
        ReadAccounts();
        // Load() clears m_fields first; the name survives because it is passed by value.
        Load(m_fields.account);
    } else {
        // The record is found by its exact name: a profile differing only in case changes nothing.
        if (!m_database.UpdateMailAccount(m_fields)) return false;
        // Loads by the spelling in the list, so a typed "HOME" turns back into "Home" with its
        // stored values.
        Load(m_accounts[static_cast<std::size_t>(index)]);
    }
    m_changed.Emit();
    return m_database.IsDatabaseOpen();
}

bool CMailAccountsModel::Delete() {
    if (!DeleteButtonEnabled()) return false;
    // The database closes itself when asked to delete an account it does not have: a profile
    // typed but never added (or differing in letter case) deletes nothing.
    const auto stored = std::find(m_accounts.begin(), m_accounts.end(), m_fields.account);
    if (stored == m_accounts.end()) return false;
    const int index = static_cast<int>(stored - m_accounts.begin());
    m_database.DeleteMailAccount(m_fields.account);
    ReadAccounts();
    // The entry now at the same place, or the one before when the last went.
    const int next = std::min(index, static_cast<int>(m_accounts.size()) - 1);
    Load(next >= 0 ? m_accounts[static_cast<std::size_t>(next)] : std::string());
    m_changed.Emit();
    return m_database.IsDatabaseOpen();
}

void CMailAccountsModel::StepPort(int step) {
    // Clamped before it is narrowed to 32 bits. A typed port outside the range lands on the nearer
    // end: 70000 with step -1 becomes 65535.
    const long port = static_cast<long>(m_fields.port) + step;
    m_fields.port = static_cast<std::int32_t>(std::clamp(port, 1L, 65535L));
    m_changed.Emit();
}
