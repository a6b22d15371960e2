// Field tables: a struct of settings values read from and written to the settings through one
// table of its values, so that the section, the name and the kind of each value are written
// once. A value's default is the member's value in a default-made struct. A switch is stored as
// the number 1 or 0, or, where the table says so, as the text "Yes" or "No" (CSettings).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "foundation/settings.h"

template <typename TValues>
struct CSettingField {
    const char* section;
    const char* name;
    std::variant<bool TValues::*, std::int32_t TValues::*, std::string TValues::*> member;
    bool yesNo = false;
};

template <typename TValues>
void ReadFields(const CSettings& settings, std::span<const CSettingField<TValues>> fields,
                TValues& values) {
    const TValues defaults{};
    for (const CSettingField<TValues>& field : fields) {
        std::visit(
            [&](auto member) {
                auto& value = values.*member;
                const auto& byDefault = defaults.*member;
                using TValue = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<TValue, bool>) {
                    value = field.yesNo ? settings.GetSwitch(field.section, field.name, byDefault)
                                        : settings.GetNumber(field.section, field.name,
                                                             byDefault ? 1 : 0) != 0;
                } else if constexpr (std::is_same_v<TValue, std::int32_t>) {
                    value = settings.GetNumber(field.section, field.name, byDefault);
                } else {
                    value = settings.GetText(field.section, field.name, byDefault);
                }
            },
            field.member);
    }
}

template <typename TValues>
void WriteFields(CSettings& settings, std::span<const CSettingField<TValues>> fields,
                 const TValues& values) {
    for (const CSettingField<TValues>& field : fields) {
        std::visit(
            [&](auto member) {
                const auto& value = values.*member;
                using TValue = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<TValue, bool>) {
                    if (field.yesNo) {
                        settings.SetSwitch(field.section, field.name, value);
                    } else {
                        settings.SetNumber(field.section, field.name, value ? 1 : 0);
                    }
                } else if constexpr (std::is_same_v<TValue, std::int32_t>) {
                    settings.SetNumber(field.section, field.name, value);
                } else {
                    settings.SetText(field.section, field.name, value);
                }
            },
            field.member);
    }
}
