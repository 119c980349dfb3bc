/*
 * Checks that the unit totals a country keeps up to date agree with a fresh count over its units,
 * whatever is done to those units. One long test runs a table of changes in order; after each,
 * every country from index 1 on is compared with a walk, and Germany's infantry and divisions are
 * compared with figures worked out by hand. The changes share the same few units through captured
 * pointers, so each builds on the result of those before it and none can be moved or dropped
 * alone. A short second test covers totals that have counted nothing.
 */
#include "source/units/unittotals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

const char* const kTypeNames[] = {"infantry_brigade", "militia_brigade", "destroyer"};

class UnitTotalsTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        // The world must exist before the file is written, and the database is emptied before
        // loading so that it holds just these three types.
        CProvinceWorldTest::SetUp();
        WriteGameFile("units/types.txt", "infantry_brigade = { type = land max_strength = 3 officers = 10 }\n"
                                         "militia_brigade = { type = land max_strength = 3 officers = 4 }\n"
                                         "destroyer = { type = naval max_strength = 100 officers = 25 }\n");
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
    }

    void TearDown() override
    {
        // The units go first and the type database after them, so no sub-unit is left whose type
        // has gone. The top unit belongs to the fixture and not to a country, so Reset does not
        // cover it.
        m_top.reset();
        Country(kGer).Reset();
        Country(kFra).Reset();
        GetSubUnitDataBase().Reset();
        CProvinceWorldTest::TearDown();
    }

    // The result is dereferenced unchecked, so the name must be one of the types written in SetUp.
    static const CSubUnitDefinition& Type(const char* name) { return *GetSubUnitDataBase().GetSubUnit(name); }

    // A unit of the country holding sub-units of the types, at full strength.
    template <class TUnit, class... TArguments>
    TUnit& Create(int country, std::initializer_list<const char*> types, TArguments... arguments)
    {
        // The sub-units join before the country gets the unit, so AddUnit has to count strength
        // that is already there. From then on the country holds the unit, and Reset deletes those
        // still in its list.
        auto* unit = new TUnit(arguments...);
        unit->SetOwner(Tag(country));
        for (const char* type : types)
            AddSubUnitOf(*unit, Type(type));
        Country(country).AddUnit(unit);
        return *unit;
    }

    // Every country's totals against a walk over its units, and the figures
    // its hourly step keeps (sub-units, officers needed, active brigades)
    // against those of a walk made whatever changed.
    static void ExpectTotalsOfAWalk(const std::string& change)
    {
        for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
            CCountry& country = *GetCountryDataBase().GetCountry(index);
            // Built anew from the country's units on each call, so it carries nothing over from
            // earlier changes.
            const CUnitList walk(country.GetUnits());
            const std::string where = change + " in country " + std::to_string(index);
            EXPECT_EQ(country.GetUnitTotals().GetDivisions(), walk.CountDivisions()) << where;
            for (const char* name : kTypeNames)
                EXPECT_EQ(country.GetSubUnitTotal(Type(name)), walk.GetTotalOfType(Type(name))) << where << ", " << name;
            // The hourly step has to notice by itself that something changed. Its three figures
            // are copied before CountUnitTotals counts again and overwrites them; a change that
            // went unnoticed shows up as a difference between the two.
            country.UpdateUnitTotals();
            const CFixedPoint subUnits = country.GetSubUnitCount();
            const CFixedPoint officers = country.GetOfficersNeeded();
            const int active = country.GetActiveBrigades();
            country.CountUnitTotals();
            EXPECT_EQ(subUnits, country.GetSubUnitCount()) << where;
            EXPECT_EQ(officers, country.GetOfficersNeeded()) << where;
            EXPECT_EQ(active, country.GetActiveBrigades()) << where;
        }
    }

    // Reads the top unit of the text; the units inside join Germany.
    void Read(const std::string& text)
    {
        // The top unit stays with the fixture and is not added to a country. Its owner is set
        // before reading because the units inside join that country.
        m_top = std::make_unique<CArmy>(3);
        m_top->SetOwner(Tag(kGer));
        ReadBlockBytes(*m_top, text);
    }

    std::unique_ptr<CArmy> m_top;
};

struct CChange
{
    const char* name;
    // Runs when the table is walked, not when it is built, so it may use units that earlier
    // entries created.
    std::function<void()> apply;
    // Germany's infantry and divisions afterwards.
    float infantry;
    int divisions;
};

