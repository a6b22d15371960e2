/*
 * Checks FormatLocalTime mostly against fixed times, with TZ set by CScopedEnv so that those
 * results do not hang on the machine's zone. One test changes the process locale through
 * CScopedForeignLocale to show that names stay English; others cover zones, long results and
 * missing formats. The current time can only be checked by its layout.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>
#include <string>

#include "platform/test_support.h"

namespace {

// Switches the process locale to the first installed one of a few common non-English
// locales, and back afterwards.
class CScopedForeignLocale {
public:
    // The text setlocale returns may be overwritten by its next call, so m_previous keeps a copy
    // before the loop tries other locales.
    CScopedForeignLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "es_ES.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                m_active = true;
                return;
            }
        }
    }
    ~CScopedForeignLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    bool Active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

constexpr std::time_t kOctober30th1999 = 941292309;  // 14:05:09 UTC, a Saturday
constexpr char kHeaderFormat[] = "%A, %B %d, %Y %H:%M:%S";

TEST(LocalTimeTest, FormatsFixedTimesWithEnglishNames) {
    platform::CScopedEnv zone("TZ", "UTC", true);
    struct SCase {
        std::time_t when;
        const char* expected;
    };
    const SCase cases[] = {
        {kOctober30th1999, "Saturday, October 30, 1999 14:05:09"},
        {946782245, "Sunday, January 02, 2000 03:04:05"},
        {1709251199, "Thursday, February 29, 2024 23:59:59"},
        {0, "Thursday, January 01, 1970 00:00:00"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(platform::FormatLocalTime(kHeaderFormat, c.when), c.expected) << c.when;
    }
}

TEST(LocalTimeTest, UsesTheLocalTimeZone) {
    // A POSIX zone counts westward: EST5 is UTC minus 5 hours without summer time, so 14:05:09
    // becomes 09:05:09.
    platform::CScopedEnv zone("TZ", "EST5", true);
    EXPECT_EQ(platform::FormatLocalTime(kHeaderFormat, kOctober30th1999),
              "Saturday, October 30, 1999 09:05:09");
}

TEST(LocalTimeTest, NamesStayEnglishUnderAnotherProcessLocale) {
    platform::CScopedEnv zone("TZ", "UTC", true);
    CScopedForeignLocale locale;
    if (!locale.Active()) {
        GTEST_SKIP() << "no non-English locale is installed";
    }
    EXPECT_EQ(platform::FormatLocalTime(kHeaderFormat, kOctober30th1999),
              "Saturday, October 30, 1999 14:05:09");
    EXPECT_EQ(platform::FormatLocalTime("%a %b %p", kOctober30th1999), "Sat Oct PM");
}

TEST(LocalTimeTest, CurrentTimeHasTheTraceLayout) {
    const std::string text = platform::FormatLocalTime("%H:%M:%S ");
    // Seconds may begin with 6, as a leap second gives 60.
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9] "))) << text;
}

TEST(LocalTimeTest, LongResultsGrowTheBufferUpToALimit) {
    platform::CScopedEnv zone("TZ", "UTC", true);
    std::string format;
    std::string expected;
    // The result is 100 times 5 = 500 bytes: too long for buffers of 128 and 256, but it fits in
    // 512.
    for (int i = 0; i < 100; ++i) {
        format += "%Y ";
        expected += "1999 ";
    }
    EXPECT_EQ(platform::FormatLocalTime(format.c_str(), kOctober30th1999), expected);

    // 5000 bytes do not fit even the last buffer of 4096, so the text is empty.
    const std::string tooLong(5000, 'x');
    EXPECT_EQ(platform::FormatLocalTime(tooLong.c_str(), kOctober30th1999), "");
}

TEST(LocalTimeTest, EmptyOrMissingFormatGivesEmptyText) {
    EXPECT_EQ(platform::FormatLocalTime("", kOctober30th1999), "");
    EXPECT_EQ(platform::FormatLocalTime(nullptr, kOctober30th1999), "");
}

}  // namespace
