/*
 * Tests CModifier, a table of fixed-point values by modifier type that is filled from text, from
 * single entries or from other modifiers added as sources. Sources are summed into the values and
 * also remembered by pointer, which lets the breakdown list each contribution. Most tests run on a
 * fixture that provides the registered types; the last one registers them itself, because there
 * the order of registration and construction is the point. Expectations are in raw thousandths,
 * which makes rounding and overflow visible.
 */
#include "source/modifiers/modifier.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/log/logchanneltable.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/modifiers/registries.h"

namespace {

// Takes thousandths, so Raw(2500) is 2.5.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// The type must be registered by the time of the call, since its definition is looked up here.
CModifierEntry Entry(int type, int raw)
{
    return CModifierEntry(Raw(raw), GetModifierDefinition(type));
}

using Modifier = CRegistriesTest;

TEST_F(Modifier, ReadsTypeKeysInAnyCaseAndTheIcon)
{
    CModifier modifier;
    // The second fort_level replaces the first, giving 2.5 and not the sum 3.5.
    ReadFromText(modifier, "LoCaL_iC = 0.1 icon = 3 fort_level = 1 fort_level = 2.5");
    EXPECT_EQ(modifier.GetValue(kModifierLocalIc), Raw(100));
    EXPECT_EQ(modifier.GetValue(kModifierFortLevel), Raw(2500));
    EXPECT_EQ(modifier.GetIcon(), 3);
    // Types just outside the table on either side read as zero instead of failing.
    EXPECT_EQ(modifier.GetValue(-1).GetRaw(), 0);
    EXPECT_EQ(modifier.GetValue(kModifierTypeCount).GetRaw(), 0);
    for (int type = 0; type < GetModifierTypeCount(); ++type) {
        if (type != kModifierLocalIc && type != kModifierFortLevel) {
            EXPECT_EQ(modifier.GetValue(type).GetRaw(), 0) << type;
        }
    }
}

TEST_F(Modifier, ReportsAnUnknownKeyAndReadsOn)
{
    // The recorder has to exist before the read, whose error it catches.
    CLogRecorder log;
    CModifier modifier;
    // The unknown key's whole block must be skipped, or its 2 and closing brace would upset the
    // line after it. The returned path is needed for the expected message, which names file and
    // line.
    const std::string path = ReadFromText(modifier, "foo = { 2 }\nattrition = 1");
    EXPECT_EQ(modifier.GetValue(kModifierAttrition), Raw(1000));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{DataErrorLine("unknown modifier 'foo'", path, 1)});
}

TEST_F(Modifier, DescriptionHasOneLinePerNonZeroValueInTypeOrder)
{
    CModifier modifier;
    EXPECT_EQ(modifier.GetDescription(), CString());
    modifier.AddValue(Entry(kModifierLocalIc, 100));
    modifier.AddValue(Entry(kModifierInfrastructure, 2000));
    // Infrastructure was added last but has the lower type, so it comes first. The byte A7 with a
    // letter sets the colour: G for a gain, R for a harmful value, Y for zero, and W to go back.
    EXPECT_EQ(modifier.GetDescription(), CString("MODIFIER_INFRASTRUCTURE: \xA7G+2.00\xA7W\n"
                                                 "MODIFIER_LOCAL_IC: \xA7G+10.0%\xA7W"));
}

// A modifier that never held a value tells its zeros as one that did.
TEST_F(Modifier, ValueTextIsScaled)
{
    CModifier modifier;
    modifier.AddValue(Entry(kModifierLocalIc, 200));
    // 0.2 scaled by 0.5 is 0.1, shown as a percentage. The name before the colon is empty.
    EXPECT_EQ(modifier.GetValueText(kModifierLocalIc, Raw(500)), CString(": \xA7G+10.0%\xA7W"));
    EXPECT_EQ(modifier.GetValueText(kModifierGlobalIc, Raw(500)), CString(": \xA7Y0.0%\xA7W"));
    const CModifier unwritten;
    EXPECT_EQ(unwritten.GetValueText(kModifierGlobalIc, Raw(500)), CString(": \xA7Y0.0%\xA7W"));
    // Without a contribution the breakdown is empty, whereas the value text still tells the zero.
    EXPECT_EQ(unwritten.GetValueBreakdown(kModifierGlobalIc, Raw(500)), CString());
    EXPECT_EQ(unwritten.GetDescription(), CString());
}

