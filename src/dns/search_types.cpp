#include "dns/search_types.h"

int FindSearchType(std::string_view part) {
    for (std::size_t i = 0; i < kSearchTypes.size(); ++i) {
        if (kSearchTypes[i].text.find(part) != std::string_view::npos) return static_cast<int>(i);
    }
    return -1;
}

std::uint16_t SearchTypeCode(std::string_view text) {
    for (const CSearchType& type : kSearchTypes) {
        if (type.text == text) return type.code;
    }
    return 0;
}

std::string_view TypeMnemonic(std::uint16_t code) {
    for (const CSearchType& type : kSearchTypes) {
        if (type.code != 0 && type.code == code) return Mnemonic(type.text);
    }
    return {};
}

std::string_view Mnemonic(std::string_view text) {
    return text.substr(0, text.find(' '));
}

bool IsZoneTransfer(std::string_view text) {
    return text.starts_with("AXFR");
}
