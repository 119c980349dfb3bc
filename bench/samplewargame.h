#pragma once

// The sample game played headless from a seeded start, two weeks into
// Hungary's war on Czechoslovakia, declared on 1 February 1936.

#include "bench/loadedsampleworld.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"

class CSampleWarGame
{
public:
    CSampleWarGame()
    {
        m_game.StartNewGame();
        m_game.SetUp(4711);
        m_game.RunUntil(m_date);
        const CCountryTag hungary = LookupCountryTag("HUN");
        const CCountryTag czechoslovakia = LookupCountryTag("CZE");
        m_game.GetGameSession().PostCommand(
            CDeclareWarAction(hungary, czechoslovakia, m_game.GetState().GetDate()).CreateCommand().release());
        m_date.AddDays(kWarDays);
        m_game.RunUntil(m_date);
    }

    // Plays the next hour.
    void RunHour()
    {
        m_date.AddHours(1);
        m_game.RunUntil(m_date);
    }

private:
    static constexpr int kWarDays = 14;

    const CLoadedSampleWorld m_world;
    CHeadlessGame m_game;
    CKovDate m_date{1936, 2, 1};
};
