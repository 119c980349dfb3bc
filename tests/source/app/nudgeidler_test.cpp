/*
 * Works the nudge tool, which edits where a province's name, city, units and buildings stand on
 * the map, on a sample game without a display. The usual path is to select a province, choose a
 * mode, then press a button or click the map. CNudgeIdler writes the change to the province's
 * template, and the tests read it back there, in the window's text boxes or on the test army.
 * Saving writes the positions to a file and reports to the console. The first test needs none of
 * this and checks only the rotation arithmetic.
 */
#include "source/app/nudgeidler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "source/views/console.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

namespace
{

// Templates hold the text rotation in radians, while the buttons and the window count in degrees;
// 340 degrees is about 5.934 radians.
constexpr float kRadiansPerDegree = 6.2831854820251465f / 360.0f;

// Reads in binary, so that two saves compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The sample game on the platform without a display, the world map made as
// the front end makes it, and the nudge tool entered over it.
class NudgeIdlerTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        // The order counts: the base sets up first, the application is initialised before it makes
        // the map, and the tool is entered last because it works on both.
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
        m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings,
                                                          std::make_unique<CNullPlatform>());
        m_application->Init();
        m_application->CreateGraphicalMap();
        m_nudge = std::make_unique<CNudgeIdler>(*m_application);
        m_nudge->Enter();
    }

    void TearDown() override
    {
        // Undoes SetUp backwards: the tool was built on the application, so it goes before it, and
        // the base comes last.
        m_nudge.reset();
        m_application.reset();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    // This and the lookups below fetch the control anew on each call and expect the name to exist
    // in the window.
    CFixedWindow& Window() const { return *m_nudge->GetWindow(); }
    CCheckBox* Box(const char* name) const { return Window().GetCheckBox(name); }
    CString Text(const char* name) const { return Window().GetInstantTextBox(name)->GetText(); }
    bool Shown(const char* name) const { return Window().FindChild(name)->IsVisible(); }

    // The player's choice of a mode box, as its click reaches the group.
    void ChooseMode(const CString& box) const
    {
        m_nudge->GetSelectionGroup().OnCheckBoxChecked(m_nudge->GetSelectionGroup().GetMember(box));
    }

    static CProvince* Capital(const char* tag) { return LookupCountryTag(tag).GetCountry()->GetCapitalLocation(); }

    // The first province of the map that fits.
    template <class TTest>
    static CProvince* FindProvince(TTest test)
    {
        const CMap& map = *GetMap();
        // Id 0 is passed over, as are ids without a province or template, so the given test may
        // use the template unchecked.
        for (int id = 1; id < map.GetNumProvinces(); ++id) {
            CProvince* province = map.GetProvince(id);
            if (province != nullptr && province->GetTemplate() != nullptr && test(*province))
                return province;
        }
        return nullptr;
    }

    // Pass null to exclude nothing, or a province to get a different one.
    static CProvince* FindInland(const CProvince* besides)
    {
        return FindProvince([besides](const CProvince& province) {
            const CProvinceTemplate& shape = *province.GetTemplate();
            return &province != besides && shape.IsLand() && !shape.IsCoastalLand();
        });
    }

    static CProvince* FindCoastal()
    {
        return FindProvince([](const CProvince& province) { return province.GetTemplate()->IsCoastalLand(); });
    }

    static CProvince* FindSea()
    {
        return FindProvince([](const CProvince& province) { return !province.GetTemplate()->IsLand(); });
    }

    // A pixel of the province's own, or of none (0, 0).
    static CPoint<int> PixelOf(const CProvince& province)
    {
        const CMap& map = *GetMap();
        // Goes row by row from (1, 1), so the result is the pixel with the lowest y and then the
        // lowest x, and (0, 0) can only mean that none was found.
        for (int y = 1; y < map.GetMapHeight(); ++y) {
            for (int x = 1; x < map.GetMapWidth(); ++x) {
                if (map.GetProvinceIdAt(x, y) == province.GetId())
                    return {x, y};
            }
        }
        return {};
    }

    std::unique_ptr<CSampleStartUp> m_startUp;
    // Declared before m_application, which is given its address.
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CNudgeIdler> m_nudge;
};

