/*
 * Checks the diplomacy view against a copied sample game whose country names are rewritten before
 * the world is loaded, so that the expected name order is known. The fixture stacks folder, world,
 * screen, owner, selection and view on each other in that order, and the tests drive the view
 * through Show, Refresh, SelectCountry and the click and sort handlers. Results are read back from
 * the listbox rows, the view's getters and the pictures the icons draw. Changes made directly to
 * the world, such as a new faction member, are looked for in the view only after a Refresh or
 * Show.
 */
#include "source/views/diplomacy/diplomacyview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "source/config/selection.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "source/views/diplomacy/countrylistitem.h"
#include "source/views/diplomacy/countrylistsort.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"
#include "tests/source/views/drawnpicture.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/taglists.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Names that show the bytewise order; SLO owns no province.
const std::map<std::string, std::string> kRenamed = {{"POR", "Zeta"}, {"SWI", "alpha"}, {"LUX", "Beta"},
                                                     {"SLO", "Aaa"},  {"DAN", "Bee"},   {"BEL", "Aye"},
                                                     {"HOL", "Bee"}};

// Gives the countries of the copied sample game the names above in every
// language before the world is loaded.
void RenameCountries()
{
    // The path is relative to the current folder, into which SetUp copies the sample game first.
    // Binary mode keeps the carriage returns, which getline leaves at the end of each line it
    // reads.
    const char* path = "localisation/countries.csv";
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    std::string line;
    while (std::getline(in, line)) {
        // The key is the text before the first semicolon. A line without one is compared whole,
        // because find then returns npos and substr takes everything.
        const auto found = kRenamed.find(line.substr(0, line.find(';')));
        if (found != kRenamed.end()) {
            line = found->first;
            // Each language column gets the same name, so the sort order does not depend on the
            // language in use. The POR line, for instance, becomes "POR", thirteen times ";Zeta",
            // then ";x" and a carriage return.
            for (int language = 0; language < 13; ++language)
                line += ";" + found->second;
            line += ";x\r";
        }
        out << line << "\n";
    }
    // The same file is opened for writing next, which truncates it. By now its whole content is
    // held in the string stream.
    in.close();
    std::ofstream(path, std::ios::binary) << out.str();
}

CCountryTag Tag(const char* letters)
{
    return LookupCountryTag(letters);
}

// Index of the tag in the list, or -1 when it is absent. Callers must rule out -1 before comparing
// two positions, as it would count as lying in front of everything.
int PositionOf(const std::vector<std::string>& letters, const char* tag)
{
    for (size_t index = 0; index < letters.size(); ++index) {
        if (letters[index] == tag)
            return static_cast<int>(index);
    }
    return -1;
}

// The screen's owner with a province alone selected on the map.
class COwnerWithProvince : public CRecordingViewOwner
{
public:
    CProvince* GetSelectedProvince() const override { return province; }
    // Null stands for no selected province. Tests set it between two calls of Show.
    CProvince* province = nullptr;
};

class DiplomacyViewTest : public CGameFolderTest
{
protected:
    // The order matters: the names must be rewritten before the world reads them, and the owner
    // needs the screen's GUI before the view is built on that owner. The selection is also
    // registered before the view exists.
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        CopySampleGame(".");
        RenameCountries();
        m_world.emplace();
        m_screen.emplace();
        ASSERT_TRUE(m_screen->AreTypesRead());
        m_owner.gui = m_screen->gui.get();
        SetInterfaceSelection(&m_selection);
        m_view = std::make_unique<CDiplomacyView>(m_owner);
        ASSERT_NE(m_view->GetMainWindow(), nullptr);
    }
    // Undoes SetUp backwards. The selection is unregistered and emptied while the world is still
    // loaded, and the view goes before the screen whose GUI it was given.
    void TearDown() override
    {
        SetInterfaceSelection(nullptr);
        m_selection.Clear();
        m_view.reset();
        m_screen.reset();
        m_world.reset();
        CGameFolderTest::TearDown();
    }

    // Reads the tags from the list's row items instead of the view's own country list, so a test
    // can compare what is displayed with what the view holds.
    std::vector<std::string> RowLetters() const
    {
        std::vector<std::string> letters;
        for (const auto* node = m_view->GetCountryListbox()->GetRows().GetHead(); node; node = node->next)
            letters.emplace_back(
                dynamic_cast<CCountrylistItem*>(node->value)->GetCountry().GetString().GetCharPtr());
        return letters;
    }
    // Null if the main window has no such child or it is not a fixed window. Members uses the
    // result unchecked, so its key must name an existing faction box.
    CFixedWindow* FactionBox(const char* key) const
    {
        return dynamic_cast<CFixedWindow*>(m_view->GetMainWindow()->FindChild(key));
    }
    CGuiListbox* Members(const char* key) const { return FactionBox(key)->GetListbox("faction_box"); }
    // The row counts from zero and must be below the row count, since the walk along the list does
    // not stop at its end.
    TButton* MemberFlag(const char* faction, int row) const
    {
        const auto* node = Members(faction)->GetRows().GetHead();
        for (int index = 0; index < row; ++index)
            node = node->next;
        return node->value->GetWindow()->GetButton("faction_button");
    }
    // Changes the threat in the player's relation toward the country. Where the player has no
    // relation with it, nothing happens, which lets a test loop over the whole listed set.
    void SetThreat(const char* toward, int threat)
    {
        if (CDiplomacyStatus* status = GetCurrentGameState().GetPlayerCountry().GetCountry()->GetRelation(Tag(toward)))
            status->SetThreat(CFixedPoint(threat));
    }

    std::optional<CLoadedWorld> m_world;
    std::optional<CViewScreen> m_screen;
    COwnerWithProvince m_owner;
    CSelection m_selection;
    std::unique_ptr<CDiplomacyView> m_view;
};

