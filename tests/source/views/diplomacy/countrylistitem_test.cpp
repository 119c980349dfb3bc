/*
 * Tests the daily balance text and the resource tooltips in the rows of the country list.
 * DescribeDailyBalance turns a balance into a localisation key and an amount, and the second test
 * uses it to compose the tooltip expected on a row's money icon.
 */
#include "source/views/diplomacy/countrylistitem.h"

#include <gtest/gtest.h>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/icon.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "tests/source/views/diplomacy/diplomacyviewscreen.h"

namespace
{

TEST(ResourceBalanceTextTest, ADeficitIsToldByItsSizeAndNothingLeftOverIsASurplus)
{
    struct Case
    {
        int raw;
        const char* key;
        const char* amount;
    };
    // The sign selects the key and the amount is printed without it: raw -12500 becomes
    // DIP_NO_SURPLUS with "12.50". Zero belongs to the surplus side.
    for (const Case& c : {Case{0, "DIP_SURPLUS", "0.00"}, Case{-12500, "DIP_NO_SURPLUS", "12.50"},
                          Case{3250, "DIP_SURPLUS", "3.25"}}) {
        const CBalanceText text = DescribeDailyBalance(CFixedPoint::FromRawSaturated(c.raw));
        EXPECT_STREQ(text.key, c.key) << c.raw;
        EXPECT_EQ(text.amount, CString(c.amount)) << c.raw;
    }
}

using CountryListItemTest = DiplomacyViewScreenTest;

TEST_F(CountryListItemTest, OnlyTheResourceIconsHaveABalanceTooltip)
{
    m_view->Show();
    const CCountrylistItem* row = nullptr;
    // Stops at the first row for Germany, as the condition also tests whether a row has been
    // found.
    for (const auto* node = m_view->GetCountryListbox()->GetRows().GetHead(); node && !row; node = node->next) {
        const auto* candidate = dynamic_cast<const CCountrylistItem*>(node->value);
        if (candidate->GetCountry().GetString() == CString("GER"))
            row = candidate;
    }
    ASSERT_NE(row, nullptr);
    const CCountry& germany = *row->GetCountry().GetCountry();
    // The net amount is recomputed from income and expense of the same good, so the test holds for
    // whatever figures the sample game has.
    const CFixedPoint money = germany.GetDailyIncome(2) - germany.GetDailyExpense(2);
    const CBalanceText balance = DescribeDailyBalance(money);
    const CString expected =
        GetLocalisedText(CSourceLocation(__FILE__, __LINE__), balance.key,
                         {{"NAME", row->GetCountry().GetName()}, {"RES", GetGoodsKey(2)}, {"VAL", balance.amount}});
    const CIcon* icon = row->GetWindow()->GetIcon("icon_money");
    EXPECT_EQ(m_view->GetTooltip(icon).text, expected);
    EXPECT_TRUE(m_view->GetTooltip(icon).second.IsEmpty());
    CTextLine line;
    // Filled beforehand to show that a widget without a balance gets its line emptied, not merely
    // left alone.
    line.text = "stale";
    EXPECT_TRUE(row->GetResourceTooltip(line, row->GetWindow()->GetButton("country_icon")).text.IsEmpty());
}

} // namespace