TEST(NudgeRotation, TurnsWrapAroundAndShowWholeDegrees)
{
    struct Case
    {
        float from;
        float step;
        int shown;
    };
    // A turn past either end comes round again: 355 + 5 = 360 shows 0, 0 - 5 shows 355, 20 - 45 =
    // -25 shows 335, and 340 + 45 = 385 shows 25.
    const Case cases[] = {{355.0f, 5.0f, 0}, {0.0f, -5.0f, 355}, {20.0f, -45.0f, 335},
                          {340.0f, 45.0f, 25}, {90.0f, 5.0f, 95}, {359.0f, 45.0f, 44}};
    for (const Case& c : cases) {
        const float turned = CNudgeIdler::TurnTextRotation(c.from * kRadiansPerDegree, c.step);
        EXPECT_EQ(CNudgeIdler::ShownDegrees(turned), c.shown) << c.from << " " << c.step;
        // The stored angle itself must be wrapped, not just the number shown for it.
        EXPECT_GE(turned, 0.0f);
    }
    // 359.9 rounds up to 360, which has to show as 0.
    EXPECT_EQ(CNudgeIdler::ShownDegrees(359.9f * kRadiansPerDegree), 0);
}

TEST_F(NudgeIdlerTest, EnteringShowsEveryProvinceThroughTheHostCountry)
{
    const CCountryTag sweden = LookupCountryTag("SWE");
    EXPECT_EQ(GetCurrentGameState().GetPlayerCountry(), sweden);
    EXPECT_FALSE(GetCurrentGameState().IsFogOfWar());
    // Null is the pass here: no land province may be left without an owner.
    EXPECT_EQ(FindProvince([](const CProvince& province) {
                  return province.GetTemplate()->IsLand() && province.GetOwner().IsNull();
              }),
              nullptr);
    ASSERT_NE(m_nudge->GetTestArmy(), nullptr);
    EXPECT_EQ(m_nudge->GetTestArmy()->GetOwner(), sweden);
    // There is no mode before a province is selected, even though the text box is already checked.
    EXPECT_EQ(m_nudge->GetMode(), CNudgeIdler::kModeNone);
    EXPECT_FALSE(Window().IsVisible());
    EXPECT_TRUE(Box("nudge_selection_text")->IsChecked());
    ASSERT_NE(m_nudge->GetConsole(), nullptr);
    EXPECT_FALSE(m_nudge->GetConsole()->IsVisible());
}

TEST_F(NudgeIdlerTest, OnlyACapitalOffersTheCityAndOnlyLandTheUnits)
{
    CProvince* capital = Capital("GER");
    // Selecting opens the window in text mode, fills in the name and moves the test army to the
    // province.
    m_nudge->SelectProvince(capital);
    EXPECT_TRUE(Window().IsVisible());
    EXPECT_EQ(m_nudge->GetMode(), CNudgeIdler::kModeText);
    EXPECT_EQ(Text("nudge_name"), capital->GetName());
    EXPECT_NE(Box("nudge_selection_city")->GetState(), CCheckBox::STATE_DISABLED);
    EXPECT_EQ(m_nudge->GetTestArmy()->GetLocationProvince(), capital);

    // An owned land province that is not its owner's capital, so the city box must be off while
    // the unit box stays on.
    CProvince* town = FindProvince([](const CProvince& province) {
        const CCountry* owner = province.GetOwner().GetCountry();
        return province.GetTemplate()->IsLand() && owner != nullptr && owner->GetCapitalLocation() != &province;
    });
    ASSERT_NE(town, nullptr);
    m_nudge->SelectProvince(town);
    EXPECT_EQ(Box("nudge_selection_city")->GetState(), CCheckBox::STATE_DISABLED);
    EXPECT_NE(Box("nudge_selection_unit")->GetState(), CCheckBox::STATE_DISABLED);

    m_nudge->SelectProvince(FindSea());
    EXPECT_EQ(Box("nudge_selection_unit")->GetState(), CCheckBox::STATE_DISABLED);

    // A click that hits no province drops the selection and hides the window.
    m_nudge->OnMapClick(nullptr, {});
    EXPECT_EQ(m_nudge->GetSelectedProvince(), nullptr);
    EXPECT_FALSE(Window().IsVisible());
}

