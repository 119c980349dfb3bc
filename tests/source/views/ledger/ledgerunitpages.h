#pragma once

#include <optional>
#include <string>
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/units/unit.h"
#include "source/views/ledger/statisticsledger.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/ledger/ledgerscreen.h"
#include "tests/source/views/viewscreen.h"

// The sample world played by Denmark, which starts without units or
// leaders, with the ledger's layouts; the test gives Denmark its forces.
class CLedgerUnitPagesTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        MakeThePlayer("DAN");
        m_screen.emplace();
        ASSERT_TRUE(m_screen->typesRead);
        ASSERT_TRUE(Player().GetUnits().IsEmpty());
        ASSERT_TRUE(Player().GetActiveLeaders().IsEmpty());
    }
    void TearDown() override
    {
        m_ledger.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    static CCountry& Player() { return *GetCurrentGameState().GetPlayerCountry().GetCountry(); }

    // A unit of the player's, named, under the parent when one is given.
    template <typename TUnit>
    static TUnit& AddUnit(TUnit* unit, const char* name, CUnit* parent = nullptr)
    {
        unit->SetOwner(GetCurrentGameState().GetPlayerCountry());
        unit->SetName(CString(name));
        RegisterUnitIdentity(*unit);
        Player().AddUnit(unit);
        if (parent != nullptr)
            unit->AttachChild(*parent);
        return *unit;
    }

    // A named sub-unit of the type at full strength.
    static CSubUnit& AddSubUnit(CUnit& unit, const CSubUnitDefinition& type, const char* name)
    {
        CSubUnit& subUnit = AddSubUnitOf(unit, type);
        subUnit.SetOwnerTag(GetCurrentGameState().GetPlayerCountry());
        subUnit.SetName(CString(name));
        RegisterUnitIdentity(subUnit);
        return subUnit;
    }

    CStatisticsLedger& Open(int page)
    {
        m_ledger.reset();
        m_ledger.emplace(m_screen->owner, page, CString("topcolor_statistics"));
        m_ledger->HideGraphs();
        return *m_ledger;
    }

    // The texts of the row under the key; empty without one.
    std::vector<std::string> Row(const CString& key) const
    {
        std::vector<std::string> texts;
        const auto& rows = m_ledger->GetTable()->GetRowsByKey();
        if (const auto found = rows.find(key); found != rows.end()) {
            for (const CTableLedgerItem& item : found->second)
                texts.push_back(item.GetText().GetString());
        }
        return texts;
    }

    std::vector<std::string> Row(const CReferenceObject& object) const
    {
        return Row(CString::FromUnsigned(object.GetID().number));
    }

    std::optional<CLedgerScreen> m_screen;
    std::optional<CStatisticsLedger> m_ledger;
};