TEST_F(DiplomacyViewTest, InsertionKeepsTheOrderOfEqualKeysAsItsDirectionAsks)
{
    struct Case
    {
        bool direction;
        std::vector<std::string> expected;
    };
    // DAN and HOL are both "Bee", BEL is "Aye".
    for (const Case& c : {Case{false, {"BEL", "DAN", "HOL"}}, Case{true, {"HOL", "DAN", "BEL"}}}) {
        // DAN goes in before HOL under the same name. With direction false the two stay in that
        // order, with true the later one lands in front, so the second result is the exact reverse
        // of the first.
        CList<CountryValue> sorted;
        for (const char* tag : {"DAN", "BEL", "HOL"})
            InsertSorted(sorted, MakeCountryValue(Tag(tag), 0.0f), CountryValueLess{c.direction, true});
        CList<CCountryTag> tags;
        for (const auto* node = sorted.GetHead(); node; node = node->next)
            tags.AddTail(node->value.tag);
        EXPECT_EQ(Letters(tags), c.expected) << c.direction;
    }
    // With the second flag false the figures decide instead of the names. Direction true puts the
    // larger first, and the two at 2.0 keep their insertion order DAN, HOL, unlike equal names in
    // the same direction.
    CList<CountryValue> values;
    for (const auto& [tag, value] : {std::pair{"DAN", 2.0f}, std::pair{"BEL", 1.0f}, std::pair{"HOL", 2.0f}})
        InsertSorted(values, MakeCountryValue(Tag(tag), value), CountryValueLess{true, false});
    std::vector<std::string> order;
    for (const auto* node = values.GetHead(); node; node = node->next)
        order.emplace_back(node->value.tag.GetString().GetCharPtr());
    EXPECT_EQ(order, (std::vector<std::string>{"DAN", "HOL", "BEL"}));
}

TEST_F(DiplomacyViewTest, TheFirstShowListsTheExistingCountriesByBytewiseName)
{
    m_view->Show();
    const std::vector<std::string> listed = Letters(m_view->GetListedCountries());
    EXPECT_EQ(PositionOf(listed, "SLO"), -1);
    ASSERT_GE(PositionOf(listed, "LUX"), 0);
    // LUX was found at zero or later, so a larger position for POR also proves that POR is listed.
    EXPECT_LT(PositionOf(listed, "LUX"), PositionOf(listed, "POR"));
    // Bytewise, every capital letter comes before the small ones: "alpha" therefore sorts behind
    // "Zeta" and ends the list. A comparison that ignored case would put it near the front.
    EXPECT_EQ(listed.back(), "SWI");
    EXPECT_EQ(RowLetters(), listed);
    m_view->ShowSelf();
    EXPECT_EQ(Letters(m_view->GetListedCountries()), (std::vector<std::string>{"GER"}));
}

