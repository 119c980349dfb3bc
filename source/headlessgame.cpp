/*
 * Drives the game with no window and no wall clock, one fixed step at a time. The constructor
 * makes the object's offline session, the object itself and the current game state known to the
 * program. StartNewGame fills that state from the map and the country database, SetUp fixes the
 * random numbers, Launch starts the AI and the clock speed, and RunUntil then repeats RunFrame
 * until a date is reached. The state is the program's one current game state, not a member.
 */
#include "source/headlessgame.h"

#include <vector>

#include "morvanelib/random.h"
#include "source/countrydatabase.h"
#include "source/defines.h"
#include "source/gamestate.h"
#include "source/map.h"

namespace
{

// Real seconds that every frame reports to the clock: a constant, so that
// no wall-clock time reaches the game. Above the fastest speed's time per
// hour, so every frame posts an hour unless the AI is still at work.
constexpr float kFrameSeconds = 1.0f / 60.0f;

CSessionParameters OfflineSession()
{
    CSessionParameters parameters;
    parameters.name = "SESSION";
    parameters.mode = kSessionModeOffline;
    return parameters;
}

std::vector<CProvince*> MapProvinces()
{
    const CMap& map = *GetMap();
    std::vector<CProvince*> provinces;
    for (int id = 0; id < map.GetNumProvinces(); ++id)
        provinces.push_back(map.GetProvince(id));
    return provinces;
}

std::vector<CCountry*> DatabaseCountries()
{
    const CCountryDataBase& database = GetCountryDataBase();
    std::vector<CCountry*> countries;
    for (int index = 0; index < database.GetCount(); ++index)
        countries.push_back(database.GetCountry(index));
    return countries;
}

} // namespace

CHeadlessGame::CHeadlessGame() : m_session(OfflineSession())
{
    SetSession(&m_session);
    SetCurrentIdler(this);
    SetRunningGame(&GetState());
}

// The registered pointers are cleared in the reverse order of setting them, so none outlives this
// object.
CHeadlessGame::~CHeadlessGame()
{
    SetRunningGame(nullptr);
    SetCurrentIdler(nullptr);
}

CCurrentGameState& CHeadlessGame::GetState() const
{
    return GetCurrentGameState();
}

void CHeadlessGame::StartNewGame()
{
    CCurrentGameState& state = GetState();
    state.Reset();
    state.SetProvinces(MapProvinces());
    state.SetCountries(DatabaseCountries());
    state.SetDate(GetDefines()->GetStartDate());
}

void CHeadlessGame::SetUp(int seed)
{
    // The count returns to 0 together with the seed, so that equal seeds begin at the same point.
    // The sync words are recorded last, once the random numbers are settled.
    SetGlobalRandomSeed(seed);
    SetGlobalRandomCount(0);
    ResyncGlobalRandom();
    GetState().RecordSyncWords();
}

void CHeadlessGame::Launch()
{
    GetState().StartAI();
    GetState().SetGameSpeed(CGameClock::kFastestSpeed);
}

bool CHeadlessGame::RunUntil(const CKovDate& date)
{
    while (GetState().GetDate() < date) {
        // Asked before each frame, never after the last: a date already reached gives true even
        // when paused.
        if (IsPaused())
            return false;
        RunFrame();
    }
    return true;
}

void CHeadlessGame::RunFrame()
{
    GetState().AdvanceClock(kFrameSeconds);
    m_session.Update();
    GetState().RunAIJobs();
}
