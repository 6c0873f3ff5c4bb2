/*
 * Checks that percent-encoding works byte by byte, leaving letters, digits and -_.~ alone and
 * writing the rest as %XX in upper-case hex.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/PercentEncode.h"

TEST(PercentEncode, KeepsOnlyTheUnreservedCharacters) {
    struct Case {
        std::string text, encoded;
    };
    // The last text carries its length, since its NUL would otherwise end it.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"1+1", "1%2B1"},
        {"a&b=c", "a%26b%3Dc"},
        {"UI/Main", "UI%2FMain"},
        {"?#%", "%3F%23%25"},
        {"é中", "%C3%A9%E4%B8%AD"},  // UTF-8 bytes, each on its own
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::PercentEncode(c.text), c.encoded) << c.text;
}