TEST_F(DiplomacyViewTest, SortsAlternateTheirDirectionAndKeepEqualThreatsInListedOrder)
{
    m_view->Show();
    const std::vector<std::string> listed = Letters(m_view->GetListedCountries());
    // Levels the sample's own threats, so that the two set below are the only ones that differ
    // from zero.
    for (const auto& tag : listed)
        SetThreat(tag.c_str(), 0);
    SetThreat("FRA", 30);
    SetThreat("POL", 10);
    m_view->OnSortByThreat();
    std::vector<std::string> rows = RowLetters();
    EXPECT_EQ(rows[0], "FRA");
    EXPECT_EQ(rows[1], "POL");
    // With the top two removed, the remaining rows all tie at zero and must appear exactly as they
    // were listed. Erasing FRA and POL from the copy leaves the order of its other tags alone.
    rows.erase(rows.begin(), rows.begin() + 2);
    std::vector<std::string> rest = listed;
    std::erase(rest, "FRA");
    std::erase(rest, "POL");
    EXPECT_EQ(rows, rest);
    // The second sort turns the direction to false, which for names is the ascending order of the
    // first show.
    m_view->OnSortByName();
    EXPECT_FALSE(m_view->GetSortDirection());
    EXPECT_EQ(RowLetters(), listed);
    EXPECT_EQ(Letters(m_view->GetListedCountries()), listed);
}

TEST_F(DiplomacyViewTest, ContinentButtonsWrapAtTheRightLimitAndSkipLakes)
{
    // Buttons step by 100 from x 10. The fourth would stand at 310, past the limit of 250, so it
    // returns to x 10 and moves down by 30, from y 5 to 35.
    const std::vector<CPoint<int>> expected = {{10, 5}, {110, 5}, {210, 5}, {10, 35}, {110, 35}};
    EXPECT_EQ(PlaceContinentButtons({10, 5}, {100, 0}, {250, 30}, 5), expected);
    // The sample's fourth continent is "lake".
    for (const char* name : {"cont_button_0", "cont_button_1", "cont_button_2"})
        EXPECT_NE(m_view->GetMainWindow()->FindChild(name), nullptr) << name;
    EXPECT_EQ(m_view->GetMainWindow()->FindChild("cont_button_3"), nullptr);
}

TEST_F(DiplomacyViewTest, FramesIntervalsAndTintsFollowTheirFigures)
{
    // Levels are raw thousandths and the frame counts down from 100. A level of 355 is 35.5
    // percent, which leaves 64.5 and yields frame 64.
    for (const auto& [level, frame] : {std::pair{0, 100}, std::pair{355, 64}, std::pair{500, 50}, std::pair{1000, 0}})
        EXPECT_EQ(GetSurrenderFrame(CFixedPoint::FromRawSaturated(level)), frame) << level;
    // Only whole days count: 2900 raw is 2.9 days and gives 2 times 24 hours, while half a day
    // gives no interval at all.
    for (const auto& [days, hours] : {std::pair{2900, 48}, std::pair{500, 0}, std::pair{1500, 24}})
        EXPECT_EQ(GetMarkerIntervalHours(CFixedPoint::FromRawSaturated(days)), hours) << days;
    CGraphicalObject object;
    // The smallest positive balance stays untinted, and zero already counts as short. Tinting
    // halves green and leaves red at full. The untinted case runs first on the shared object, so
    // the tint seen later comes from the later calls.
    for (const auto& [balance, tinted] : {std::pair{1, false}, std::pair{0, true}, std::pair{-1, true}}) {
        ApplyBalanceColour(object, CFixedPoint::FromRawSaturated(balance));
        EXPECT_FLOAT_EQ(object.GetColor().GetGreen(), tinted ? 0.5f : 1.0f) << balance;
        EXPECT_FLOAT_EQ(object.GetColor().GetRed(), 1.0f);
    }
}

// The progress strips follow their icon's state: picture n of the strip is
// n percent, whatever layer the strip's type would otherwise fix.
TEST_F(DiplomacyViewTest, TheProgressStripsDrawThePictureOfTheirFigure)
{
    m_view->Show();
    m_view->Refresh();
    const auto* info = dynamic_cast<CFixedWindow*>(m_view->GetMainWindow()->FindChild("country_info"));
    ASSERT_NE(info, nullptr);
    const CCountry* selected = m_view->GetSelectedCountry().GetCountry();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(GetDrawnPicture(info->GetIcon("surrender_progress")), GetSurrenderFrame(selected->GetSurrenderLevel()));
    const CFaction* axis = Tag("GER").GetCountry()->GetFaction();
    // The percentage is a fixed-point number with three decimals. Dividing its raw value by 1000
    // drops the fraction, so 12750 raw would ask for picture 12.
    EXPECT_EQ(GetDrawnPicture(FactionBox(axis->GetTag().GetCharPtr())->GetIcon("victory_progress")),
              axis->GetProgressPercent().GetRaw() / 1000);
}