TEST_F(UnitTotalsTest, TotalsStayThoseOfAWalkThroughEveryKindOfChange)
{
    // Captured by reference and filled in by the changes themselves: an entry that uses a pointer
    // must come after the one that sets it.
    CArmy* first = nullptr;
    CArmy* second = nullptr;
    CArmy* corps = nullptr;
    CNavy* fleet = nullptr;
    CSubUnit* militia = nullptr;
    // Infantry is counted in strength, 3 for a full brigade: 3, then 6 with a second, 4.5 once the
    // first is set to 1.5. One brigade alone is not yet a division, two are.
    const std::vector<CChange> changes = {
        {"a unit is created", [&] { first = &Create<CArmy>(kGer, {"infantry_brigade"}); }, 3, 0},
        {"a sub-unit joins a counted unit", [&] { AddSubUnitOf(*first, Type("infantry_brigade")); }, 6, 1},
        {"a strength is set", [&] { first->GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(1.5f)); }, 4.5f,
         1},
        {"battle damage is applied",
         [&] {
             CSubUnit& brigade = *first->GetSubUnitList().GetHeadData();
             // The damage waits until it is applied and then costs half a point: 1.5 falls to 1,
             // and with the untouched brigade at 3 the total is 4.
             brigade.AddCounters(CFixedPoint(50), CFixedPoint());
             brigade.ApplyPendingDamage();
         },
         4, 1},
        {"a sub-unit changes type",
         [&] {
             // The second brigade takes its 3 points out of the infantry, leaving the damaged
             // brigade's 1. The pointer is kept because a later change removes this sub-unit.
             militia = first->GetSubUnitList().GetTailData();
             militia->ChangeType(Type("militia_brigade"));
         },
         1, 1},
        {"a sub-unit goes into reserve", [&] { first->GetSubUnitList().GetHeadData()->SetReserve(true); }, 1, 1},
        {"the country mobilises", [&] { Country(kGer).SetMobilized(true); }, 1, 1},
        {"a sub-unit's definition is set in place",
         [&] {
             // The copy needs 7 officers where the file says 10. Infantry strength and divisions
             // do not move, so only the comparison of officers in ExpectTotalsOfAWalk can catch a
             // change missed here.
             CSubUnitDefinition fewerOfficers = Type("infantry_brigade");
             fewerOfficers.SetStatistic(kStatOfficers, CFixedPoint(7));
             first->GetSubUnitList().GetHeadData()->SetDefinition(fewerOfficers);
         },
         1, 1},
        {"a sub-unit's definition is rebuilt", [&] { first->GetSubUnitList().GetHeadData()->RebuildDefinition(); }, 1,
         1},
        {"the figures are set by hand", [&] { Country(kGer).SetUnitTotals(CFixedPoint(99), CFixedPoint(99)); }, 1, 1},
        {"a fleet is created", [&] { fleet = &Create<CNavy>(kGer, {"destroyer", "destroyer"}); }, 1, 1},
        {"a damaged ship still counts whole",
         [&] { fleet->GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(10)); }, 1, 1},
        {"a second army is created",
         [&] { second = &Create<CArmy>(kGer, {"infantry_brigade", "infantry_brigade"}); }, 7, 2},
        {"a corps is created", [&] { corps = &Create<CArmy>(kGer, {}, 3); }, 7, 2},
        {"an army is attached", [&] { second->AttachChild(*corps); }, 7, 2},
        {"an army is loaded onto a transport", [&] { fleet->LoadUnit(*second); }, 7, 2},
        {"an army is unloaded", [&] { fleet->UnloadUnit(*second, false); }, 7, 2},
        {"an army is detached", [&] { second->DetachFromParent(); }, 7, 2},
        {"two armies merge", [&] { first->Merge(*second); }, 7, 1},
        {"a sub-unit leaves its unit",
         [&] {
             // The first army now also holds the two full brigades of the second, so 1 + 3 + 3 = 7
             // infantry remain when the militia goes.
             first->RemoveSubUnit(militia);
             delete militia;
         },
         7, 1},
        {"an army changes owner",
         [&] {
             // The army leaves Germany while still German and joins France once French, so the
             // owner fits the list at both steps. The 7 infantry must then turn up in France's
             // totals.
             Country(kGer).RemoveUnit(first);
             first->SetOwner(Tag(kFra));
             Country(kFra).AddUnit(first);
         },
         0, 0},
        {"a unit is deleted",
         [&] {
             Country(kFra).RemoveUnit(first);
             delete first;
         },
         0, 0},
        {"a fleet leaves while the list is walked",
         [&] {
             CList<CUnit*>& units = Country(kGer).GetUnits();
             // While a walk is open, a removed unit is only marked and leaves the list at
             // RemoveMarked. The totals are brought up to date in between, when they must already
             // do without the fleet.
             units.BeginWalk();
             Country(kGer).RemoveUnit(fleet);
             Country(kGer).UpdateUnitTotals();
             units.RemoveMarked();
             delete fleet;
         },
         0, 0},
        {"units are read from a save",
         [&] {
             // The first regiment brings 2.5 and the second, without a strength given, the full 3:
             // together 5.5. Only the division counts as one, not the corps around it or the
             // fleet.
             Read("corps = { division = { name = \"1st\" regiment = { type = infantry_brigade strength = 2.500 }"
                  " regiment = { type = infantry_brigade } } navy = { name = \"Fleet\""
                  " ship = { type = destroyer strength = 1 } } }");
         },
         5.5f, 1},
        {"a country's units are deleted", [&] { Country(kGer).Reset(); }, 0, 0},
    };
    for (const CChange& change : changes) {
        change.apply();
        ExpectTotalsOfAWalk(change.name);
        // The walk alone could agree with totals that are wrong in the same way; these hand-made
        // figures rule that out.
        EXPECT_EQ(Country(kGer).GetSubUnitTotal(Type("infantry_brigade")), CFixedPoint(change.infantry)) << change.name;
        EXPECT_EQ(Country(kGer).GetUnitTotals().GetDivisions(), change.divisions) << change.name;
    }
    // The army that went to France was deleted there, so its infantry must have left the totals
    // with it.
    EXPECT_EQ(Country(kFra).GetSubUnitTotal(Type("infantry_brigade")), CFixedPoint());
}

TEST_F(UnitTotalsTest, ATypeNothingCountsHasNoAmount)
{
    const CUnitTotals totals;
    // Neither an index below the range nor a type that was never added may read outside the stored
    // amounts; both give 0.
    EXPECT_EQ(totals.GetAmount(-1), CFixedPoint());
    EXPECT_EQ(totals.GetAmount(Type("destroyer").GetIndex()), CFixedPoint());
    EXPECT_EQ(totals.GetDivisions(), 0);
}

} // namespace
