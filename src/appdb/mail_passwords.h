// CMailPasswords: where the mail accounts' passwords are kept. With a keyring (the desktop's
// Secret Service) the password goes there, keyed by the account's profile, host, port and user
// name, and the record's "Password" field holds only a marker; without one the field holds the
// password itself (scrambled, as the record format has it). A record written before the keyring
// was there still holds its password: reading it moves the password into the keyring.
//
// The keyring's calls block until the service answers, so a password looked up once is kept
// here while the database is open: the mail checker's passes ask the keyring only for an
// account they have not seen. The database owns this object; the store is the caller's.
#pragma once

#include <map>
#include <string>

#include "platform/secret_store.h"

struct CMailAccount;

class CMailPasswords {
public:
    // What the "Password" field of a record kept in the keyring holds: no password starts with
    // this control character, and a program that knows no keyring sends it and fails the login.
    static constexpr char kKeyringMarker[] = "\x01Secret Service";

    enum EPlace {
        kInDatabase,          // the field holds the password
        kInKeyring,           // the keyring holds it
        kKeyringUnavailable,  // the keyring holds it, yet no keyring answers now
    };

    // nullptr: no keyring; every password stays in its field.
    void SetStore(platform::ISecretStore* store) { m_store = store; }
    bool HasKeyring() const { return m_store && m_store->Available(); }

    // What the field of the account is to hold: the marker once the keyring took the password,
    // else the password.
    std::string FieldValue(const CMailAccount& account);
    // The account's password as read from its field (kept, or looked up in the keyring; "" when
    // the keyring has none or does not answer). True when the field still holds a password the
    // keyring has now taken: the record is to hold the marker from now on.
    bool Resolve(CMailAccount& account);
    // The keyring's entry of an account that goes, or whose key changes.
    void Forget(const CMailAccount& account, const std::string& field);
    EPlace Place(const std::string& field) const;
    // The database closes.
    void ForgetCache() { m_cache.clear(); }

private:
    static platform::CSecretKey Key(const CMailAccount& account);

    // Not owned: the desktop's secret store (a process-wide object) or a test's, which outlives
    // this.
    platform::ISecretStore* m_store = nullptr;
    std::map<platform::CSecretKey, std::string> m_cache;
};
