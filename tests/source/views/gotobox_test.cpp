/*
 * Checks the box that centres the map on a province given by number or name. Typed text fills a
 * list of matching provinces; Go, or a click on a row, passes a province id to the owner, which
 * records it in centred, and then hides and empties the box. Cancel only hides it.
 */
#include "source/views/gotobox.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/map/province.h"
#include "tests/source/views/viewtest.h"

namespace
{

class GotoBoxTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_box = std::make_unique<CGotoBox>(Owner());
        ASSERT_NE(m_box->GetWindow(), nullptr);
        m_box->Show();
    }
    // The box was built on the owner that the base fixture provides, so it goes first.
    void TearDown() override
    {
        m_box.reset();
        CViewTest::TearDown();
    }

    void Type(const char* text) { Edit()->SetText(CString(text)); }
    CEditBox* Edit() const { return m_box->GetWindow()->GetEditBox("goto_edit"); }
    CGuiListbox* List() const { return m_box->GetWindow()->GetListbox("provinces"); }
    bool GoEnabled() const { return !m_box->GetWindow()->GetButton("goto")->IsDisabled(); }

    std::vector<int> Rows() const
    {
        std::vector<int> ids;
        // The result of the cast is used unchecked: the list may hold only CGotoProvinceItem rows.
        for (auto* node = List()->GetRows().GetHead(); node; node = node->next)
            ids.push_back(dynamic_cast<CGotoProvinceItem*>(node->value)->GetProvinceId());
        return ids;
    }

    std::unique_ptr<CGotoBox> m_box;
};

// One character lists nothing, and case does not matter. Matches alone do not enable Go: six rows
// for "be" leave it disabled, while "berlin" enables it.
TEST_F(GotoBoxTest, TwoCharactersListEveryNameThatBeginsWithThemInIdOrder)
{
    Type("b");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(GoEnabled());
    for (const char* text : {"be", "BE", "bE"}) {
        Type(text);
        EXPECT_EQ(Rows(), (std::vector<int>{53, 89, 123, 157, 241, 412})) << text;
        EXPECT_FALSE(GoEnabled());
    }
    Type("berlin");
    EXPECT_EQ(Rows(), (std::vector<int>{89}));
    EXPECT_TRUE(GoEnabled());
    Type("bern");
    EXPECT_TRUE(GoEnabled());
}

TEST_F(GotoBoxTest, GoCentresOnTheNumberOrTheFirstNameAndEmptiesTheBox)
{
    struct Case
    {
        const char* text;
        std::vector<int> centred;
    };
    // A number is taken as a province id, empty text leads to province 1, and a prefix to its
    // first match, 53. An unknown number or name centres on nothing, yet the box still closes and
    // empties.
    const Case cases[] = {
        {"12", {12}},
        {"", {1}},
        {"be", {53}},
        {"9999", {}},
        {"-4", {}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        // The owner's list keeps growing and the previous Go hid the box, so both are reset for
        // each case.
        Owner().centred.clear();
        m_box->Show();
        Type(c.text);
        m_box->OnGo();
        EXPECT_EQ(Owner().centred, c.centred) << c.text;
        EXPECT_FALSE(m_box->IsVisible());
        EXPECT_TRUE(Edit()->GetText().IsEmpty());
        EXPECT_TRUE(Rows().empty());
        EXPECT_FALSE(GoEnabled());
    }
}

TEST_F(GotoBoxTest, PlaceholderNamesAreNeverListedButGoReachesThem)
{
    GetCurrentGameState().GetProvince(7)->SetName(CString("PROV12"));
    Type("pr");
    for (const int id : Rows())
        EXPECT_NE(id, 7);
    Type("prov12");
    EXPECT_TRUE(Rows().empty());
    m_box->OnGo();
    // The text is matched as a name, so it leads to province 7 and not to number 12.
    EXPECT_EQ(Owner().centred, (std::vector<int>{7}));
}

TEST_F(GotoBoxTest, ARowClickCentresOnThatRowsProvince)
{
    Type("be");
    ASSERT_EQ(Rows().size(), 6u);
    auto* third = dynamic_cast<CGotoProvinceItem*>(List()->GetRows().GetHead()->next->next->value);
    CCheckBox* box = third->GetCheckBox();
    ASSERT_NE(box, nullptr);
    m_box->OnRowChecked(box);
    // The ids for "be" start 53, 89, 123, so the third row stands for 123.
    EXPECT_EQ(Owner().centred, (std::vector<int>{123}));
    EXPECT_FALSE(m_box->IsVisible());
    EXPECT_TRUE(Rows().empty());
}

TEST_F(GotoBoxTest, CancelKeepsTheTextAndTheRowsForTheNextShow)
{
    Type("be");
    m_box->OnCancel();
    EXPECT_FALSE(m_box->IsVisible());
    m_box->Show();
    EXPECT_EQ(Edit()->GetText(), CString("be"));
    EXPECT_EQ(Rows().size(), 6u);
}

} // namespace
