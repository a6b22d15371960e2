// The desktop's keyring through the Secret Service (org.freedesktop.secrets: GNOME Keyring,
// KWallet, KeePassXC, ...) on the session bus, for the mail accounts' passwords. Each secret
// is keyed by the account's profile, host, port and user name.
//
// ISecretStore is what the application database uses; CSecretServiceStore speaks to the
// service through libsecret, loaded the first time a secret is asked for (most runs never need
// one, and the library brings GLib along). Its calls are synchronous D-Bus round trips, which
// may wait for the service (and, for a locked keyring, for the user to unlock it): they are made
// when an account is stored or first read, never in the mail checker's socket handlers.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct CSecretKey {
    std::string profile;
    std::string host;
    std::int32_t port = 0;
    std::string userName;
    bool operator==(const CSecretKey&) const = default;
    auto operator<=>(const CSecretKey&) const = default;
};

class ISecretStore {
public:
    enum ELookup { kFound, kAbsent, kFailed };
    virtual ~ISecretStore() = default;
    // Whether a service may be asked at all (a session bus is there and the library loads).
    virtual bool Available() const = 0;
    // True when the service keeps the password now.
    virtual bool Store(const CSecretKey& key, const std::string& password) = 0;
    virtual ELookup Lookup(const CSecretKey& key, std::string& password) = 0;
    virtual void Clear(const CSecretKey& key) = 0;
};

class CSecretServiceStore : public ISecretStore {
public:
    bool Available() const override;
    bool Store(const CSecretKey& key, const std::string& password) override;
    ELookup Lookup(const CSecretKey& key, std::string& password) override;
    void Clear(const CSecretKey& key) override;
};

// The store of the user's desktop session, shared by the window and the command line.
ISecretStore& SystemSecretStore();

}  // namespace platform
