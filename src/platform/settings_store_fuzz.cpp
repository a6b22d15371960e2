// Fuzz target for settings files: any bytes parse without harm, and what the
// store writes back reads again as the same sections and values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/settings_store.h"

using platform::CSettingsStore;

namespace {

bool SameValues(const CSettingsStore::CSections& a, const CSettingsStore::CSections& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].values.size() != b[i].values.size()) return false;
        for (std::size_t j = 0; j < a[i].values.size(); ++j) {
            if (a[i].values[j].name != b[i].values[j].name) return false;
            if (a[i].values[j].data != b[i].values[j].data) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CSettingsStore::CSections parsed = CSettingsStore::Parse(text);
    CSettingsStore::CSections again = CSettingsStore::Parse(CSettingsStore::Format(parsed));
    if (!SameValues(parsed, again)) std::abort();
    return 0;
}
