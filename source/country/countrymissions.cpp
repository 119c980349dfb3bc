/*
 * Moves a country's mission on by one step per update: it picks one when there is none, and
 * otherwise checks for success and then for abandonment. A finished mission is remembered by its
 * key, reported while its texts can still be read, and only then cleared. Both picking and ending
 * a mission refresh the AI.
 */
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/gamestatisticsobserver.h"

namespace
{

using CMessageVariables = std::vector<std::pair<CString, CString>>;

void LogMission(const CCountryTag& tag, const char* what, const CActiveMission& mission)
{
    if (!IsDebugLogEnabled())
        return;
    CLogStream(__FILE__, __LINE__, LOG_RANDOM) << tag.GetString() << what << mission.GetKey() << " with "
                                               << mission.GetScopeCountry().GetString() << "\n";
}

bool IsLocalPlayer(const CCountryTag& tag)
{
    return GetCurrentGameState().GetPlayerCountry() == tag;
}

// The country, the mission's name and what it gives.
CMessageVariables OutcomeVariables(const CCountryTag& tag, CActiveMission& mission)
{
    return {{"COUNTRY", tag.GetName()}, {"MISSION", mission.GetName()}, {"DESC", mission.GetEffectDescription()}};
}

} // namespace

// A mission that ends today is replaced no earlier than tomorrow.
void CCountry::UpdateMission()
{
    if (!m_activeMission.HasMission()) {
        PickMission();
        return;
    }
    CMessageHandler& messages = CMessageHandler::GetInstance();
    // Tested before ShouldAbort, so a mission that meets both conditions still pays out.
    if (m_activeMission.IsSuccessful()) {
        LogMission(m_tag, " was successful with ", m_activeMission);
        m_lastMission = m_activeMission.GetKey();
        m_activeMission.Execute();
        GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnMissionCompleted, m_tag);
        // Must come before EndMission, because the variables are read from the mission that it
        // clears.
        messages.ShowMessageOfType(IsLocalPlayer(m_tag) ? "MISSIONDONEUS" : "MISSIONDONEOTHER", m_tag, kNullCountryTag,
                                 OutcomeVariables(m_tag, m_activeMission));
        EndMission();
    } else if (m_activeMission.ShouldAbort()) {
        LogMission(m_tag, " aborts mission ", m_activeMission);
        m_lastMission = m_activeMission.GetKey();
        // Only the player's own failure is announced, while a success is announced for other
        // countries too.
        if (IsLocalPlayer(m_tag))
            messages.ShowMessageOfType("MISSIONFAILEDUS", m_tag, kNullCountryTag,
                                     OutcomeVariables(m_tag, m_activeMission));
        EndMission();
    }
}

void CCountry::EndMission()
{
    // Cleared first, so that the AI updates without the old mission.
    m_activeMission.Clear();
    m_ai.Update();
}

CString CCountry::GetExcludedMission(const CKovDate& today) const
{
    // The comparison is strict: a cooldown that ends today no longer excludes the mission.
    return GetMissionCooldownEnd() > today ? m_cancelledMission : CString();
}

void CCountry::PickMission()
{
    m_activeMission.ChooseNew(m_tag, GetExcludedMission(GetCurrentGameState().GetDate()));
    LogMission(m_tag, " picked the new mission - ", m_activeMission);
    // The choice may find nothing; the next UpdateMission then tries again.
    if (!m_activeMission.HasMission())
        return;
    if (IsLocalPlayer(m_tag))
        CMessageHandler::GetInstance().ShowMessageOfType(
            "NEWMISSIONUS", m_tag, kNullCountryTag,
            {{"COUNTRY", m_tag.GetName()},
             {"HEADER", m_activeMission.GetHeader()},
             {"MISSION", m_activeMission.GetName()},
             {"DESC", m_activeMission.GetDescriptionText()}});
    m_ai.Update();
}
