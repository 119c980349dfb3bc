/*
 * Tests the view of one sub-unit: its statistic and equipment rows, its photo, the rename sent on
 * closing and the list of ships it has sunk. The row tests call static functions and open nothing,
 * while the others go through OpenBrigadeView, which appends the new view to the owner's views.
 * Closing takes two steps: OnClose ends the view and the next Update returns false, after which
 * the posted commands show whether a rename was sent. Update also brings buttons in line with the
 * sub-unit's state, so tests call it before they read them.
 */
#include "source/views/brigadeview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/tokens/id.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/organisationcommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"
#include "source/views/skinsprite.h"
#include "source/views/subunitphoto.h"
#include "source/views/sunkenshipsview.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/sidemenutest.h"

namespace
{

// Expected texts are looked up like the shown ones, so the tests do not depend on the wording.
std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetCharPtr();
}

std::string Str(const CString& text)
{
    return text.GetCharPtr();
}

// The statistics rows: those before the first spacer.
int CountStatisticRows(const std::vector<CBrigadeRowText>& rows)
{
    int count = 0;
    for (const CBrigadeRowText& row : rows) {
        // A spacer has both texts empty. Without one, all rows are counted.
        if (row.first.IsEmpty() && row.second.IsEmpty())
            break;
        ++count;
    }
    return count;
}

class BrigadeViewTest : public SideMenuTest
{
protected:
    // The first sub-unit of the first unit of the country that passes.
    static CSubUnit& FirstSubUnit(const char* tag, bool (*passes)(const CUnit&))
    {
        for (auto* node = LookupCountryTag(tag).GetCountry()->GetUnits().GetHead(); node; node = node->next) {
            // A unit that passes but has no sub-units is stepped over, since it has no head to
            // return.
            if (passes(*node->value) && !node->value->GetSubUnitList().IsEmpty())
                return *node->value->GetSubUnitList().GetHeadData();
        }
        // The result is a reference and there is nothing to refer to, so the test ends here with
        // an exception.
        throw std::runtime_error("no such unit");
    }

    static CSubUnit& FirstSubUnitOfType(const char* tag, const char* key)
    {
        for (auto* unit = LookupCountryTag(tag).GetCountry()->GetUnits().GetHead(); unit; unit = unit->next) {
            for (auto* subUnit = unit->value->GetSubUnitList().GetHead(); subUnit; subUnit = subUnit->next) {
                if (subUnit->value->GetDefinition().GetKey() == CString(key))
                    return *subUnit->value;
            }
        }
        throw std::runtime_error("no such sub-unit");
    }

    // FirstSubUnit takes a plain function pointer, which is why these member calls are wrapped.
    static bool IsArmy(const CUnit& unit) { return unit.IsArmy(); }
    static bool IsNavy(const CUnit& unit) { return unit.IsNavy(); }

    CBrigadeView& OpenedView()
    {
        // The newest view is the last one. This holds only until another kind of view is opened,
        // after which the cast gives null and must not be dereferenced.
        return *dynamic_cast<CBrigadeView*>(m_owner.views.back().get());
    }

    static void TypeName(CBrigadeView& view, const char* name)
    {
        // The assertion leaves only this helper, so with a missing box the calling test is marked
        // as failed but goes on.
        CEditBox* box = view.GetWindow()->GetEditBox(CString("subunit_name"));
        ASSERT_NE(box, nullptr);
        box->SetText(CString(name));
    }

    // The pointers lead into the commands the owner holds, so they are good only until its posted
    // list is cleared.
    std::vector<const CRenameSubUnitCommand*> Renames() const
    {
        std::vector<const CRenameSubUnitCommand*> renames;
        for (const auto& command : m_owner.posted) {
            if (const auto* rename = dynamic_cast<const CRenameSubUnitCommand*>(command.get()))
                renames.push_back(rename);
        }
        return renames;
    }
};

