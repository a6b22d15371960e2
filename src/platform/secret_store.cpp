#include "platform/secret_store.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/loaded_library.h"

namespace platform {

namespace {

constexpr char kLibraryName[] = "libsecret-1.so.0";

#define TARNWICK_SECRET_FUNCTIONS(X)                                                 \
    X(secret_password_store_sync) X(secret_password_lookup_sync) X(secret_password_clear_sync) \
    X(secret_password_free) X(g_error_free)

struct CSecretLibrary {
    TARNWICK_SECRET_FUNCTIONS(TARNWICK_LIBRARY_MEMBER)
};

const CSecretLibrary* SecretLibrary() {
    static const CSecretLibrary* const library = LoadLibraryFunctions<CSecretLibrary>(
        kLibraryName, [](void* handle, CSecretLibrary& functions) {
            return true TARNWICK_SECRET_FUNCTIONS(TARNWICK_LIBRARY_FIND);
        });
    return library;
}

// The attributes of a mail account's secret. Other programs see the schema's name, so it
// names this program.
const SecretSchema* MailSchema() {
    static const SecretSchema schema = {
        "org.quorvane.Tarnwick.MailAccount",
        SECRET_SCHEMA_NONE,
        {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"host", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"port", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A session bus to ask: its address is set, or the user's runtime folder holds its socket.
// Without one the library would try to start a bus of its own for an X display.
bool HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info{};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// True when there was no error; the error is freed.
bool Succeeded(const CSecretLibrary& library, GError* error) {
    if (error == nullptr) return true;
    library.g_error_free(error);
    return false;
}

}  // namespace

bool CSecretServiceStore::Available() const { return HasSessionBus() && SecretLibrary(); }

bool CSecretServiceStore::Store(const CSecretKey& key, const std::string& password) {
    if (!Available()) return false;
    const CSecretLibrary& library = *SecretLibrary();
    const std::string label = "Tarnwick mail account " + key.profile + " (" + key.userName + "@" +
                              key.host + ")";
    GError* error = nullptr;
    const gboolean stored = library.secret_password_store_sync(
        MailSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error,
        "profile", key.profile.c_str(), "host", key.host.c_str(), "port",
        static_cast<int>(key.port), "user", key.userName.c_str(), nullptr);
    return Succeeded(library, error) && stored;
}

ISecretStore::ELookup CSecretServiceStore::Lookup(const CSecretKey& key, std::string& password) {
    password.clear();
    if (!Available()) return kFailed;
    const CSecretLibrary& library = *SecretLibrary();
    GError* error = nullptr;
    gchar* found = library.secret_password_lookup_sync(MailSchema(), nullptr, &error, "profile", key.profile.c_str(),
                                  "host", key.host.c_str(), "port", static_cast<int>(key.port),
                                  "user", key.userName.c_str(), nullptr);
    if (!Succeeded(library, error)) {
        if (found) library.secret_password_free(found);
        return kFailed;
    }
    if (found == nullptr) return kAbsent;
    password = found;
    library.secret_password_free(found);  // wipes the library's copy
    return kFound;
}

void CSecretServiceStore::Clear(const CSecretKey& key) {
    if (!Available()) return;
    const CSecretLibrary& library = *SecretLibrary();
    GError* error = nullptr;
    library.secret_password_clear_sync(MailSchema(), nullptr, &error, "profile", key.profile.c_str(), "host",
                  key.host.c_str(), "port", static_cast<int>(key.port), "user",
                  key.userName.c_str(), nullptr);
    Succeeded(library, error);
}

ISecretStore& SystemSecretStore() {
    static CSecretServiceStore store;
    return store;
}

}  // namespace platform
