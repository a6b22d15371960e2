#include "foundation/message_box.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxText, ALineEndInsideASentenceIsABlank) {
    struct CCase {
        const char* text;
        const char* shown;
    };
    const CCase cases[] = {
        {"Since your computer does not have the\r\nrequired Socket version installed, some",
         "Since your computer does not have the required Socket version installed, some"},
        {"will be disabled!\r\nRefer to the help file.", "will be disabled!\nRefer to the help file."},
        {"Windows Socket Error:\r\nThe function", "Windows Socket Error:\nThe function"},
        {"one\ntwo\rthree\r\n", "one two three\n"},
        {"", ""},
    };
    for (const CCase& c : cases) EXPECT_EQ(WrappedMessageText(c.text), c.shown) << c.text;
}

}  // namespace
