#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/app/kovidler.h"
#include "source/game/commandtable.h"
#include "source/game/idcounters.h"
#include "source/map/theatre.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/ai/airnavalworld.h"

// Germany's AI with two theatres of the unit world, both behind the front:
// the north (Westmark to Stonepeak, one area) and the south (Riverbend to
// Sandreach, one area), each headed by a theatre headquarters that the
// agent the AI made for it holds. What the AI posts goes to an offline
// session that the test runs.
class CKovAIJobsWorldTest : public CAirNavalWorldTest
{
protected:
    // One theatre with its headquarters and the AI's agent of it.
    struct CSide
    {
        CTheatre* theatre = nullptr;
        CUnit* headquarters = nullptr;
        CAIUnit* agent = nullptr;
    };

    void SetUp() override
    {
        CAirNavalWorldTest::SetUp();
        // The session carries commands as packets, made again by their type.
        RegisterAllCommands();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
        m_north = MakeSide({kWestmark, kNorthcape, kHighcrag, kStonepeak});
        m_south = MakeSide({kRiverbend, kMidfield, kSandreach});
        m_ai->CreateTheatreAgents();
        // The agents' first commands switch the headquarters' plans on.
        m_session.Update();
        m_north.agent = m_ai->FindTheatreAgent(*m_north.theatre);
        m_south.agent = m_ai->FindTheatreAgent(*m_south.theatre);
    }

    void TearDown() override
    {
        SetCurrentIdler(nullptr);
        m_ai.reset();
        // The fixture's units are its own, not the country's.
        Country(kGer).GetUnits().RemoveAll();
        DestroyCommandRegistry();
        CAirNavalWorldTest::TearDown();
    }

    // A German unit listed with the country, which the jobs walk.
    template <typename TUnit = CArmy>
    TUnit& Own(int province, const std::vector<const char*>& types, int level = kDivisionLevel)
    {
        TUnit& unit = Make<TUnit>(kGer, province, types, level);
        Country(kGer).AddUnit(&unit);
        return unit;
    }

    // A German air group or fleet of the types, listed with the country.
    template <typename TUnit>
    TUnit& OwnGroup(int province, const std::vector<const char*>& types)
    {
        TUnit& unit = MakeGroup<TUnit>(province, types);
        Country(kGer).AddUnit(&unit);
        return unit;
    }

    // France holds Lakeland at war with Germany, beside the north's
    // Stonepeak: the north's agent is at the front, the south's behind it.
    void PutNorthAtFront()
    {
        SetHolders(kLakeland, kFra, kFra);
        DeclareWar(kGer, kFra);
        Country(kGer).RebuildWarList();
        Country(kFra).RebuildWarList();
        for (const CSide* side : {&m_north, &m_south})
            side->agent->TakeArea(side->theatre->GetProvinces());
    }

    // A German infantry division under the parent, where the parent stands.
    CUnit& DivisionUnder(CUnit& parent)
    {
        CUnit& division = Own(parent.GetLocation(), {"infantry_brigade", "infantry_brigade"});
        division.AttachChild(parent);
        return division;
    }

    // The headquarters' plan asks for the brigades by type name, and none of
    // the others, at least and at best; its shortfalls follow.
    static void WantForce(CUnit& headquarters, const std::vector<std::pair<const char*, int>>& counts)
    {
        CArray<int> wanted;
        for (int count : CountsByType(counts))
            wanted.Add(count);
        headquarters.GetPlan().SetMinForce(wanted);
        headquarters.GetPlan().SetOptForce(wanted);
        headquarters.RecountSubUnitTypes();
    }

    // The side's headquarters plan names the provinces as objectives.
    static void SetObjectives(const CSide& side, const std::vector<int>& provinces)
    {
        for (int id : provinces)
            side.headquarters->GetPlan().ToggleObjective(id);
    }

    // The agents sort their units, as their hour does before the jobs.
    void SortAgents()
    {
        for (const CSide* side : {&m_north, &m_south})
            side->agent->SortUnits();
    }

    // How many commands the call posted; the session then runs them. The
    // set-up's commands took the first identity, which counts as none.
    template <class TCall>
    int CountPosted(TCall call)
    {
        m_session.Update();
        const int before = m_session.GetLastIdentity();
        call();
        m_session.Update();
        return m_session.GetLastIdentity() - before;
    }

    static int CountChildren(const CUnit& parent) { return parent.GetChildren().GetSize(); }

    CSide m_north;
    CSide m_south;
    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;

private:
    // A theatre of the provinces, made one owner area, in Germany's
    // strategy, with a theatre headquarters in its first province.
    CSide MakeSide(const std::vector<int>& provinces)
    {
        CSide side;
        MakeArea(provinces);
        auto* theatre = new CTheatre(Tag(kGer));
        theatre->SetID(NewTheatreId());
        for (int id : provinces)
            theatre->AddProvince(&Province(id));
        theatre->RebuildAreas();
        Country(kGer).GetStrategy().AddAreaTheatre(theatre);
        side.theatre = theatre;
        side.headquarters = &Own(provinces.front(), {}, 0);
        theatre->SetHeadquartersId(side.headquarters->GetID());
        return side;
    }
};