TEST_F(DiplomacyViewTest, RefreshPlacesTheMarkersAgainOnlyAfterTheInterval)
{
    m_view->Show();
    m_view->Refresh();
    const CKovDate next = m_view->GetNextMarkerTime();
    // Makes sure that an interval is really pending. The game date stands still in this test, so
    // the second Refresh falls before the due time.
    EXPECT_GT(next, GetCurrentGameState().GetDate());
    // Changes the listed countries in between, to show that a new listing does not bring the next
    // placing forward. The marker count is taken after this call, so only the Refresh is measured.
    m_view->ShowSelf();
    const size_t markers = m_view->GetAlignmentMarkers().size();
    m_view->Refresh();
    EXPECT_EQ(m_view->GetNextMarkerTime(), next);
    EXPECT_EQ(m_view->GetAlignmentMarkers().size(), markers);
}

TEST_F(DiplomacyViewTest, ShowSelectsTheOwnerOfOneProvinceAndRemembersTheLastUnit)
{
    CProvince* polish = nullptr;
    // Takes the first province that Poland owns. The loop begins at id 1 and passes over ids that
    // have no province.
    for (int id = 1; id < GetCurrentGameState().GetNumProvinces() && polish == nullptr; ++id) {
        CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province != nullptr && province->GetOwner().GetString() == CString("POL"))
            polish = province;
    }
    ASSERT_NE(polish, nullptr);
    m_view->Show();
    EXPECT_EQ(m_view->GetSelectedCountry().GetString(), CString("GER"));
    m_owner.province = polish;
    // Two units are selected so that the result tells the last from the first: the fleet is added
    // before the army, and the army must be the one remembered.
    auto& fleet = AddSampleUnit<CNavy>("GER", 1, {});
    auto& army = AddSampleUnit<CArmy>("GER", 1, {});
    m_selection.Add(&fleet);
    m_selection.Add(&army);
    m_view->Show();
    EXPECT_EQ(m_view->GetSelectedCountry().GetString(), CString("POL"));
    EXPECT_EQ(m_view->GetSelectedUnit().GetObject(), &army);
    // With no province to go by, Show must keep the country chosen by hand and not fall back to
    // the player's, as the very first Show did.
    m_owner.province = nullptr;
    m_view->SelectCountry(Tag("FRA"));
    m_view->Show();
    EXPECT_EQ(m_view->GetSelectedCountry().GetString(), CString("FRA"));
}

TEST_F(DiplomacyViewTest, OnlyTheFactionThatChangedMembersRebuildsItsBox)
{
    m_view->Show();
    CFaction* axis = Tag("GER").GetCountry()->GetFaction();
    ASSERT_TRUE(axis->IsValid());
    const char* other = axis->GetTag() == CString("allies") ? "comintern" : "allies";
    // The address of the first row serves as the mark of an untouched box, because a rebuild would
    // replace the row items. An empty box has no such mark, and the comparison below is then
    // skipped.
    CStandardlistboxItem* kept = Members(other)->GetRows().IsEmpty() ? nullptr : Members(other)->GetRows().GetHeadData();
    const int before = Members(axis->GetTag().GetCharPtr())->GetRowCount();
    axis->AddMember(Tag("HUN"), false);
    m_view->Refresh();
    EXPECT_EQ(Members(axis->GetTag().GetCharPtr())->GetRowCount(), before + 1);
    if (kept != nullptr) {
        EXPECT_EQ(Members(other)->GetRows().GetHeadData(), kept);
    }
}

TEST_F(DiplomacyViewTest, MemberFlagsSelectTheirCountryButRebelsDoNothing)
{
    CFaction* axis = Tag("GER").GetCountry()->GetFaction();
    // The rebels join before Hungary, so the last two rows are REB at count - 2 and HUN at count -
    // 1.
    axis->AddMember(Tag("REB"), false);
    axis->AddMember(Tag("HUN"), false);
    m_view->Refresh();
    const int count = Members(axis->GetTag().GetCharPtr())->GetRowCount();
    m_view->OnFactionMemberClicked(dynamic_cast<CButton*>(MemberFlag(axis->GetTag().GetCharPtr(), count - 2)));
    // Germany was selected before the click, so finding it still selected means that the rebel
    // flag was ignored.
    EXPECT_EQ(m_view->GetSelectedCountry().GetString(), CString("GER"));
    m_view->OnFactionMemberClicked(dynamic_cast<CButton*>(MemberFlag(axis->GetTag().GetCharPtr(), count - 1)));
    EXPECT_EQ(m_view->GetSelectedCountry().GetString(), CString("HUN"));
}

