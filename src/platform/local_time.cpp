#include "platform/local_time.h"

#include <locale.h>
#include <time.h>

namespace platform {
namespace {

constexpr std::size_t kMaxTextSize = 4096;

// The C locale object, made once; null when it could not be made.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

std::size_t FormatInto(char* buffer, std::size_t size, const char* format, const std::tm& parts) {
    const locale_t locale = CLocale();
    if (locale == static_cast<locale_t>(0)) {
        return std::strftime(buffer, size, format, &parts);
    }
    return strftime_l(buffer, size, format, &parts, locale);
}

}  // namespace

std::string FormatLocalTime(const char* format) {
    return FormatLocalTime(format, std::time(nullptr));
}

std::string FormatLocalTime(const char* format, std::time_t when) {
    std::tm parts{};
    if (format == nullptr || *format == '\0' || localtime_r(&when, &parts) == nullptr) {
        return std::string();
    }
    // strftime gives 0 both for a text that does not fit and for an empty result, so grow the
    // buffer a few times before giving up.
    for (std::size_t size = 128; size <= kMaxTextSize; size *= 2) {
        std::string text(size, '\0');
        const std::size_t length = FormatInto(text.data(), size, format, parts);
        if (length > 0) {
            text.resize(length);
            return text;
        }
    }
    return std::string();
}

}  // namespace platform
