/*
 * Checks how the values of the network switches are read: first the two parsers on tables of
 * accepted and refused texts, then whole command lines. Parsing is strict, so signs, blanks and
 * trailing characters refuse the text, and a refused or absent value leaves the default in force.
 */
#include "source/frontend/networkswitches.h"

#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/net/largefile.h"

namespace
{

TEST(NetworkSwitchesTest, PortsAreDecimalFrom1To65535)
{
    const struct
    {
        const char* text;
        // No value means that the text is refused. "0000080" is refused for its form, though its
        // number, 80, lies in the range.
        std::optional<int> port;
    } cases[] = {{"1", 1},           {"1638", 1638},        {"65535", 65535},  {"0", std::nullopt},
                 {"65536", std::nullopt}, {"-1", std::nullopt},   {"+80", std::nullopt}, {"80a", std::nullopt},
                 {" 80", std::nullopt},   {"", std::nullopt},     {"0x50", std::nullopt}, {"999999", std::nullopt},
                 {"0000080", std::nullopt}};
    for (const auto& row : cases)
        EXPECT_EQ(ParsePortNumber(row.text), row.port) << row.text;
}

// The slash in "1.2.3./" is the character just before the digit 0, which tests the lower edge of
// the digit check. "1.2.0003." fails although its third number is only 3.
TEST(NetworkSwitchesTest, AScanPrefixIsThreeOctetsEachFollowedByADot)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {{"192.168.1.", true}, {"127.0.0.", true},   {"0.0.0.", true},      {"255.255.255.", true},
                 {"256.1.1.", false},  {"1.2.3", false},     {"1.2.3.4.", false},   {"1.2.3.4", false},
                 {"a.b.c.", false},    {"1..3.", false},     {"1.2.3./", false},    {"", false},
                 {"1.2.0003.", false}, {"10.0.0.;x", false}, {"example.org.", false}};
    for (const auto& row : cases)
        EXPECT_EQ(IsIpv4Prefix(row.text), row.accepted) << row.text;
}

// A bad value is never used: the default stays.
TEST(NetworkSwitchesTest, BadSwitchValuesLeaveTheDefaults)
{
    EXPECT_EQ(GetGamePortSwitch("-port 4000"), 4000);
    EXPECT_EQ(GetGamePortSwitch("-port 70000"), kDefaultGamePort);
    EXPECT_EQ(GetGamePortSwitch("-port"), kDefaultGamePort);
    EXPECT_EQ(GetGamePortSwitch("-seed 7"), kDefaultGamePort);
    EXPECT_EQ(GetScanPrefixSwitch("-scan-prefix 10.0.0."), "10.0.0.");
    EXPECT_EQ(GetScanPrefixSwitch("-scan-prefix ../x"), "");

    // The file port is shared by the whole process, so it is put back at the end.
    const unsigned short before = GetLargeFilePort();
    ApplyFilePortSwitch("-file-port 0");
    EXPECT_EQ(GetLargeFilePort(), before);
    ApplyFilePortSwitch("-file-port 4321");
    EXPECT_EQ(GetLargeFilePort(), 4321);
    SetLargeFilePort(before);
}

} // namespace
