/*
 * Checks CommonConsts::ShortVersionText against five VersionFields values, each paired with the
 * exact short text it must produce.
 */
#include "app/CommonConsts.h"

#include <gtest/gtest.h>

TEST(CommonConsts, ShortVersionText) {
    const struct {
        VersionFields version;
        const char* text;
    } cases[] = {
        {{2, 1, 0, 3, 0}, "2.1"},   {{2, 1, 3, 2, 4}, "2.1.3b4"}, {{1, 0, 0, 0, 12}, "1.0d12"},
        {{1, 0, 0, 1, 0}, "1.0a0"}, {{1, 2, 0, 7, 5}, "1.2.7.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonConsts::ShortVersionText(c.version), c.text);
    }
}
