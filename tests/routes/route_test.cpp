/*
 * Tests the route text that parseRoute reads and formatRoute writes: one run per line, given as
 * key letters joined by '+' (or '-' for no keys) and an update count, with ';' comments and blank
 * lines skipped.
 */
#include "route.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RouteTextTest, ParsesRunsAndSkipsComments) {
    // Covers a comment, a blank line, a CRLF ending and a '-' run; J maps to KeyDigLeft and K to
    // KeyDigRight.
    Route route = parseRoute("; a comment\n\nL 32\nR+J 1\r\n- 16\nU+D+K 2\n");
    ASSERT_TRUE(route.ok) << route.error;
    ASSERT_EQ(route.runs.size(), 4u);
    EXPECT_EQ(route.runs[0].keys, KeyLeft);
    EXPECT_EQ(route.runs[0].updates, 32);
    EXPECT_EQ(route.runs[1].keys, KeyRight | KeyDigLeft);
    EXPECT_EQ(route.runs[2].keys, 0);
    EXPECT_EQ(route.runs[2].updates, 16);
    EXPECT_EQ(route.runs[3].keys, KeyUp | KeyDown | KeyDigRight);
}

TEST(RouteTextTest, RefusesMalformedLinesNamingThem) {
    const char* const bad[] = {"L",     "L 0",  "L -3",  "X 4", "L+ 4", "+L 4",
                               "L+L 4", "LR 4", "L 4 5", "- x", "l 4",  "L 9999999"};
    for (const char* line : bad) {
        Route route = parseRoute(std::string("R 1\n") + line + "\n");
        EXPECT_FALSE(route.ok) << line;
        EXPECT_NE(route.error.find("line 2"), std::string::npos) << line << ": " << route.error;
    }
}

TEST(RouteTextTest, FormatMergesEqualRunsAndReadsBack) {
    std::vector<RouteRun> runs = {
        {KeyLeft, 17}, {KeyLeft, 17}, {KeyDigRight, 1}, {0, 5}, {KeyRight | KeyDigLeft, 1}};
    std::string text = formatRoute(runs, {"first", "second"});
    // The two equal L 17 runs merge into L 34 and each note becomes a ';' line; keysPerUpdate then
    // compares the keys of every single update rather than the runs.
    EXPECT_EQ(text, "; first\n; second\nL 34\nK 1\n- 5\nR+J 1\n");
    Route back = parseRoute(text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(keysPerUpdate(back.runs), keysPerUpdate(runs));
}

} // namespace
