// Aids shared by the unit tests: a scoped environment variable, a scratch folder, its entries and
// whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// Sets (value given) or removes (nullptr) an environment variable for the life of the object and
// puts the old state back afterwards. With callTzset a change of TZ takes effect at once.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value, bool callTzset = false)
        : m_name(name), m_callTzset(callTzset) {
        if (const char* old = getenv(name)) m_old = old;
        Apply(value);
    }
    ~CScopedEnv() { Apply(m_old ? m_old->c_str() : nullptr); }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    void Apply(const char* value) {
        if (value == nullptr) {
            unsetenv(m_name.c_str());
        } else {
            setenv(m_name.c_str(), value, 1);
        }
        if (m_callTzset) tzset();
    }

    std::string m_name;
    std::optional<std::string> m_old;
    bool m_callTzset;
};

// A fresh folder under the system's temporary folder, removed with all it holds at the end.
// When it cannot be made the running test fails at once (so a fixture's test body is skipped)
// and Path() is empty.
class CTempFolder {
public:
    explicit CTempFolder(const std::string& prefix) {
        std::error_code error;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        std::string pattern = (temp / (prefix + "XXXXXX")).string();
        if (!error && mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
            return;
        }
        [&] { FAIL() << "cannot make a temporary folder " << pattern; }();
    }
    ~CTempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The folder without a trailing slash.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The bytes of a file as they stand; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the file hold exactly these bytes.
inline void WriteWholeFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