TEST_F(DiplomacyViewTest, TheFactionIconRuleOverwritesTheMembershipText)
{
    CFaction* axis = Tag("GER").GetCountry()->GetFaction();
    m_view->Refresh();
    TButton* flag = MemberFlag(axis->GetTag().GetCharPtr(), 0);
    const CTextLine member = m_view->GetTooltip(flag);
    EXPECT_FALSE(member.text.IsEmpty());
    EXPECT_TRUE(member.second.IsEmpty());
    // Gives the member's flag the frame of the faction's icon, so the membership rule and the icon
    // rule both match one widget. The icon rule must win and fill both lines of the tooltip.
    flag->SetFrameOverride(axis->GetIcon());
    const CTextLine overwritten = m_view->GetTooltip(flag);
    EXPECT_EQ(overwritten.text, axis->GetName());
    EXPECT_EQ(overwritten.second, axis->GetDetailsText());
}

// France's national modifiers change its neutrality, Germany's do not: each
// label explains the country it names.
TEST_F(DiplomacyViewTest, TheNeutralityLabelsExplainTheSelectedCountryAndThePlayer)
{
    CModifier change;
    change.AddValue(CModifierEntry(CFixedPoint(2), GetModifierDefinition(kModifierNeutralityChange)));
    CCountry& france = *Tag("FRA").GetCountry();
    france.GetGlobalModifier().AddSource(&change);
    france.GetGlobalModifier().AddValue(CModifierEntry(CFixedPoint(2), GetModifierDefinition(kModifierNeutralityChange)));
    const auto effects = [](const char* tag) {
        return Tag(tag).GetCountry()->GetGlobalModifier().GetValueBreakdown(kModifierNeutralityChange, CFixedPoint(1));
    };
    // If both breakdowns were equal, a label that explained the wrong country would pass
    // unnoticed.
    EXPECT_NE(effects("FRA"), effects("GER"));
    CString warning;
    Tag("GER").GetCountry()->GetThreatWarningText(warning, Tag("FRA"));
    // The probes only carry the names of the real labels, which is enough for the view to choose
    // the tooltip.
    CProbeWidget selectedLabel(m_screen->gui.get(), "label_neutrality_value");
    CProbeWidget ourLabel(m_screen->gui.get(), "label_our_neutrality_value");
    struct Case
    {
        const char* selected;
        const CGuiObject* label;
        CString text;
        CString second;
    };
    // With a foreign country selected, the player's label leads with the threat warning and puts
    // the player's effects second. With the player selected there is no warning, so the effects
    // move up to the first line and the second stays empty.
    const Case cases[] = {
        {"FRA", &selectedLabel, effects("FRA"), CString()},
        {"FRA", &ourLabel, warning, effects("GER")},
        {"GER", &ourLabel, effects("GER"), CString()},
    };
    for (const Case& test : cases) {
        m_view->SelectCountry(Tag(test.selected));
        const CTextLine line = m_view->GetTooltip(test.label);
        EXPECT_EQ(line.text, test.text) << test.selected << " " << test.label->GetName();
        EXPECT_EQ(line.second, test.second) << test.selected << " " << test.label->GetName();
    }
    // The modifier was handed the address of a local variable, so it is emptied before that
    // variable goes out of scope.
    france.GetGlobalModifier().Clear();
}

TEST_F(DiplomacyViewTest, AutomatedDiplomacyLocksNoButton)
{
    // The area is marked as automated before Show, so the buttons are examined on a view that was
    // shown under automation.
    GetCurrentGameState().GetLocalPlayer().automation[CDiplomacyView::kArea] = 1;
    m_view->Show();
    for (const char* name : {"sortby_name_button", "sortby_threat_button", "close_button", "mode_arrow_left"})
        EXPECT_FALSE(m_view->GetMainWindow()->GetButton(name)->IsDisabled()) << name;
}

} // namespace
