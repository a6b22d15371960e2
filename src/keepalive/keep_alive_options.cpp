/*
 * Loads and stores the keep-alive options through one table that ties each entry name to a member,
 * so reading and writing cannot disagree about a name.
 */
#include "keepalive/keep_alive_options.h"

#include "foundation/settings_fields.h"

namespace {

constexpr char kSection[] = "Keep Alive";

using CField = CSettingField<CKeepAliveOptions>;
// A member left out here would be neither read nor stored, although operator== would still compare
// it.
const CField kFields[] = {
    {kSection, "Keep Alive", &CKeepAliveOptions::keepAlive},
    {kSection, "Keep Alive Timeout", &CKeepAliveOptions::timeout},
    {kSection, "Only When RAS Is Active", &CKeepAliveOptions::onlyWhenRasActive},
    {kSection, "Protocol", &CKeepAliveOptions::protocol},
    {kSection, "Ping Host", &CKeepAliveOptions::pingHost},
    {kSection, "Time Host", &CKeepAliveOptions::timeHost},
};

}  // namespace

void CKeepAliveOptions::Read(const CSettings& settings) {
    ReadFields<CKeepAliveOptions>(settings, kFields, *this);
}

void CKeepAliveOptions::Write(CSettings& settings) const {
    WriteFields<CKeepAliveOptions>(settings, kFields, *this);
}
