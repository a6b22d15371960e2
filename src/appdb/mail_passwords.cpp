/*
 * Moves mail passwords between record fields, the keyring and a cache. FieldValue serves writing
 * and Resolve serves reading; both cache a password only after the keyring took or returned it.
 */
#include "appdb/mail_passwords.h"

#include "appdb/tarnwick_db.h"

platform::CSecretKey CMailPasswords::Key(const CMailAccount& account) {
    // A changed host gives a different key, so Forget needs the account as it was before the
    // change.
    return {account.account, account.host, account.port, account.userName};
}

std::string CMailPasswords::FieldValue(const CMailAccount& account) {
    if (!HasKeyring() || account.password.empty()) return account.password;
    const platform::CSecretKey key = Key(account);
    // A refused password stays in the field rather than being lost.
    if (!m_store->Store(key, account.password)) return account.password;
    m_cache[key] = account.password;
    return kKeyringMarker;
}

bool CMailPasswords::Resolve(CMailAccount& account) {
    if (account.password != kKeyringMarker) {
        if (account.password.empty() || !HasKeyring()) return false;
        const platform::CSecretKey key = Key(account);
        if (!m_store->Store(key, account.password)) return false;
        m_cache[key] = account.password;
        return true;
    }
    const platform::CSecretKey key = Key(account);
    // The cache comes first, so a known password survives a keyring that stops answering.
    if (const auto kept = m_cache.find(key); kept != m_cache.end()) {
        account.password = kept->second;
        return false;
    }
    if (!HasKeyring() || m_store->Lookup(key, account.password) != platform::ISecretStore::kFound) {
        // Cleared so that the marker is never used as a password.
        account.password.clear();
        return false;
    }
    m_cache[key] = account.password;
    return false;
}

void CMailPasswords::Forget(const CMailAccount& account, const std::string& field) {
    if (field != kKeyringMarker) return;
    const platform::CSecretKey key = Key(account);
    m_cache.erase(key);
    if (HasKeyring()) m_store->Clear(key);
}

CMailPasswords::EPlace CMailPasswords::Place(const std::string& field) const {
    if (field != kKeyringMarker) return kInDatabase;
    return HasKeyring() ? kInKeyring : kKeyringUnavailable;
}
