#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/events/meantimetohappen.h"
#include "source/script/effect.h"
#include "source/script/trigger.h"

class CEventScope;

// What a mission aims at: the country itself, a kind of province or a kind
// of other country.
enum EMissionType
{
    kMissionCountry = 0,
    kMissionOurProvinces = 1,
    kMissionNeighborProvinces = 2,
    kMissionEmptyProvinces = 3,
    kMissionEnemyProvinces = 4,
    kMissionSeaZones = 5,
    kMissionNeighborCountries = 6,
    kMissionRivalCountries = 7,
    kMissionThreatCountries = 8,
    kMissionWarCountries = 9,
};

// A scripted goal handed to a country: offered for targets where "allow"
// holds, weighed by "chance", rewarded by "effect" once "success" holds and
// failed when "abort" holds. Definitions are never saved.
class CMission : public CPersistent
{
public:
    explicit CMission(const CString& name) : m_name(name) {}
    CMission(const CMission&) = delete;
    CMission& operator=(const CMission&) = delete;

    // Keys the mission does not know are reported and passed over whole.
    void ReadField(CTokenReader& reader, int key) override;

    // False only for the null mission, which stands for none.
    virtual bool IsMission() const { return true; }

    const CString& GetName() const { return m_name; }
    int GetType() const { return m_type; }
    CString GetTitle() const { return m_name + "_title"; }
    CString GetDescriptionKey() const { return m_name + "_desc"; }
    CString GetHeaderKey() const { return m_name + "_header"; }

    // An empty block allows every target.
    bool IsAllowed(CEventScope& scope) { return m_allow.IsTrue(scope); }
    // The candidate's weight in thousandths; 1 without a "chance" block.
    CFixedPoint GetWeight(CEventScope& scope) const { return m_chance.Calculate(scope); }
    // An empty block succeeds at once.
    bool IsSuccessful(CEventScope& scope) { return m_success.IsTrue(scope); }
    // An empty block is never asked.
    bool IsAborted(CEventScope& scope) { return !m_abort.IsEmpty() && m_abort.IsTrue(scope); }
    void Execute(CEventScope& scope) { m_effect.Execute(scope, 0); }
    CString GetEffectDescription(CEventScope& scope)
    {
        return m_effect.GetListDescription(scope, 0, CString(), 0);
    }
    CAndTrigger& GetSuccess() { return m_success; }

private:
    void ReadType(CTokenReader& reader);

    CString m_name;
    int m_type = kMissionCountry;
    CAIMTTHChance m_chance;
    CAndTrigger m_abort;
    CAndTrigger m_allow;
    CAndTrigger m_success;
    CEffect m_effect;
};

// Stands for the absence of a mission.
class CNullMission final : public CMission
{
public:
    CNullMission() : CMission("no_mission") {}
    bool IsMission() const override { return false; }
};

// The one shared null mission, made on first use.
CMission* GetNullMission();