TEST_F(NudgeIdlerTest, TheNameGrowsAndShrinksWithinItsBoundsAndTurnsInWholeSteps)
{
    CProvince* capital = Capital("GER");
    m_nudge->SelectProvince(capital);
    CProvinceTemplate& shape = *capital->GetTemplate();
    struct Case
    {
        float from;
        void (CNudgeIdler::*button)();
        float to;
    };
    // The bound is tested before the step, not after it. From 2.95 the name still grows by 0.1 and
    // ends at 3.05, while 3.0 stays put; likewise 0.35 shrinks to 0.25 and 0.3 stays. The zero
    // button returns the scale to 1.0.
    const Case cases[] = {{2.95f, &CNudgeIdler::OnNudgeUp, 3.05f},   {3.0f, &CNudgeIdler::OnNudgeUp, 3.0f},
                          {0.35f, &CNudgeIdler::OnNudgeDown, 0.25f}, {0.3f, &CNudgeIdler::OnNudgeDown, 0.3f},
                          {2.0f, &CNudgeIdler::OnNudgeZero, 1.0f}};
    for (const Case& c : cases) {
        shape.SetTextScale(c.from);
        (m_nudge.get()->*c.button)();
        EXPECT_NEAR(shape.GetTextScale(), c.to, 1e-5f) << c.from;
    }

    // The double buttons turn by 45 degrees and the single ones by 5: 340 + 45 = 385 shows 25,
    // then 25 - 45 = -20 is 340, and 340 - 5 gives 335.
    shape.SetTextRotation(340.0f * kRadiansPerDegree);
    m_nudge->OnRotationPlusPlus();
    EXPECT_EQ(Text("nudge_rotation"), "25");
    m_nudge->OnRotationMinusMinus();
    m_nudge->OnRotationMinus();
    EXPECT_EQ(Text("nudge_rotation"), "335");
    EXPECT_TRUE(Shown("nudge_rotation_plus"));

    const float x = shape.GetTextPosition().x;
    m_nudge->OnXPlus();
    // In text mode a press moves the name by 0.3, a fraction of a pixel.
    EXPECT_NEAR(shape.GetTextPosition().x, x + 0.3f, 1e-4f);
}

TEST_F(NudgeIdlerTest, UnitsMoveByWholePixelsAndTheArmyFollows)
{
    CProvince* capital = Capital("GER");
    m_nudge->SelectProvince(capital);
    ChooseMode("nudge_selection_unit");
    EXPECT_EQ(m_nudge->GetMode(), CNudgeIdler::kModeUnit);
    // Units have neither a rotation nor a scale, so those controls are hidden in this mode.
    EXPECT_FALSE(Shown("nudge_rotation"));
    EXPECT_FALSE(Shown("nudge_up"));
    CProvinceTemplate& shape = *capital->GetTemplate();
    const CPoint<int> before = shape.GetUnitPosition();
    m_nudge->OnXPlus();
    m_nudge->OnZMinus();
    // The window's z is the y of the map point, so one press each way gives x + 1 and y - 1.
    EXPECT_EQ(shape.GetUnitPosition(), (CPoint<int>{before.x + 1, before.y - 1}));
    // Unit positions are whole numbers, yet the box shows them with one decimal.
    EXPECT_EQ(Text("nudge_z"), CString::FromFloatDecimals(static_cast<float>(before.y - 1), 1));
    EXPECT_EQ(m_nudge->GetTestArmy()->GetLocationProvince(), capital);

    // A click on the province itself places its units there.
    const CPoint<int> pixel = PixelOf(*capital);
    m_nudge->OnMapClick(capital, pixel);
    EXPECT_EQ(shape.GetUnitPosition(), pixel);
}

