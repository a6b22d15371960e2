// Fuzz target for settings files: any bytes parse without harm, what the store writes back reads
// again as the same sections and values, and writing it again changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/settings_store.h"

using platform::CSettingsStore;

namespace {

bool SameValues(const CSettingsStore::CFile& a, const CSettingsStore::CFile& b) {
    if (a.sections.size() != b.sections.size()) return false;
    for (std::size_t i = 0; i < a.sections.size(); ++i) {
        const auto& x = a.sections[i];
        const auto& y = b.sections[i];
        if (x.name != y.name || x.usable != y.usable || x.lines.size() != y.lines.size()) {
            return false;
        }
        for (std::size_t j = 0; j < x.lines.size(); ++j) {
            const auto& v = x.lines[j].value;
            const auto& w = y.lines[j].value;
            if (v.has_value() != w.has_value()) return false;
            if (v && (v->name != w->name || v->data != w->data)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const CSettingsStore::CFile parsed = CSettingsStore::Parse(text);
    const std::string written = CSettingsStore::Format(parsed);
    const CSettingsStore::CFile again = CSettingsStore::Parse(written);
    if (!SameValues(parsed, again)) std::abort();
    if (CSettingsStore::Format(again) != written) std::abort();
    return 0;
}