TEST_F(Modifier, ScoreAveragesTheWeightsOfNonZeroValues)
{
    // Only the first count entries are added, as the rest of the array is default-made.
    struct Case
    {
        CModifierEntry entries[2];
        int count;
        float factor;
        int score;
    };
    // The empty modifier scores 0 even with a factor of 2, so the average must not divide by its
    // count of none. The last two cases differ in the factor alone, which is enough to turn the
    // score from negative to positive.
    const Case cases[] = {
        {{}, 0, 2.0f, 0},
        {{Entry(kModifierMaxWarExhaustion, 5000)}, 1, 2.0f, 2000},
        {{Entry(kModifierLocalManpowerModifier, -100)}, 1, 0.0f, -500},
        {{Entry(kModifierLocalRevoltRisk, -100), Entry(kModifierAttrition, 100)}, 2, 0.0f, -125},
        {{Entry(kModifierLocalRevoltRisk, -100), Entry(kModifierAttrition, 100)}, 2, 1.5f, 937},
    };
    for (const Case& c : cases) {
        CModifier modifier;
        for (int index = 0; index < c.count; ++index)
            modifier.AddValue(c.entries[index]);
        EXPECT_EQ(modifier.GetScore(c.factor).GetRaw(), c.score) << c.factor;
    }
}

TEST_F(Modifier, WeightDependsOnTheTypeGroup)
{
    struct Case
    {
        int type;
        int raw;
        int weight;
    };
    // The same raw number can weigh differently by type: infrastructure counts 20 times, 2000
    // giving 40000, local infrastructure minus 20 times, 100 giving -2000, and a fort level just
    // once.
    const Case cases[] = {
        {kModifierInfrastructure, 2000, 40000},
        {kModifierLocalInfrastructure, 100, -2000},
        {kModifierGlobalRevoltRisk, -3000, 500},
        {kModifierFortLevel, 3000, 3000},
        {kModifierMinimumRevoltRisk, 1000, 20000},
        {kModifierGlobalManpower, 1000, 20000},
    };
    for (const Case& c : cases) {
        CModifier modifier;
        modifier.AddValue(Entry(c.type, c.raw));
        EXPECT_EQ(modifier.GetWeight().GetRaw(), c.weight) << c.type;
    }
}

TEST_F(Modifier, ScaleTruncatesTowardZero)
{
    CModifier modifier;
    modifier.AddValue(Entry(kModifierAttrition, -5));
    modifier.AddValue(Entry(kModifierLocalIc, 333));
    // Half of -5 is -2.5 and becomes -2, where rounding down would give -3; half of 333 is 166.5
    // and becomes 166.
    modifier.Scale(Raw(500));
    EXPECT_EQ(modifier.GetValue(kModifierAttrition).GetRaw(), -2);
    EXPECT_EQ(modifier.GetValue(kModifierLocalIc).GetRaw(), 166);
}

TEST_F(Modifier, SourcesAddUpAndBreakDownLineByLine)
{
    CModifier core;
    core.AddValue(Entry(kModifierLocalIc, 250));
    CModifier coastal;
    coastal.AddValue(Entry(kModifierLocalIc, 50));
    coastal.AddValue(Entry(kModifierAttrition, 1000));
    CModifier empty;
    CModifier province;
    province.AddSource(&core);
    province.AddSource(&empty);
    province.AddSource(&coastal);
    CModifier country;
    // The country has a single source, yet its breakdown reaches through the province to the
    // modifiers below: 25% from core and 5% from coastal. The empty one adds no line, and neither
    // does core for attrition.
    country.AddSource(&province);

    EXPECT_EQ(country.GetValue(kModifierLocalIc), Raw(300));
    EXPECT_EQ(country.GetValue(kModifierAttrition), Raw(1000));
    EXPECT_EQ(country.GetValueBreakdown(kModifierLocalIc, Raw(1000)),
              CString(": \xA7G+25.0%\xA7W\n: \xA7G+5.0%\xA7W"));
    EXPECT_EQ(country.GetValueBreakdown(kModifierAttrition, Raw(1000)),
              CString(": \xA7R+1.00\xA7W"));
}

// A total that takes a kept sum's sources holds what adding each in turn
// gives: the same values, wrapping alike past the 32-bit range, the same
// sources and the same breakdown.
TEST_F(Modifier, SourcesSummedInAddUpAsEachInTurn)
{
    CModifier high;
    high.AddValue(Entry(kModifierLocalIc, 2147483000));
    CModifier higher;
    higher.AddValue(Entry(kModifierLocalIc, 1000));
    higher.AddValue(Entry(kModifierAttrition, -250));
    CModifier empty;
    CModifier sum;
    for (const CModifier* source : {&high, &empty, &higher})
        sum.AddSource(source);

    CModifier inTurn;
    // Both totals start with 3000 of attrition, to show that the sources are added to what is
    // there: 3000 - 250 = 2750.
    CModifier summed;
    for (CModifier* total : {&inTurn, &summed})
        total->AddValue(Entry(kModifierAttrition, 3000));
    for (const CModifier* source : {&high, &empty, &higher})
        inTurn.AddSource(source);
    summed.AddSourcesSummedIn(sum);

    // 2147483000 + 1000 passes the largest 32-bit number, 2147483647, and wraps: 2147484000 -
    // 4294967296 = -2147483296.
    EXPECT_EQ(summed.GetValue(kModifierLocalIc), Raw(-2147483296));
    for (int type = 0; type < GetModifierTypeCount(); ++type)
        EXPECT_EQ(summed.GetValue(type), inTurn.GetValue(type)) << type;
    // Compares the pointers in order, since the order of sources decides the order of breakdown
    // lines.
    EXPECT_EQ(std::vector<const CModifier*>(summed.GetSources().begin(), summed.GetSources().end()),
              std::vector<const CModifier*>(inTurn.GetSources().begin(), inTurn.GetSources().end()));
    for (int type : {kModifierLocalIc, kModifierAttrition})
        EXPECT_EQ(summed.GetValueBreakdown(type, Raw(1000)), inTurn.GetValueBreakdown(type, Raw(1000))) << type;
}