TEST_F(BrigadeViewTest, EachKindShowsItsOwnStatisticRows)
{
    struct Case
    {
        const char* type;
        int rows;
    };
    // The counts stop at the first spacer, so they change only when a kind gains or loses a
    // statistic row, not with its equipment.
    for (const Case& c : {Case{"infantry_brigade", 20}, Case{"destroyer", 27}, Case{"interceptor", 18}}) {
        const CSubUnitDefinition& type = *GetSubUnitDataBase().FindByKey(CString(c.type));
        // The unit's class has to fit the type: a fleet for ships, an air group for wings and an
        // army for all else.
        std::unique_ptr<CUnit> unit = type.IsShip()  ? std::unique_ptr<CUnit>(new CNavy())
                                      : type.IsAir() ? std::unique_ptr<CUnit>(new CAir())
                                                     : std::unique_ptr<CUnit>(new CArmy());
        const CSubUnit& subUnit = AddSubUnitOf(*unit, type);
        EXPECT_EQ(CountStatisticRows(CBrigadeView::MakeRows(subUnit)), c.rows) << c.type;
    }
}

TEST_F(BrigadeViewTest, AdjusterRowsShowOnlyTheValuesThatAreNotZero)
{
    struct Case
    {
        const char* values;
        std::vector<CBrigadeRowText> expected;
    };
    const CString prefix("Forest");
    // Attack and movement are fractions, so -0.25 reads -25.00% and 0.5 reads +50.00%. Attrition
    // is already in percent, so 1.5 reads +1.50%. A value of 0 adds no row at all.
    const Case cases[] = {
        {"attack = -0.25 attrition = 1.5",
         {{prefix + " " + CString(Text("UA_ATTACK").c_str()), CString("-25.00%")},
          {prefix + " " + CString(Text("UA_ATTRITION").c_str()), CString("+1.50%")}}},
        {"movement = 0.5", {{prefix + " " + CString(Text("UA_MOVEMENT").c_str()), CString("+50.00%")}}},
        {"attack = 0", {}},
    };
    for (const Case& c : cases) {
        CUnitAdjuster adjuster;
        ReadObjectFromText(adjuster, std::string("a = { ") + c.values + " }");
        std::vector<CBrigadeRowText> rows;
        CBrigadeView::AddAdjusterRows(rows, prefix, adjuster);
        EXPECT_EQ(rows, c.expected) << c.values;
    }
}

TEST_F(BrigadeViewTest, EquipmentRowsShowLevelsAndProgress)
{
    CSubUnit& subUnit = FirstSubUnit("GER", IsArmy);
    ASSERT_FALSE(subUnit.GetTechnologyEntries().empty());
    // A reference into the sub-unit's own list, so every change to it shows in the next MakeRows.
    CSubUnit::CTechnologyEntry& entry = subUnit.GetTechnologyEntries().front();
    entry.progress = CFixedPoint(0.125f);
    const std::vector<CBrigadeRowText> rows = CBrigadeView::MakeRows(subUnit);
    // The equipment rows come last, one for each technology entry, so the size less the number of
    // entries is the row of the first entry.
    const std::string value = Str(rows[rows.size() - subUnit.GetTechnologyEntries().size()].second);
    // The expected ending has 12 characters: a blank, two for the colour and nine for the
    // bracketed progress. The level stands before it and is not checked.
    EXPECT_EQ(value.substr(value.size() - 12), " \xA7W(+12.50%)");

    // A technology of one level is had or not.
    const CTechnology* radar = GetTechnologyDataBase().GetTechnologyByName(CString("radar"));
    // Only a technology of this kind reads as NO or YES, so the loop below means nothing unless
    // this holds.
    ASSERT_TRUE(radar != nullptr && radar->IsOneLevelOnly() && !radar->CanUpgrade());
    entry = {radar, 0, CFixedPoint()};
    for (const int level : {0, 1}) {
        entry.level = level;
        const std::vector<CBrigadeRowText> oneLevel = CBrigadeView::MakeRows(subUnit);
        EXPECT_EQ(Str(oneLevel[oneLevel.size() - subUnit.GetTechnologyEntries().size()].second),
                  Text(level == 0 ? "NO" : "YES"));
    }
}

