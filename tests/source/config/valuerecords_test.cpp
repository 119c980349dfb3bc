/*
 * Writes small key and value records to text and reads them back, checking key order, tolerance
 * for unknown keys, and the fallback for an unknown country tag.
 */
#include "source/config/valuerecords.h"

#include <gtest/gtest.h>

#include "tests/source/common/tokentext.h"

namespace {

// Writes a record, reads the text into a fresh one and writes that again.
template <class TRecord>
std::string RoundTrip(TRecord& record)
{
    // The record is compared through its text, so the record types need no equality operator.
    const std::string text = WriteToText(record);
    TRecord copy;
    ReadFromText(copy, text);
    EXPECT_EQ(WriteToText(copy), text);
    return text;
}

TEST(ValueRecords, WriteTheirKeysInOrderAndReadThemBack)
{
    CProvinceValue provinceValue(512, -7);
    EXPECT_EQ(RoundTrip(provinceValue), "id=512\nvalue=-7\n");
    CProvinceFloat provinceFloat(3, 0.5f);
    // The exact text of the float is left open; it just has to come out the same after a second
    // pass.
    RoundTrip(provinceFloat);
    CStringIntInt stringIntInt(4, "ports", 9);
    EXPECT_EQ(RoundTrip(stringIntInt), "key=\"ports\"\nid=4\nvalue=9\n");
}

TEST(ValueRecords, ReadKeysInAnyOrderAndPassOverOthers)
{
    CStringIntInt record;
    ReadFromText(record, "value = 2 extra = { a = 1 } key = \"airfields\" id = 8");
    EXPECT_EQ(record.GetId(), 8);
    EXPECT_EQ(record.GetKey(), "airfields");
    EXPECT_EQ(record.GetValue(), 2);
}

TEST(ValueRecords, ACountryValueOfAnUnknownTagHoldsTheNullTag)
{
    CCountryValue record;
    ReadFromText(record, "id = \"XYZ\" value = 5");
    EXPECT_EQ(record.GetTag(), CCountryTag());
    EXPECT_EQ(record.GetValue(), 5);
    // The unknown tag is not remembered: it is written back as the null tag, while the value
    // survives.
    EXPECT_EQ(WriteToText(record), "id=\"---\"\nvalue=5\n");
}

} // namespace
