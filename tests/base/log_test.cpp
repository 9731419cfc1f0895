// Tests of the application log and the report file.
#include "base/log.h"

#include <gtest/gtest.h>

TEST(LogTest, LevelNames) { EXPECT_STREQ(Log::LevelName(4), "Error"); }