TEST_F(BrigadeViewTest, ThePhotoIsThePictureOfTheBuildersNearestModel)
{
    CSubUnit& brigade = FirstSubUnitOfType("GER", "infantry_brigade");
    EXPECT_EQ(Str(GetSubUnitPhotoFile(brigade.GetBuilderTag(), brigade)), "gfx\\models\\GER_infantry_brigade_0.tga");
    // Without a country there is no file name, even though the brigade itself has a picture.
    EXPECT_TRUE(GetSubUnitPhotoFile(CCountryTag(), brigade).IsEmpty());

    ASSERT_TRUE(OpenBrigadeView(m_owner, brigade));
    // The view puts a CSkinSprite into the icon only when a picture was found, so the class of the
    // graphic tells whether the photo was replaced.
    EXPECT_NE(dynamic_cast<CSkinSprite*>(OpenedView().GetWindow()->GetIcon("photo")->GetGraphicalObject()), nullptr);
    // France has no picture in the sample: the layout's stays.
    ASSERT_TRUE(OpenBrigadeView(m_owner, FirstSubUnitOfType("FRA", "infantry_brigade")));
    EXPECT_EQ(dynamic_cast<CSkinSprite*>(OpenedView().GetWindow()->GetIcon("photo")->GetGraphicalObject()), nullptr);
}

// France's brigade at levels 1 nears its model 1; Czechoslovakia has no
// models at all.
TEST_F(BrigadeViewTest, ThePhotoFallsBackFromTheCountrysPictureToTheTypesPictures)
{
    CSubUnit& french = FirstSubUnitOfType("FRA", "infantry_brigade");
    for (CSubUnit::CTechnologyEntry& entry : french.GetTechnologyEntries())
        entry.level = 1;
    const CHistoricalModel* model =
        LookupCountryTag("FRA").GetCountry()->GetSubUnitModels(french.GetDefinition().GetIndex()).FindClosestForWing(
            french);
    // The expected files below rest on the French model having the number 1.
    ASSERT_TRUE(model != nullptr && model->GetNumber() == 1);
    CSubUnit& czech = FirstSubUnitOfType("CZE", "infantry_brigade");

    struct Case
    {
        const char* tag;
        CSubUnit* subUnit;
        // The pictures that exist while the case runs, named without their extension.
        std::vector<std::string> files;
        const char* expected;
    };
    // For the French model 1 the country's own picture 1 wins over the type's picture 1, and the
    // type's picture 0 comes last. A country without models uses the number 0, so the Czech
    // brigade takes picture 0 even when a picture 1 is there.
    const Case cases[] = {
        {"FRA", &french, {}, ""},
        {"FRA", &french, {"infantry_brigade_0"}, "infantry_brigade_0"},
        {"FRA", &french, {"infantry_brigade_0", "infantry_brigade_1"}, "infantry_brigade_1"},
        {"FRA", &french, {"infantry_brigade_1", "FRA_infantry_brigade_1"}, "FRA_infantry_brigade_1"},
        // A model's number is never swapped for the country's model 0.
        {"FRA", &french, {"FRA_infantry_brigade_0"}, ""},
        {"CZE", &czech, {"infantry_brigade_0", "CZE_infantry_brigade_0"}, "CZE_infantry_brigade_0"},
        {"CZE", &czech, {"infantry_brigade_0", "infantry_brigade_1"}, "infantry_brigade_0"},
    };
    for (const Case& test : cases) {
        for (const std::string& file : test.files)
            WriteGameFile("gfx/models/" + file + ".tga", "picture");
        // The files are written with forward slashes, but the path returned has backslashes. An
        // empty expectation stays empty and gets no folder.
        const std::string expected = *test.expected ? std::string("gfx\\models\\") + test.expected + ".tga" : "";
        EXPECT_EQ(Str(GetSubUnitPhotoFile(LookupCountryTag(test.tag), *test.subUnit)), expected)
            << test.tag << " with " << test.files.size() << " pictures";
        // A picture left behind would be found by later cases: infantry_brigade_1 would give the
        // fifth case a file where none is expected.
        for (const std::string& file : test.files)
            std::filesystem::remove("gfx/models/" + file + ".tga");
    }
}

