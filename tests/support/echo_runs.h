// What the Ping and TraceRoute net tests share: the heading of the rows tarnwick-cli prints,
// the two users every case runs as, a message box's text as it is printed, and the check of
// printed lines against patterns.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/text_files.h"

namespace testsupport {

inline constexpr char kEchoHeading[] = "#\tAddress\tHost Name\tMsg Type\tTTL\tTime";

// root takes the raw socket, nobody the datagram socket of the namespace's ping group.
struct CEchoUser {
    const char* name;
    bool asNobody;
};
inline constexpr CEchoUser kEchoUsers[] = {{"root", false}, {"nobody", true}};

// A message box's text as tarnwick-cli prints it on standard error.
inline std::string Printed(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text + "\n";
}

// Each line matches its pattern, and there are as many lines as patterns.
inline void ExpectLines(const std::vector<std::string>& lines,
                        const std::vector<std::string>& patterns) {
    ASSERT_EQ(lines.size(), patterns.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i])))
            << "line " << i << ": " << lines[i] << "\nnot: " << patterns[i];
    }
}

// The same for the lines of a printed text.
inline void ExpectLines(const std::string& text, const std::vector<std::string>& patterns) {
    ExpectLines(Lines(text), patterns);
}

}  // namespace testsupport
