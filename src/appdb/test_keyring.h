// Test aid: a keyring held in memory in place of the desktop's Secret Service.
#pragma once

#include <map>
#include <string>

#include "platform/secret_store.h"

namespace bmtest {

// A keyring that can stop answering; it counts the calls that reach it.
class CMemoryKeyring : public platform::ISecretStore {
public:
    bool Available() const override { return running; }
    bool Store(const platform::CSecretKey& key, const std::string& password) override {
        if (!running) return false;
        ++calls;
        secrets[key] = password;
        return true;
    }
    ELookup Lookup(const platform::CSecretKey& key, std::string& password) override {
        ++calls;
        if (!running) return kFailed;
        const auto found = secrets.find(key);
        if (found == secrets.end()) return kAbsent;
        password = found->second;
        return kFound;
    }
    void Clear(const platform::CSecretKey& key) override { secrets.erase(key); }

    bool running = true;
    int calls = 0;
    std::map<platform::CSecretKey, std::string> secrets;
};

}  // namespace bmtest
