/*
 * Gives tests of the German AI a fixture that starts the sample game and looks up Germany and its
 * AI in it. Tests wrap an AI call in CountPosted to learn how many commands it sent, and use
 * FindUnit to reach a unit by its name.
 */
#pragma once

#include "morvanelib/net/session.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/units/unit.h"
#include "tests/source/ai/luasamplegame.h"

// Germany and its AI on the sample world's first day.
class CGermanAISampleTest : public CLuaSampleGameTest
{
protected:
    void SetUp() override
    {
        CLuaSampleGameTest::SetUp();
        m_germany = CCountryDataBase::GetTag("GER").GetCountry();
        ASSERT_NE(m_germany, nullptr);
        m_ai = FindAIOf("GER");
        ASSERT_NE(m_ai, nullptr);
    }

    static CUnit* FindUnit(const CCountry& country, const char* name)
    {
        // The first unit of that name in the country's list wins; with no match the caller gets
        // nullptr.
        for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString(name))
                return node->value;
        }
        return nullptr;
    }

    // How many commands the call posted; the session then runs them.
    template <class TCall>
    int CountPosted(TCall call)
    {
        CSession& session = m_game.GetGameSession();
        // Commands already waiting are run first, so that their identities are not counted as the
        // call's.
        session.Update();
        const int before = session.GetLastIdentity();
        call();
        session.Update();
        return session.GetLastIdentity() - before;
    }

    CCountry* m_germany = nullptr;
    CKovAI* m_ai = nullptr;
};