// Sums, scales and clears visit only the values written since the last
// clear; the types lie in both words of the written marks.
TEST_F(Modifier, AValueWrittenAnyWayIsSummedScaledAndCleared)
{
    CModifier inner;
    inner.AddValue(Entry(kModifierOfficerRecruitment, 1500));
    struct Case
    {
        const char* way;
        int type;
        std::function<void(CModifier&)> write;
    };
    // Each way ends at 1500 for its type, so one set of checks serves them all. A way that failed
    // to mark its value as written would have it missed by the sum.
    const Case cases[] = {
        {"read", kModifierGlobalResources, [](CModifier& m) { ReadFromText(m, "global_resources = 1.5"); }},
        {"added", kModifierAttrition, [](CModifier& m) { m.AddValue(Entry(kModifierAttrition, 1500)); }},
        {"copied", kModifierOfficerRecruitment, [&inner](CModifier& m) { m.CopyValues(inner); }},
        {"summed", kModifierOfficerRecruitment, [&inner](CModifier& m) { m.AddSource(&inner); }},
        {"scaled", kModifierFortLevel, [](CModifier& m) {
             // 750 times 2 gives the common 1500.
             m.AddValue(Entry(kModifierFortLevel, 750));
             m.Scale(Raw(2000));
         }},
    };
    for (const Case& c : cases) {
        CModifier written;
        c.write(written);
        CModifier total;
        total.AddSource(&written);
        // Adding the same source again counts it again: 2 * 1500 = 3000, which the scale by 0.5
        // brings back to 1500.
        total.AddSource(&written);
        EXPECT_EQ(total.GetValue(c.type).GetRaw(), 3000) << c.way;
        total.Scale(Raw(500));
        EXPECT_EQ(total.GetValue(c.type).GetRaw(), 1500) << c.way;
        total.Clear();
        written.Clear();
        EXPECT_EQ(total.GetValue(c.type).GetRaw(), 0) << c.way;
        EXPECT_EQ(written.GetValue(c.type).GetRaw(), 0) << c.way;
        // The cleared total is used again; exactly 1500 shows that nothing from before the clear
        // was left in it.
        total.AddSource(&inner);
        EXPECT_EQ(total.GetValue(kModifierOfficerRecruitment).GetRaw(), 1500) << c.way;
    }
}

TEST_F(Modifier, ClearKeepsTheIconAndTheSources)
{
    CModifier source;
    source.AddValue(Entry(kModifierAttrition, 1000));
    CModifier total;
    ReadFromText(total, "icon = 4");
    total.AddSource(&source);
    total.Clear();
    EXPECT_EQ(total.GetValue(kModifierAttrition).GetRaw(), 0);
    // Clear empties the list of sources along with the values. The icon stays, and the source
    // modifier keeps its own value.
    EXPECT_EQ(total.GetSources().GetSize(), 0);
    EXPECT_EQ(total.GetIcon(), 4);
    EXPECT_EQ(source.GetValue(kModifierAttrition), Raw(1000));
}

TEST_F(Modifier, NullEntriesAddNothing)
{
    CModifier modifier;
    // A default-made entry has no definition, so there is no type to add its value to.
    modifier.AddValue(CModifierEntry());
    for (int type = 0; type < GetModifierTypeCount(); ++type)
        EXPECT_EQ(modifier.GetValue(type).GetRaw(), 0);
}

// Uses no fixture, because the modifier has to be made while the types are still unregistered.
// AddMissingTypes then extends it to the types registered since, and only after that is a value
// added.
TEST(ModifierBeforeRegistration, CatchesUpWithTheTypes)
{
    CModifier early;
    RegisterModifierTypes();
    early.AddMissingTypes();
    EXPECT_EQ(early.GetValue(83).GetRaw(), 0);
    early.AddValue(CModifierEntry(Raw(10), GetModifierDefinition(83)));
    EXPECT_EQ(early.GetValue(83).GetRaw(), 10);
    // Undoes this test's own registration, so that the global types don't stay behind for other
    // tests.
    DestroyModifierTypes();
}

} // namespace
