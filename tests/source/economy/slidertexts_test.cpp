/*
 * Checks the names, needs, colours and detail texts of the distribution sliders in a world whose
 * one country is GER. The fixture loads texts that print little but their variables; a test then
 * sets modifiers, industry, leadership or the research queue on the country and compares the
 * slider's answer with the filled-in text. Shares are passed in as fractions, and a slider reads
 * the rest from the country's state, so that state has to be set before it is asked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/technology.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/economy/distributionworld.h"

namespace
{

// Raw units are thousandths, so Raw(150) is 0.150.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Texts that show their variables, so that the values can be read back.
constexpr const char* kTexts =
    "DISTRIBUTE_CONSUMER_GOODS;Goods;x\nDISTRIBUTE_NCO;Officers;x\nDISTRIBUTE_ESPIONAGE;Spies;x\n"
    "SLIDER_NEED;Need:;x\n"
    "DCG_TOTAL_NEED;[need $PERC$];x\nDCG_TROOPS_GOODS;[troops $IC$ $TROOPS$];x\nDCG_DISSENT;[dissent $VAL$];x\n"
    "DCG_MONEY;[money $VAL$ $IC$];x\nDCG_MONEY_MOD;[money mod];x\n"
    "DCG_PRODUCTION;$VAL$|$USE$|$NEED$;x\nDCG_RESEARCH;$SPEED$|$COUNT$|$PERCENT$;x\n"
    "DCG_OFFICERS;$VAL$;x\nDCG_DIPLOMACY;$VAL$|$UPKEEP$;x\nDCG_ESPIONAGE;$VAL$;x\n"
    "DCG_UPGRADE;[$UNITS$ $IC$];x\nDCG_UPGRADE_OK;ok;x\nDCG_UPGRADE_BAD;bad $VAL$;x\n";

class SliderTextsTest : public CDistributionWorldTest
{
protected:
    void SetUp() override
    {
        CDistributionWorldTest::SetUp();
        CreateEnglishTexts(kTexts);
        SetUpWorld("GER = { color = { 1 2 3 } }\n");
    }

    // The research queue holds plain pointers into m_technologies, so it is emptied before the
    // technologies are destroyed. The base class takes its world down last.
    void TearDown() override
    {
        Germany().GetResearchQueue().RemoveAll();
        m_technologies.clear();
        SetTextDatabase(nullptr);
        CDistributionWorldTest::TearDown();
    }

    // The fixture keeps ownership and the queue gets the bare pointer. Growth of the vector moves
    // only the unique_ptrs, so pointers queued earlier stay valid.
    void QueueTechnologies(int count)
    {
        for (int index = 0; index < count; ++index) {
            m_technologies.push_back(std::make_unique<CTechnology>(CString::FromInt(index), index));
            Germany().GetResearchQueue().AddTail(m_technologies.back().get());
        }
    }

    // The modifier alone is not enough: the country's total is recomputed after it, so that the
    // sliders see the new leadership.
    static void SetLeadership(int leadership)
    {
        SetModifier(kModifierGlobalLeadership, CFixedPoint(leadership));
        Germany().UpdateTotalLeadership();
    }

    static std::string Detail(const CDistributionSetting& slider, float share)
    {
        return slider.GetDetailText(share).text.GetString();
    }

    std::vector<std::unique_ptr<CTechnology>> m_technologies;
};

// A need of 0.150 is shown times a hundred, as 15.00. A share of exactly 0.15 already meets it and
// gives the W code, while 0.14 falls short and gives R.
TEST_F(SliderTextsTest, NamesNeedsAndColours)
{
    SetModifier(kModifierPeaceConsumerGoodsDemand, Raw(150));
    EXPECT_EQ(Production(0).GetName(), "Goods");
    EXPECT_EQ(Production(0).GetNeedText(), "Need:15.00");
    EXPECT_EQ(Production(0).GetNeedColor(0.15f), "\xA7W");
    EXPECT_EQ(Production(0).GetNeedColor(0.14f), "\xA7R");
    // Officers and spies have no need to meet.
    for (int index : {0, 2}) {
        EXPECT_EQ(Leadership(index).GetNeedText(), "");
        EXPECT_EQ(Leadership(index).GetNeedColor(0.5f), "");
    }
    // With nothing queued, research still prints a need, of 0.00, but has no colour for it.
    EXPECT_EQ(Leadership(3).GetNeedText(), "Need:0.00");
    EXPECT_EQ(Leadership(3).GetNeedColor(0.5f), "");
}

TEST_F(SliderTextsTest, ANeedOfNothingShowsTheAllocationTimesAHundred)
{
    Germany().SetIndustry(10, 10);
    // 10 industry at a share of 1.0 is 10, shown as 1000.00 because the need is zero.
    EXPECT_EQ(Detail(Production(1), 1.0f), "1000.00|0.00|0.00");
    EXPECT_EQ(Production(1).GetNeedColor(0.0f), "\xA7W");
    EXPECT_EQ(Detail(Production(4), 0.5f), "[0 0.00]ok");
}

// Half of 4 leadership gives 2.00. With an empty queue the speed reads 100 percent; with four
// technologies queued, 2.00 / 4 gives 50 percent and the colour code turns from G to R.
TEST_F(SliderTextsTest, ResearchShowsTheSpeedPerQueuedTechnology)
{
    SetLeadership(4);
    EXPECT_EQ(Detail(Leadership(3), 0.5f), "2.00|0|\xA7G" "100.00%\xA7W");
    QueueTechnologies(4);
    EXPECT_EQ(Detail(Leadership(3), 0.5f), "2.00|4|\xA7R" "50.00%\xA7W");
    EXPECT_EQ(Leadership(3).GetNeedText(), "Need:4.00");
}

TEST_F(SliderTextsTest, LeadershipSlidersShowWhatTheShareWouldGive)
{
    SetLeadership(4);
    // 2 leadership: 20 officers, 1 influence, 0.1 spy points.
    EXPECT_EQ(Detail(Leadership(0), 0.5f), "20.00");
    EXPECT_EQ(Detail(Leadership(1), 0.5f), "1.00|0.00");
    EXPECT_EQ(Leadership(1).GetNeedColor(0.0f), "\xA7W");
    EXPECT_EQ(Detail(Leadership(2), 0.5f), "0.10");
}

// At exactly the need share dissent does not move; above it, it falls and
// the rest becomes money.
TEST_F(SliderTextsTest, ConsumerGoodsExplainDissentAndMoney)
{
    using ::testing::HasSubstr;
    using ::testing::Not;
    using ::testing::StartsWith;
    SetModifier(kModifierPeaceConsumerGoodsDemand, Raw(150));
    const std::string atNeed = Detail(Production(0), 0.15f);
    EXPECT_THAT(atNeed, StartsWith("\n[need 15.00]\n[troops 0.00 0]\n"));
    EXPECT_THAT(atNeed, Not(HasSubstr("[dissent")));
    EXPECT_THAT(atNeed, HasSubstr("[money \xA7R" "0.00\xA7W 15.00]\n"));
    // 0.05 above the need of 0.15 shows as 5.00 of money out of 20.00 allotted, and dissent falls
    // by 0.10.
    const std::string above = Detail(Production(0), 0.2f);
    EXPECT_THAT(above, HasSubstr("\n[dissent \xA7G-0.10\xA7W] [money \xA7G+5.00\xA7W 20.00]\n"));
    EXPECT_THAT(above, Not(HasSubstr("[money mod]")));
}

} // namespace
