/*
 * Covers named fixed-point variables: lookup that ignores case, and saving in name order without
 * the zeros.
 */
#include "source/config/variables.h"

#include <gtest/gtest.h>

#include "tests/source/common/tokentext.h"

namespace {

// Builds a value from thousandths, so 2500 is written as 2.500.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

TEST(Variables, MissingVariableIsZeroAndNotSaved)
{
    CVariables variables;
    EXPECT_EQ(variables.GetVariable("fleet_size"), Raw(0));
    // Asking for a missing variable creates it.
    EXPECT_NE(variables.Find("fleet_size"), nullptr);
    EXPECT_EQ(WriteToText(variables), "");
}

TEST(Variables, ChangeOfAMissingVariableStartsFromZero)
{
    CVariables variables;
    // The lookup creates the entry first, so its spelling "TENSION" is the one saved.
    variables.SetVariable("tension", variables.GetVariable("TENSION") + Raw(2500));
    EXPECT_EQ(variables.GetVariable("tension"), Raw(2500));
    EXPECT_EQ(WriteToText(variables), "TENSION=2.500\n");
}

TEST(Variables, NonZeroVariablesAreWrittenInNameOrderAndReadBack)
{
    CVariables variables;
    variables.SetVariable("zeta", Raw(-250));
    variables.SetVariable("Alpha", Raw(1000));
    variables.SetVariable("beta", Raw(0));
    variables.SetVariable("alpha_2", Raw(7));
    const std::string text = WriteToText(variables);
    // The zero-valued "beta" is left out.
    EXPECT_EQ(text, "Alpha=1.000\nalpha_2=0.007\nzeta=-0.250\n");

    CVariables read;
    // A repeated key overwrites, so zeta ends at 1.5.
    ReadFromText(read, text + "zeta = 1.5\n");
    EXPECT_EQ(read.GetVariable("alpha"), Raw(1000));
    EXPECT_EQ(read.GetVariable("ALPHA_2"), Raw(7));
    EXPECT_EQ(read.GetVariable("zeta"), Raw(1500));
}

} // namespace
