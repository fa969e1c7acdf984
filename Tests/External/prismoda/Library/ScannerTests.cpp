#include <gtest/gtest.h>

#include <cstring>

#include "Tests/External/prismoda/Library/ParserTestSupport.h"

using namespace parser_test;

TEST(PrismodaScanner, DefaultSourceSmoke)
{
    EXPECT_EQ(std::strlen(kDefaultShaderSource), 150u);
    Parsed parsed = Parse(kDefaultShaderSource);
    EXPECT_TRUE(parsed.Ok()) << parsed.FirstMessage();
}
