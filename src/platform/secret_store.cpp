#include "platform/secret_store.h"

#include <dlfcn.h>
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr char kLibraryName[] = "libsecret-1.so.0";

struct CSecretLibrary {
    decltype(&::secret_password_store_sync) store = nullptr;
    decltype(&::secret_password_lookup_sync) lookup = nullptr;
    decltype(&::secret_password_clear_sync) clear = nullptr;
    decltype(&::secret_password_free) free = nullptr;
    decltype(&::g_error_free) errorFree = nullptr;
};

const CSecretLibrary* SecretLibrary() {
    static const CSecretLibrary* const library = []() -> const CSecretLibrary* {
        void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        static CSecretLibrary functions;
        functions.store = reinterpret_cast<decltype(functions.store)>(
            dlsym(handle, "secret_password_store_sync"));
        functions.lookup = reinterpret_cast<decltype(functions.lookup)>(
            dlsym(handle, "secret_password_lookup_sync"));
        functions.clear = reinterpret_cast<decltype(functions.clear)>(
            dlsym(handle, "secret_password_clear_sync"));
        functions.free =
            reinterpret_cast<decltype(functions.free)>(dlsym(handle, "secret_password_free"));
        functions.errorFree =
            reinterpret_cast<decltype(functions.errorFree)>(dlsym(handle, "g_error_free"));
        const bool complete = functions.store && functions.lookup && functions.clear &&
                              functions.free && functions.errorFree;
        return complete ? &functions : nullptr;
    }();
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
    library.errorFree(error);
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
    const gboolean stored = library.store(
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
    gchar* found = library.lookup(MailSchema(), nullptr, &error, "profile", key.profile.c_str(),
                                  "host", key.host.c_str(), "port", static_cast<int>(key.port),
                                  "user", key.userName.c_str(), nullptr);
    if (!Succeeded(library, error)) {
        if (found) library.free(found);
        return kFailed;
    }
    if (found == nullptr) return kAbsent;
    password = found;
    library.free(found);  // wipes the library's copy
    return kFound;
}

void CSecretServiceStore::Clear(const CSecretKey& key) {
    if (!Available()) return;
    const CSecretLibrary& library = *SecretLibrary();
    GError* error = nullptr;
    library.clear(MailSchema(), nullptr, &error, "profile", key.profile.c_str(), "host",
                  key.host.c_str(), "port", static_cast<int>(key.port), "user",
                  key.userName.c_str(), nullptr);
    Succeeded(library, error);
}

ISecretStore& SystemSecretStore() {
    static CSecretServiceStore store;
    return store;
}

}  // namespace platform