TEST_F(BrigadeViewTest, ClosingSendsOneTrimmedRenameOfAChangedName)
{
    struct Case
    {
        const char* typed;
        const char* sent;
    };
    CSubUnit& subUnit = FirstSubUnit("GER", IsArmy);
    subUnit.SetName(CString("Erste Brigade"));
    // Kept as a string of its own because the table below holds a bare pointer to its characters
    // for the whole loop.
    const std::string original = Str(subUnit.GetName());
    // Blanks around the typed name are cut, so only Bismarck is sent. The unchanged name sends
    // nothing, and neither does one that is empty once its blanks are gone.
    for (const Case& c : {Case{" Bismarck  ", "Bismarck"}, Case{original.c_str(), nullptr}, Case{"  \t ", nullptr}}) {
        m_owner.posted.clear();
        // Opening works again in each round because the view before has left the list of open
        // views.
        ASSERT_TRUE(OpenBrigadeView(m_owner, subUnit));
        EXPECT_FALSE(OpenBrigadeView(m_owner, subUnit)) << "one view per sub-unit";
        CBrigadeView& view = OpenedView();
        TypeName(view, c.typed);
        EXPECT_TRUE(view.Update());
        view.OnClose();
        // The rename is looked for only after this call, when the view has reported its end.
        EXPECT_FALSE(view.Update());
        EXPECT_TRUE(m_owner.openBrigadeViews.IsEmpty());
        const std::vector<const CRenameSubUnitCommand*> renames = Renames();
        if (c.sent == nullptr) {
            EXPECT_TRUE(renames.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ(renames.size(), 1u);
        const std::string written = WriteToText(const_cast<CRenameSubUnitCommand&>(*renames[0]));
        EXPECT_NE(written.find(std::string("\"") + c.sent + "\""), std::string::npos) << written;
    }

    // A generated name ending in a blank, closed unedited.
    m_owner.posted.clear();
    // Trimmed, this name would be "1." and differ from the stored one. Closing without an edit
    // must not take that difference for a new name.
    subUnit.SetName(CString("1. "));
    ASSERT_TRUE(OpenBrigadeView(m_owner, subUnit));
    OpenedView().OnClose();
    EXPECT_FALSE(OpenedView().Update());
    EXPECT_TRUE(Renames().empty());
}

TEST_F(BrigadeViewTest, ADeletedSubUnitClosesItsViewWithoutARename)
{
    CSubUnit& brigade = FirstSubUnitOfType("GER", "infantry_brigade");
    CUnit* division = brigade.GetUnit();
    ASSERT_NE(division, nullptr);
    ASSERT_TRUE(OpenBrigadeView(m_owner, brigade));
    CBrigadeView& view = OpenedView();
    // A changed name is left in the box, so a rename would be due if the brigade still existed.
    TypeName(view, "Renamed");
    // The brigade leaves its division before it is disposed of, so the division does not keep it
    // in its list.
    division->RemoveSubUnit(&brigade);
    GetCurrentGameState().DisposeSubUnit(&brigade);
    // OnClose is not called here: Update finds by itself that the sub-unit is gone and ends the
    // view.
    EXPECT_FALSE(view.Update());
    EXPECT_TRUE(Renames().empty());
    EXPECT_TRUE(m_owner.openBrigadeViews.IsEmpty());
}

TEST_F(BrigadeViewTest, OtherCountriesSubUnitsAreNotRenamed)
{
    CSubUnit& subUnit = FirstSubUnit("FRA", IsArmy);
    ASSERT_TRUE(OpenBrigadeView(m_owner, subUnit));
    CBrigadeView& view = OpenedView();
    EXPECT_TRUE(view.GetWindow()->GetEditBox(CString("subunit_name"))->IsDisabled());
    // The text is set from code, past the disabled box, so this shows that closing itself sends no
    // rename for a foreign sub-unit.
    TypeName(view, "Renamed");
    view.OnClose();
    EXPECT_FALSE(view.Update());
    EXPECT_TRUE(Renames().empty());
}

TEST_F(BrigadeViewTest, TheSunkButtonFollowsTheVictimsAndOpensTheirList)
{
    CSubUnit& destroyer = FirstSubUnit("GER", IsNavy);
    ASSERT_TRUE(OpenBrigadeView(m_owner, destroyer));
    CBrigadeView& view = OpenedView();
    TButton* sunk = view.GetWindow()->GetButton(CString("sunk"));
    ASSERT_NE(sunk, nullptr);
    // The button is set by Update, so it is read only after one, both here and once the victims
    // are added.
    view.Update();
    EXPECT_TRUE(sunk->IsDisabled());

    const CSubUnitDefinition& type = *GetSubUnitDataBase().FindByKey(CString("destroyer"));
    for (const char* name : {"Victim One", "Victim Two"}) {
        auto fleet = std::make_unique<CNavy>();
        CSubUnit& victim = AddSubUnitOf(*fleet, type);
        victim.SetName(CString(name));
        victim.SetOwnerTag(LookupCountryTag("FRA"));
        // This link is what makes the ship a victim of the destroyer shown; its French owner plays
        // no part in the button.
        victim.SetSunkBy(&destroyer);
        // The fleet is destroyed at the end of the round, so the ship is taken out first and then
        // handed to the game state, where the list finds it.
        fleet->RemoveSubUnit(&victim);
        GetCurrentGameState().AddSunkShip(&victim);
    }
    view.Update();
    EXPECT_FALSE(sunk->IsDisabled());

    view.OnSunkShips();
    // The list is opened as a further view of the owner and so stands last, behind the brigade
    // view.
    auto* list = dynamic_cast<CSunkenShipsView*>(m_owner.views.back().get());
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (auto* node = list->GetWindow()->GetListbox(CString("list"))->GetRows().GetHead(); node; node = node->next) {
        // The list box holds its rows by a base type; here they are all CSunkenShipEntry, so the
        // static cast holds.
        const CFixedWindow* row = static_cast<CSunkenShipEntry*>(node->value)->GetWindow();
        names.push_back(Str(row->GetTextBox(CString("name"))->GetText()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Victim One", "Victim Two"}));
    EXPECT_TRUE(list->Update());
    list->OnClose();
    EXPECT_FALSE(list->Update());
}

TEST_F(BrigadeViewTest, ASunkShipShowsItsOwnersFlagOnlyForACountryOfTheTable)
{
    struct Case
    {
        CCountryTag owner;
        bool flagShown;
    };
    // The flag's sprite kind is the game's.
    m_screen.reset();
    m_screen.emplace(true);
    // The new screen has its own gui, so the owner's pointer to the old one is replaced before a
    // row is built from it.
    m_owner.gui = m_screen->gui.get();
    const CSubUnitDefinition& type = *GetSubUnitDataBase().FindByKey(CString("destroyer"));
    // The tags are a real country, an index too high for the table, a negative one and the default
    // tag. The last three have no country, so their flag must be hidden and not looked up.
    for (const Case& c : {Case{LookupCountryTag("FRA"), true}, Case{CCountryTag("XYZ", 999), false},
                          Case{CCountryTag("XYZ", -2), false}, Case{CCountryTag(), false}}) {
        CNavy fleet;
        CSubUnit& ship = AddSubUnitOf(fleet, type);
        ship.SetOwnerTag(c.owner);
        // Declared after the fleet, so the row is destroyed before the ship it was built from.
        const CSunkenShipEntry row(m_owner, ship);
        EXPECT_EQ(row.GetWindow()->GetIcon("country")->IsForceHidden(), !c.flagShown) << c.owner.GetIndex();
    }
}

TEST_F(BrigadeViewTest, ABrigadeHasNoSunkButton)
{
    ASSERT_TRUE(OpenBrigadeView(m_owner, FirstSubUnit("GER", IsArmy)));
    CBrigadeView& view = OpenedView();
    view.Update();
    // For an army the button is hidden altogether, whereas a ship without victims has it disabled.
    EXPECT_FALSE(view.GetWindow()->GetButton(CString("sunk"))->IsVisible());
}

} // namespace
