/*
 * Checks the base parts that script effects share: how a value is read from a token, how it is
 * written into a line, and how a block runs and describes its children. Blocks are filled with
 * probe effects, which change nothing in the world and only record or print what reached them.
 * Amounts are held in thousandths throughout, for whole-number effects too.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "source/common/colourmark.h"
#include "source/script/effect.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// A leaf that counts its runs, records the scope country it ran in and
// describes itself with its item and the prefix it was given.
class CProbeEffect final : public CEffect
{
public:
    // The keyword is what a block compares when it decides whether neighbouring effects share a
    // line.
    CProbeEffect(int keyword, const char* item) : m_item(item) { SetKeywordId(keyword); }

    void Execute(CEventScope& scope, int) override
    {
        ++runs;
        // Taken from the scope that was passed in, so it shows whether a parent handed on its own
        // scope or another one.
        ranFor = scope.GetOwnCountry();
    }
    CString GetDescription(CEventScope&, const CString& prefix, int) override
    {
        return prefix + m_item + "\n";
    }
    // The bare item, without prefix or line break, because the block puts those around the merged
    // line itself.
    CString GetMergeText(CEventScope&) override { return m_item; }

    int runs = 0;
    CCountryTag ranFor;

private:
    CString m_item;
};

// Closes the colour of one item, writes the comma uncoloured and opens the neutral colour again
// for the next.
const std::string kSeparator = std::string(kColourEnd) + "," + kColourNeutral + " ";

class EffectTest : public CScriptWorldTest
{
protected:
    CEventScope m_scope{0};
};

TEST_F(EffectTest, ValueKindsReadTheirValue)
{
    struct Case
    {
        const char* text;
        int intValue;
        int fixedRaw;
    };
    // A whole-number effect drops the fraction towards zero: 12.9 gives 12000 and -0.25 gives 0,
    // not -1000. Words that are no number read as 0, and so does THIS.
    const Case cases[] = {
        {"12", 12000, 12000}, {"12.9", 12000, 12900}, {"1.5", 1000, 1500},
        {"-0.25", 0, -250},   {"abc", 0, 0},          {"this", 0, 0},
    };
    for (const Case& c : cases) {
        CIntEffect whole;
        whole.HandleValue(Word(c.text));
        CValueEffect fixed;
        fixed.HandleValue(Word(c.text));
        EXPECT_EQ(whole.GetValue(), c.intValue) << c.text;
        EXPECT_EQ(fixed.GetValue().GetRaw(), c.fixedRaw) << c.text;
    }
    CIntEffect fromValue;
    fromValue.HandleValue(Keyword(kKeywordFrom, "from"));
    EXPECT_TRUE(fromValue.IsFromValue());
    EXPECT_FALSE(fromValue.IsThisValue());
}

TEST_F(EffectTest, BoolEffectIsTrueOnlyForYes)
{
    CBoolEffect effect;
    effect.HandleValue(Keyword(kKeywordYes, "yes"));
    EXPECT_TRUE(effect.GetValue());
    // Reusing one effect shows that a new value replaces the old one: THIS clears the earlier yes,
    // and the no below clears the THIS mark.
    effect.HandleValue(Keyword(kKeywordThis, "this"));
    EXPECT_TRUE(effect.IsThisValue());
    EXPECT_FALSE(effect.GetValue());
    effect.HandleValue(Keyword(kKeywordNo, "no"));
    EXPECT_FALSE(effect.IsThisValue());
    EXPECT_FALSE(effect.GetValue());
}

TEST_F(EffectTest, ValuesBeyondThirtyTwoBitsAreLoggedAndClamped)
{
    // Has to exist before the values are read, since the errors are logged while reading.
    CLogRecorder log;
    CIntEffect whole;
    whole.HandleValue(Word("3000000"));
    CValueEffect fixed;
    fixed.HandleValue(Word("-3000000.5"));
    // 3000000 in thousandths is 3000000000, above the 32-bit limit of 2147483647. The result stops
    // at the last full thousand below it, and the negative side mirrors that.
    EXPECT_EQ(whole.GetValue(), 2147483000);
    EXPECT_EQ(fixed.GetValue().GetRaw(), -2147483000);
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 2u);
}

TEST_F(EffectTest, ValueDescriptionsColourAndSignTheValue)
{
    CreateEnglishTexts("T;$VALUE$|$DIRECTION$|$PERC$;x\nI;$VALUE$|$DIRECTION$;x\nGAIN;gain;x\nLOSE;lose;x\n");
    struct Case
    {
        const char* text;
        std::string expected;
    };
    const std::string w = kColourEnd;
    // The percentage is the distance from 1: -2.5 gives (-2.5 - 1) * 100 = -350. The colour
    // follows the sign of the value and not of the percentage, so 0.9 is good although it shows
    // -10. The minus sign is dropped from the value because the word for losing already says it.
    const Case cases[] = {
        {"-2.5", kColourBad + std::string("2.50") + w + "|lose|" + kColourBad + "-350.0%" + w},
        {"1.1", kColourGood + std::string("1.10") + w + "|gain|" + kColourGood + "+10.0%" + w},
        {"0.9", kColourGood + std::string("0.90") + w + "|gain|" + kColourGood + "-10.0%" + w},
        {"0", kColourNeutral + std::string("0.00") + w + "|gain|" + kColourNeutral + "-100.0%" + w},
    };
    for (const Case& c : cases) {
        CValueEffect effect;
        effect.HandleValue(Word(c.text));
        EXPECT_EQ(effect.GetValueDescription(m_scope, "T").GetCharPtr(), c.expected) << c.text;
    }
    CIntEffect whole;
    whole.HandleValue(Word("-7"));
    // A whole number is shown without decimals.
    EXPECT_EQ(whole.GetValueDescription(m_scope, "I").GetCharPtr(), kColourBad + std::string("7") + w + "|lose");
}

TEST_F(EffectTest, BlockRunsEveryChildInOrder)
{
    CEffect block;
    auto* first = new CProbeEffect(1, "a");
    auto* second = new CProbeEffect(2, "b");
    block.AddTail(first);
    block.AddTail(second);
    CEventScope scope = CountryScope(kGer);
    block.Execute(scope, 0);
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(second->ranFor, Tag(kGer));
    // A block without children gives no text at all, not even a line break.
    CEffect empty;
    EXPECT_TRUE(empty.GetListDescription(m_scope, 0, CString(), 0).IsEmpty());
}

TEST_F(EffectTest, LikeEffectsMergeIntoOneLine)
{
    struct Case
    {
        std::vector<std::pair<int, const char*>> children;
        std::string expected;
    };
    // Only neighbours with the same keyword are joined, so an effect of another kind in between
    // keeps the two apart. An empty item ends the joining: the separator is still written, and the
    // next item starts a new line.
    const Case cases[] = {
        {{{1, "a"}, {1, "b"}}, "a" + kSeparator + "b\n"},
        {{{1, "a"}, {2, "x"}, {1, "b"}}, "a\nx\nb\n"},
        {{{1, "a"}, {1, ""}, {1, "c"}}, "a" + kSeparator + "\nc\n"},
    };
    for (const Case& c : cases) {
        CEffect block;
        for (const auto& [keyword, item] : c.children)
            block.AddTail(new CProbeEffect(keyword, item));
        EXPECT_EQ(block.GetListDescription(m_scope, 0, CString(), 0).GetCharPtr(), c.expected);
    }
}

TEST_F(EffectTest, NestedLinesCarryTheIndentTwice)
{
    CEffect block;
    block.AddTail(new CProbeEffect(1, "a"));
    // One level is three spaces. The block adds it to the prefix and again to the child's line,
    // which makes six.
    EXPECT_EQ(block.GetListDescription(m_scope, 1, CString(), 0).GetCharPtr(), std::string(6, ' ') + "a\n");
}

TEST_F(EffectTest, TargetFollowsThisAndFrom)
{
    // The origin has no country, only a province held by France, so THIS has to be found through
    // the province. FROM is set to Germany to tell the two apart.
    CEventScope origin(0);
    origin.SetProvince(kRiverbend);
    origin.SetFromCountry(Tag(kGer));
    CEventScope scope(origin);
    scope.SetOrigin(origin);
    struct Case
    {
        CToken value;
        CCountryTag expected;
    };
    const Case cases[] = {
        {Keyword(kKeywordThis, "this"), Tag(kFra)},
        {Keyword(kKeywordFrom, "from"), Tag(kGer)},
        {Word(Tag(kFra).GetName().GetCharPtr()), Tag(kFra)},
    };
    for (const Case& c : cases) {
        CCountryTargetEffect effect;
        effect.HandleValue(c.value);
        EXPECT_EQ(effect.GetTarget(scope), c.expected) << c.value.text;
    }
}

} // namespace
