#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace nuv;

TEST(SysUtils, StrToIntTakesDecimalsWithOneOptionalSign)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"0", 0}, {"42", 42}, {"+7", 7}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}};
    for (const Case& k : cases) {
        int32_t value = -1;
        EXPECT_TRUE(TryStrToInt(k.text, value)) << k.text;
        EXPECT_EQ(value, k.value) << k.text;
        EXPECT_EQ(StrToInt(k.text), k.value) << k.text;
    }
}

// A stored best of "12abc" must not count as 12: a refused text leaves the
// output as it was, whatever part of it would have parsed.
TEST(SysUtils, FailedConversionLeavesTheOutputUntouched)
{
    for (const char* text : {"12abc", "7 ", " 7", "", "+", "-", "+-5", "2147483648", "99999999999", "0x10", "1.5"}) {
        int32_t value = 314;
        EXPECT_FALSE(TryStrToInt(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, 314) << '"' << text << '"';
        EXPECT_THROW(StrToInt(text), EConvertError) << '"' << text << '"';
    }
}
