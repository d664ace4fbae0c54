/*
 * Tests Variant conversions between strings, integers, doubles, booleans, currency and date-times,
 * and which exception class each failed conversion raises.
 */
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

using namespace nuv;

TEST(Variant, ConvertsBetweenKinds)
{
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    // Construction keeps the text a string, leading space and all.
    EXPECT_EQ(Variant(" 42").VarType(), varString);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // half to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(true).AsInteger(), 1);
    // Currency counts whole ten-thousandths: 12.5 × 10000 = 125000, and -0.25 gives -2500.
    EXPECT_EQ(Variant(12.5).AsCurrency(), 125000);
    EXPECT_EQ(Variant("-0.25").AsCurrency(), -2500);
    EXPECT_EQ(Variant::FromCurrency(125000).AsString(), "12.5");
    EXPECT_EQ(Variant::FromCurrency(-2500).AsString(), "-0.25");
    EXPECT_EQ(Variant::FromCurrency(125000).AsDouble(), 12.5);
    EXPECT_EQ(Variant(0.1).AsString(), "0.1");
    EXPECT_TRUE(Variant("TRUE").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    EXPECT_EQ(Variant(false).AsString(), "False");
}

TEST(Variant, DateTimesCountDaysFromTheEpoch)
{
    EXPECT_EQ(Variant::FromDateTime(0).AsString(), "1899-12-30");
    // The fraction is the time of day: 0.75 × 24 h = 18:00.
    EXPECT_EQ(Variant::FromDateTime(45000.75).AsString(), "2023-03-15 18:00:00");
    EXPECT_EQ(Variant("2023-03-15 18:00:00").AsDateTime(), 45000.75);
    // For -1.25 the day is one before the epoch, and the .25 still counts forward from that day's
    // midnight, giving 06:00.
    EXPECT_EQ(Variant::FromDateTime(-1.25).AsString(), "1899-12-29 06:00:00");
    EXPECT_EQ(StrToDateTime("1899-12-29 06:00:00"), -1.25);
    EXPECT_THROW(StrToDateTime("2023-02-30"), EConvertError);
}

TEST(Variant, FailedConversionsRaiseOrdinaryErrors)
{
    EXPECT_THROW(Variant("abc").AsInteger(), EConvertError);
    EXPECT_THROW(Variant("").AsDouble(), EConvertError);
    EXPECT_THROW(Variant("maybe").AsBoolean(), EConvertError);
    EXPECT_THROW(Variant().AsString(), EVariantError);
    EXPECT_THROW(Variant().AsInteger(), EVariantError);
    // 3e9 lies outside the int32 range, which raises EVariantError rather than the EConvertError
    // of text that does not parse.
    EXPECT_THROW(Variant(3e9).AsInteger(), EVariantError);
    EXPECT_THROW(Variant("1e300").AsCurrency(), EVariantError);
}