TEST_F(NudgeIdlerTest, BuildingsShowAllInlandButOnlyTheNavalBaseOnTheCoast)
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    const CBuilding* navalBase = buildings.GetNavalBaseType();
    ASSERT_NE(navalBase, nullptr);
    CProvince* inland = FindInland(nullptr);
    CProvince* coastal = FindCoastal();
    ASSERT_NE(inland, nullptr);
    ASSERT_NE(coastal, nullptr);

    m_nudge->SelectProvince(inland);
    ChooseMode(navalBase->GetKey());
    EXPECT_EQ(m_nudge->GetMode(), CNudgeIdler::kModeBuilding);
    EXPECT_EQ(m_nudge->GetSelectedBuilding(), navalBase);
    // Index 0 is passed over. Inland, every type that appears on the map must be present, although
    // only the naval base was chosen.
    for (int index = 1; index < buildings.GetBuildingCount(); ++index) {
        const CBuilding* type = buildings.GetBuilding(index);
        if (type->IsOnMap()) {
            EXPECT_TRUE(inland->HasBuilding(type)) << type->GetKey().GetCharPtr();
        }
    }
    const float nudge = inland->GetTemplate()->GetBuildingNudge(*navalBase);
    m_nudge->OnNudgeUp();
    // A building's nudge moves by 0.05 a press, half the step of the name's scale.
    EXPECT_NEAR(inland->GetTemplate()->GetBuildingNudge(*navalBase), nudge + 0.05f, 1e-5f);

    // The building mode stays on across the selection, so the inland province must lose its shown
    // buildings while the coastal one gains the naval base alone.
    m_nudge->SelectProvince(coastal);
    for (int index = 1; index < buildings.GetBuildingCount(); ++index) {
        const CBuilding* type = buildings.GetBuilding(index);
        EXPECT_FALSE(inland->HasBuilding(type) && type->IsOnMap()) << type->GetKey().GetCharPtr();
        if (type->IsOnMap()) {
            EXPECT_EQ(coastal->HasBuilding(type), type == navalBase) << type->GetKey().GetCharPtr();
        }
    }
}

TEST_F(NudgeIdlerTest, TheNavalBaseTakesOnlyASeaPixelAndItsSeaZone)
{
    CProvince* coastal = FindCoastal();
    CProvince* sea = FindSea();
    const CBuilding* navalBase = GetBuildingDataBase().GetNavalBaseType();
    m_nudge->SelectProvince(coastal);
    ChooseMode(navalBase->GetKey());

    const CPoint<int> seaPixel = PixelOf(*sea);
    // No province is passed, so the tool has to find the sea zone from the pixel. The click counts
    // as a placement and the coastal province stays selected.
    m_nudge->OnMapClick(nullptr, seaPixel);
    CProvinceTemplate& shape = *coastal->GetTemplate();
    EXPECT_EQ(shape.GetBuildingPosition(*navalBase).ToIntPoint(), seaPixel);
    EXPECT_EQ(shape.GetNavalBaseSeaZone(), sea->GetId());
    EXPECT_FALSE(Shown("nudge_warning"));
    EXPECT_EQ(m_nudge->GetSelectedProvince(), coastal);

    // A land pixel, even one of the selected province, places no naval base: the click drops the
    // selection and the earlier sea position stays.
    m_nudge->OnMapClick(coastal, PixelOf(*coastal));
    EXPECT_EQ(m_nudge->GetSelectedProvince(), nullptr);
    EXPECT_EQ(shape.GetBuildingPosition(*navalBase).ToIntPoint(), seaPixel);
}

TEST_F(NudgeIdlerTest, SavingRewritesEveryProvinceOrReportsWhyNot)
{
    const char* path = "map/positions.txt";
    // Removed first, so that the text read below can only come from this save.
    std::filesystem::remove(path);
    m_nudge->OnSave();
    const std::string written = ReadFile(path);
    EXPECT_NE(written.find("#" + std::string(Capital("GER")->GetName().GetCharPtr())), std::string::npos);
    EXPECT_EQ(m_nudge->GetConsole()->GetLines().GetTailData(), "Positions saved!.");

    // The temporary cannot be made: the old file stays and the console says so.
    std::filesystem::create_directory("map/positions.txt.tmp");
    // Changes a saved value, so that an identical file afterwards proves the failed save did not
    // touch it.
    Capital("GER")->GetTemplate()->SetTextScale(2.0f);
    m_nudge->OnSave();
    EXPECT_EQ(ReadFile(path), written);
    // Searching backwards from position 0 is a test for a prefix, so the reason that follows may
    // be any text.
    EXPECT_EQ(std::string(m_nudge->GetConsole()->GetLines().GetTailData().GetCharPtr()).rfind("Positions not saved: ", 0),
              0U);
}

TEST_F(NudgeIdlerTest, LeavingEndsTheProcessWithZero)
{
    // The exit test runs Leave in a child process, so ending that process does not end the test
    // run.
    EXPECT_EXIT(m_nudge->Leave(), ::testing::ExitedWithCode(0), "");
}

} // namespace
